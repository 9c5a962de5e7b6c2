/*
 * Hands each line to the installed sink, or to stderr when there is none. The sink is a single
 * slot for the whole process, guarded by a mutex. LogCapture puts itself in that slot and restores
 * the previous sink when destroyed, so nested captures must end in reverse order.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}
bool& Quiet() {
  static bool quiet = false;
  return quiet;
}

void Write(LogLevel level, std::string_view text) {
  Debug::Sink sink;
  {
    // The sink is copied under the lock and called outside it, so a sink may itself log or call
    // SetSink without deadlocking.
    std::lock_guard lock(SinkMutex());
    sink = CurrentSink();
  }
  if (sink) {
    sink(level, text);
    return;
  }
  if (Quiet()) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The length is passed explicitly because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

Debug::Sink Debug::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Debug::SetQuiet(bool quiet) { Quiet() = quiet; }

LogCapture::LogCapture() {
  // The sink holds this object's address, so a capture has to stay where it was built.
  previous_ = Debug::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() { Debug::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (const auto& line : lines_)
    if (line.level == level && line.text == text) return true;
  return false;
}

bool LogCapture::ContainsText(std::string_view fragment) const {
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
