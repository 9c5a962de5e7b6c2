/*
 * Fills a temporary file beside the target, then renames it over the target, which POSIX does in
 * one step; failures after its creation unlink it.
 */
#include "platform/system/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool Fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error,
                         FlushToDisk flush) {
  if (path.empty() || !path.has_filename()) return Fail(error, "no file name", EINVAL);
  std::filesystem::path temp = path;
  // The same directory keeps rename within one filesystem, as it cannot cross two. In process 42,
  // "a.png" goes through "a.png.tmp-42".
  temp += ".tmp-" + std::to_string(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + temp.string(), errno);
  size_t done = 0;
  // A write may be partial: if 4 of 10 bytes go out, the next call starts at offset 4. Empty input
  // skips the loop and gives an empty file.
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved before close and unlink can overwrite errno; a zero return sets none, hence EIO.
      const int err = n < 0 ? errno : EIO;
      close(fd);
      unlink(temp.c_str());
      return Fail(error, "cannot write " + temp.string(), err);
    }
    done += static_cast<size_t>(n);
  }
  const int synced = flush == FlushToDisk::Yes ? fsync(fd) : 0;
  // Kept because close may change errno.
  const int syncErr = errno;
  const int closed = close(fd);
  if (synced != 0 || closed != 0) {
    const int err = synced != 0 ? syncErr : errno;
    unlink(temp.c_str());
    return Fail(error, "cannot finish " + temp.string(), err);
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    return Fail(error, "cannot replace " + path.string(), err);
  }
  return true;
}

}  // namespace engine
