#pragma once
// Runs the real crate-hauler binary for the end-to-end tests.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace e2e {

struct Result {
  int exitCode = -1;  // -1: it did not exit on its own (killed after the timeout)
  std::string out;
  std::string err;
};

// The binary the build made; empty when it cannot be found.
std::filesystem::path GameBinary();

// Runs `program` with `args`; `env` entries replace (or, with an empty value,
// remove) variables of the test's environment. Kills it after `timeoutSeconds`.
Result Run(const std::filesystem::path& program, const std::vector<std::string>& args,
           const std::map<std::string, std::string>& env = {}, double timeoutSeconds = 120);

using TempDir = test::TempDir;

std::optional<std::string> Which(const std::string& program);

}  // namespace e2e
