// A write that has returned is on record even if the game is killed right
// after: a child process writes, acknowledges each returned write through a
// pipe, and is killed with SIGKILL while still writing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs_stores.h"
#include "prefs_test_util.h"

namespace engine {
namespace {

constexpr int kWritesBeforeKill = 300;
constexpr int kMaxWrites = 1000000;

[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int ackFd) {
  PrefsStores stores = OpenPrefsStores(dir);
  if (!stores.persistent) _exit(2);
  for (int i = 0; i < kMaxWrites; ++i) {
    stores.prefs->SetInt("Level" + std::to_string(i), i);
    stores.shared->SetString("IABTCF_PurposeConsents", std::to_string(i));
    const char ack = 1;
    if (write(ackFd, &ack, 1) != 1) _exit(3);
  }
  pause();
  _exit(0);
}

TEST(Durability, EveryAcknowledgedWriteSurvivesSigkill) {
  prefs_test::TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    WriteUntilKilled(dir.path(), fds[1]);
  }
  close(fds[1]);

  int acked = 0;
  char buffer[256];
  while (acked < kWritesBeforeKill) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    acked += static_cast<int>(n);
  }
  ASSERT_GE(acked, kWritesBeforeKill) << "the child stopped before it was killed";
  ASSERT_EQ(kill(child, SIGKILL), 0);
  // Acks that were in flight when the kill landed count too.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) acked += static_cast<int>(n);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-way";
  ASSERT_LT(acked, kMaxWrites);

  LogCapture log;
  PrefsStores stores = OpenPrefsStores(dir.path());
  ASSERT_TRUE(stores.persistent);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
  for (int i = 0; i < acked; ++i) ASSERT_EQ(stores.prefs->GetInt("Level" + std::to_string(i), -1), i) << i;
  // The last acknowledged shared value, or the one whose ack the kill cut off.
  const int last = std::stoi(stores.shared->GetString("IABTCF_PurposeConsents", "-1"));
  EXPECT_TRUE(last == acked - 1 || last == acked) << last << " vs " << acked;
}

}  // namespace
}  // namespace engine
