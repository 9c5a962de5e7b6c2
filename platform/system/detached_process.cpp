/*
 * Starts child programs through posix_spawn and makes sure each one is reaped. Both public
 * functions start the child with Spawn and collect it with WaitFor. SpawnDetached waits on a
 * thread of its own, while RunAndCapture first reads the child's stdout to its end and then waits
 * on the calling thread.
 */
#include "platform/system/detached_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {
namespace {

// argv for posix_spawn: the strings stay owned by the caller's vectors.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // Two more than the arguments: the program name in front and the null that ends argv.
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int Spawn(pid_t* pid, const std::string& program, const std::vector<std::string>& args,
          const posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv = Argv(program, args);
  // "xdg-open" is searched on PATH, "./xdg-open" is taken as a path.
  const bool onPath = program.find('/') == std::string::npos;
  return onPath ? posix_spawnp(pid, program.c_str(), actions, nullptr, argv.data(), environ)
                : posix_spawn(pid, program.c_str(), actions, nullptr, argv.data(), environ);
}

// Returns the raw wait status, to be read with WIFEXITED and its kin, or -1. A signal that
// interrupts the wait only restarts it.
int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

}  // namespace

bool SpawnDetached(const std::string& program, const std::vector<std::string>& args, std::string* error) {
  pid_t pid = 0;
  const int rc = Spawn(&pid, program, args, nullptr);
  if (rc != 0) {
    // posix_spawn returns its error number, so the text comes from rc and not from errno.
    if (error) *error = std::string(std::strerror(rc));
    return false;
  }
  // The opener may keep running for a while (xdg-open waits on some
  // desktops); reaping it off the main thread leaves no zombie behind.
  std::thread([pid] { WaitFor(pid); }).detach();
  return true;
}

std::optional<std::string> RunAndCapture(const std::string& program, const std::vector<std::string>& args,
                                         size_t maxBytes) {
  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child, which is left with the copy
  // made on its stdout.
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = Spawn(&pid, program, args, &actions);
  posix_spawn_file_actions_destroy(&actions);
  // Must come before the reading: while the parent holds a write end, read never reports the end
  // of the output.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past the cap the rest is drained and dropped so the child never blocks.
    const size_t room = maxBytes > out.size() ? maxBytes - out.size() : 0;
    // With maxBytes 65536 and 65000 bytes held, a read of 4096 adds 536; later reads add 0.
    out.append(buf, std::min(room, static_cast<size_t>(n)));
  }
  close(fds[0]);
  // Waiting only after the output has ended avoids a deadlock with a child blocked on a full pipe.
  const int status = WaitFor(pid);
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

}  // namespace engine
