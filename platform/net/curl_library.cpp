/*
 * Opens a libcurl file at run time and hands out a table of its entry points, so callers reach
 * curl through function pointers. Each file name has its own cached table, entered only once every
 * symbol is bound and curl's global initialisation has succeeded; a failed load therefore leaves
 * no entry and is tried afresh next time.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/shared_library.h"

namespace engine::net {

std::string& CurlLibraryFile() {
  static std::string file = "libcurl.so.4";
  return file;
}

const CurlLibrary* LoadCurlLibrary(const std::string& file, std::string* error) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<CurlLibrary>> loaded;
  // Held for the whole load, so two threads asking for the same file cannot both initialise it;
  // the second waits and finds the entry.
  std::lock_guard lock(mutex);
  if (auto it = loaded.find(file); it != loaded.end()) return it->second.get();

  void* handle = OpenSharedLibrary(file, "the network library", error);
  if (!handle) return nullptr;
  auto lib = std::make_unique<CurlLibrary>();
  // Shared by all the binds below: anything in it rejects the library, so callers need not test
  // single pointers for null.
  std::string missing;
  BindSymbol(handle, "curl_global_init", lib->global_init, &missing);
  BindSymbol(handle, "curl_multi_init", lib->multi_init, &missing);
  BindSymbol(handle, "curl_multi_cleanup", lib->multi_cleanup, &missing);
  BindSymbol(handle, "curl_multi_add_handle", lib->multi_add_handle, &missing);
  BindSymbol(handle, "curl_multi_remove_handle", lib->multi_remove_handle, &missing);
  BindSymbol(handle, "curl_multi_perform", lib->multi_perform, &missing);
  BindSymbol(handle, "curl_multi_info_read", lib->multi_info_read, &missing);
  BindSymbol(handle, "curl_multi_poll", lib->multi_poll, &missing);
  BindSymbol(handle, "curl_multi_wakeup", lib->multi_wakeup, &missing);
  BindSymbol(handle, "curl_easy_init", lib->easy_init, &missing);
  BindSymbol(handle, "curl_easy_cleanup", lib->easy_cleanup, &missing);
  BindSymbol(handle, "curl_easy_setopt", lib->easy_setopt, &missing);
  BindSymbol(handle, "curl_easy_getinfo", lib->easy_getinfo, &missing);
  BindSymbol(handle, "curl_easy_strerror", lib->easy_strerror, &missing);
  if (!missing.empty()) {
    // A library too old (or not curl at all): it was never initialised, so it
    // can go again.
    dlclose(handle);
    *error = "the network library " + file + " lacks " + missing;
    return nullptr;
  }
  if (lib->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    *error = "the network library " + file + " could not be initialised";
    return nullptr;  // kept open: a half-made initialisation may have left handlers behind
  }
  // The map owns the table, and its address stays the same when other files are added.
  return loaded.emplace(file, std::move(lib)).first->second.get();
}

}  // namespace engine::net
