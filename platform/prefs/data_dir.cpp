#include "platform/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAppDir = "crate-hauler";

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// HOME can be missing under a service manager; the password database still knows.
std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

fs::path ResolveDataDir(std::optional<std::string> flag) {
  if (flag && !flag->empty()) return fs::path(*flag);
  // The XDG rules say a relative value is invalid and must be ignored.
  const fs::path xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.is_absolute()) return xdg / kAppDir;
  const std::string home = HomeDir();
  if (home.empty()) {
    Debug::LogWarning("Prefs: no home directory; keeping the data dir in the working directory");
    return fs::path(".") / kAppDir;
  }
  return fs::path(home) / ".local" / "share" / kAppDir;
}

}  // namespace engine
