#pragma once
// Starts a helper program (the link opener, font lookup) without a shell, so
// nothing in its arguments is ever interpreted.
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Starts `program` (looked up on PATH when it has no '/') with `args` as its
// own argv elements and does not wait for it; a background thread reaps it.
// False with the reason in `error` when it could not be started.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args, std::string* error = nullptr);

// Runs `program` with `args`, waits for it and returns what it wrote to
// stdout (at most `maxBytes`); empty when it could not run or exited non-zero.
std::optional<std::string> RunAndCapture(const std::string& program, const std::vector<std::string>& args,
                                         size_t maxBytes = 64 * 1024);

}  // namespace engine
