#include "platform/data/image_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/shared_library.h"

namespace engine {

std::string& ImageLibraryFile() {
  static std::string file = "libSDL2_image-2.0.so.0";
  return file;
}

const ImageLibrary* LoadImageLibrary(const std::string& file, std::string* error) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<ImageLibrary>> loaded;
  std::lock_guard lock(mutex);
  if (auto it = loaded.find(file); it != loaded.end()) return it->second.get();

  // SDL_image finds the SDL already in the process (the same soname), so the
  // surfaces and streams it takes and hands back are the game's own.
  void* handle = OpenSharedLibrary(file, "the picture library", error);
  if (!handle) return nullptr;
  auto lib = std::make_unique<ImageLibrary>();
  std::string missing;
  BindSymbol(handle, "IMG_LoadPNG_RW", lib->load_png_rw, &missing);
  BindSymbol(handle, "IMG_LoadJPG_RW", lib->load_jpg_rw, &missing);
  BindSymbol(handle, "IMG_SavePNG_RW", lib->save_png_rw, &missing);
  BindSymbol(handle, "IMG_SaveJPG_RW", lib->save_jpg_rw, &missing);
  if (!missing.empty()) {
    dlclose(handle);
    *error = "the picture library " + file + " lacks " + missing;
    return nullptr;
  }
  return loaded.emplace(file, std::move(lib)).first->second.get();
}

}  // namespace engine
