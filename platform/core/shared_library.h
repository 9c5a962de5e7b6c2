#pragma once
// Libraries the game loads when it first needs them (dlopen) instead of at
// start: a start that never downloads or decodes a picture file maps none of
// them.
#include <dlfcn.h>

#include <string>

namespace engine {

// Opens `file` (its symbols kept to itself); on failure `error` says why,
// naming it as `what` ("the network library").
inline void* OpenSharedLibrary(const std::string& file, const char* what, std::string* error) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    *error = std::string(what) + " could not be loaded (" + std::string(why ? why : file) + ")";
  }
  return handle;
}

// Points `slot` at the library's `name`; the first name missing is kept in
// `missing`.
template <typename Fn>
void BindSymbol(void* handle, const char* name, Fn& slot, std::string* missing) {
  // dlsym hands back an object pointer; POSIX guarantees it converts to the
  // function's type.
  slot = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!slot && missing->empty()) *missing = name;
}

}  // namespace engine
