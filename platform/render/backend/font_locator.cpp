/*
 * Finds the DejaVu Sans regular and bold files, first in a fixed list of folders and then by
 * asking fontconfig for whichever is still missing. A path is accepted after a check that it is a
 * regular file.
 */
#include "platform/render/backend/font_locator.h"

#include <filesystem>
#include <system_error>

#include "platform/system/detached_process.h"

namespace engine {
namespace {

// Searched in this order, so an earlier folder wins; subfolders are not entered.
constexpr const char* kFolders[] = {
    "/usr/share/fonts/truetype/dejavu",  // Debian, Ubuntu
    "/usr/share/fonts/TTF",              // Arch
    "/usr/share/fonts/dejavu",           // Fedora (older), openSUSE
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/share/fonts/truetype",
    "/usr/local/share/fonts",
    "/system/fonts",  // Android
};

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  // The error_code form reports a missing or unreadable path as false and does not throw.
  return std::filesystem::is_regular_file(p, ec);
}

std::string InFolders(const char* file) {
  for (const char* folder : kFolders) {
    std::filesystem::path p = std::filesystem::path(folder) / file;
    if (IsFile(p)) return p.string();
  }
  return {};
}

// fc-match always answers with some font; only a DejaVu Sans file counts.
std::string FromFontconfig(const char* pattern, const char* expectedFile) {
  auto out = RunAndCapture("fc-match", {"--format=%{file}", pattern}, 4096);
  if (!out || out->empty()) return {};
  const std::filesystem::path p(*out);
  if (p.filename() != expectedFile || !IsFile(p)) return {};
  return p.string();
}

}  // namespace

// A result has a regular path for certain, but bold may be empty, so callers need a fallback for
// it.
std::optional<FontFiles> LocateDejaVuSans() {
  FontFiles files;
  files.regular = InFolders("DejaVuSans.ttf");
  files.bold = InFolders("DejaVuSans-Bold.ttf");
  // Starts a process, so it is kept for a file the folders did not have.
  if (files.regular.empty()) files.regular = FromFontconfig("DejaVu Sans:style=Book", "DejaVuSans.ttf");
  if (files.bold.empty()) files.bold = FromFontconfig("DejaVu Sans:style=Bold", "DejaVuSans-Bold.ttf");
  if (files.regular.empty()) {
    if (files.bold.empty()) return std::nullopt;
    files.regular = files.bold;  // heavier labels beat no labels
  }
  return files;
}

}  // namespace engine
