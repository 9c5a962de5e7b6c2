#pragma once
// The game's log: three levels, text kept exactly as given. A capture sink lets
// tests read every line; by default lines go to stderr (stdout is kept for the
// autopilot's result lines).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);

  using Sink = std::function<void(LogLevel, std::string_view)>;
  // Replaces the sink; an empty sink restores the stderr writer. Returns the old one.
  static Sink SetSink(Sink sink);
  // Silences the default stderr writer (headless tools that want a quiet run).
  static void SetQuiet(bool quiet);
};

// Collects every line logged during its lifetime (and still forwards nothing to
// stderr). Nesting is allowed; the innermost capture receives the lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(std::string_view text, LogLevel level) const;
  bool ContainsText(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Debug::Sink previous_;
};

}  // namespace engine
