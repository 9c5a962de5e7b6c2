/*
 * Starts a program for the end-to-end tests, collects its stdout and stderr through two pipes and
 * returns them with its exit code. GameBinary and Which supply the path, because posix_spawn does
 * not search PATH. Run then builds the environment and arguments, spawns the child in its own
 * process group, and reads until both pipes close or the deadline makes it kill the group. Only
 * after that does it reap the child.
 */
#include "tests/e2e/run_game.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace e2e {

std::filesystem::path GameBinary() {
  std::filesystem::path dir;
  if (const char* env = std::getenv("CRATE_BINARY_DIR")) {
    dir = env;
  } else {
    // Run by hand: the test binary sits in <build>/tests.
    std::error_code ec;
    // From <build>/tests/some_test, the first parent_path gives <build>/tests and the second
    // <build>.
    dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
  }
  const auto path = dir / "crate-hauler";
  // An empty path means "not built"; callers assert on it before running anything.
  return std::filesystem::exists(path) ? path : std::filesystem::path();
}

std::optional<std::string> Which(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string all = path;
  size_t start = 0;
  // With "/a:/b", the first pass takes "/a" and moves start to 3; the second finds no colon, tries
  // "/b" and stops. Empty entries are skipped, not taken as the current directory.
  while (start <= all.size()) {
    const size_t end = all.find(':', start);
    const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const auto candidate = std::filesystem::path(dir) / program;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

Result Run(const std::filesystem::path& program, const std::vector<std::string>& args,
           const std::map<std::string, std::string>& env, double timeoutSeconds) {
  Result result;
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // Inherited variables named in env are dropped here, so the child never sees two entries for
    // one name. An empty value is not added back below, which makes {"SDL_VIDEODRIVER", ""} unset
    // the variable.
    if (!env.count(name)) envStrings.push_back(entry);
  }
  for (const auto& [name, value] : env)
    if (!value.empty()) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  // These pointers refer into the strings, so both string vectors must be complete before this and
  // stay unchanged until the spawn.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvStrings{program.string()};
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  // A group of its own: a timed-out run is killed with everything it started
  // (xvfb-run's X server and the game under it), not just the first process.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (rc != 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    // posix_spawn returns its error code and need not set errno, so the message is made from rc.
    result.err = std::strerror(rc);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  bool outOpen = true, errOpen = true, killed = false;
  // Ends when both pipes reach end of file, not when the first process exits, so output from its
  // children is kept. This needs the parent's write ends closed above, or end of file would never
  // come. Reading both pipes in turn also keeps the child from blocking on a full one.
  while (outOpen || errOpen) {
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Each wait is at most a second: with a 2.5 second timeout and a silent child, poll waits
    // about 1000, 1000 and 500 ms before the kill.
    if (left.count() <= 0 && !killed) {
      ::kill(-pid, SIGKILL);
      // Set once so that the kill is not repeated, and so that poll gets a fixed wait and not a
      // negative one, which would mean forever.
      killed = true;
    }
    ::poll(fds, 2, killed ? 1000 : static_cast<int>(std::min<long long>(left.count(), 1000)));
    char buf[4096];
    for (int i = 0; i < 2; ++i) {
      bool& open = i == 0 ? outOpen : errOpen;
      if (!open || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        open = false;
      } else {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
      }
    }
  }
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // -1 covers both a timeout and a death by signal; the crash test counts its kills by it.
  result.exitCode = (!killed && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace e2e
