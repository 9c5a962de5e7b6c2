// Where the data dir is, from the flag and the environment.
#include "platform/prefs/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or unsets one variable for the test's lifetime.
class EnvVar {
 public:
  // The old value is copied into a string before setenv runs, since the pointer from getenv may
  // not outlive the change. A null value means the variable is unset.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // An empty old_ means the variable did not exist, which is restored differently from one that
  // was set to an empty string.
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, at the wrong moment.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ResolveDataDir, FollowsTheFlagThenXdgThenHome) {
  const struct {
    const char* what;
    std::optional<std::string> flag;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"flag wins", "/tmp/run-1", "/xdg", "/home/p", "/tmp/run-1"},
      {"relative flag kept", "saves", "/xdg", "/home/p", "saves"},
      {"empty flag ignored", "", "/xdg", "/home/p", "/xdg/crate-hauler"},
      {"xdg when absolute", std::nullopt, "/xdg/data", "/home/p", "/xdg/data/crate-hauler"},
      {"relative xdg ignored", std::nullopt, "xdg/data", "/home/p", "/home/p/.local/share/crate-hauler"},
      {"empty xdg ignored", std::nullopt, "", "/home/p", "/home/p/.local/share/crate-hauler"},
      {"no xdg", std::nullopt, nullptr, "/home/p", "/home/p/.local/share/crate-hauler"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both variables go back at the end of each round, so no case sees the values of the one
    // before.
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(ResolveDataDir(c.flag), std::filesystem::path(c.expected));
  }
}

TEST(ResolveDataDir, WithoutHomeFallsBackToTheUsersEntry) {
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  EnvVar home("HOME", nullptr);
  const std::filesystem::path dir = ResolveDataDir(std::nullopt);
  // The parent directory depends on the machine's user entry, so only the last component is
  // compared.
  EXPECT_EQ(dir.filename(), "crate-hauler");
  EXPECT_FALSE(dir.empty());
}

}  // namespace
}  // namespace engine
