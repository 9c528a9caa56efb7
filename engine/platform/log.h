// The engine's log: one plain text line per message. Lines go to stderr (unless muted)
// and to any attached sinks; tests attach a capture to read back what was logged. The
// console settings and the sinks belong to the current platform context
// (engine/platform/platform.h), and a line also reaches the sinks of the platforms outside
// it; before the program has made one, lines go to stderr only.
// Safe to call from any callback; not thread-safe (everything runs on the main thread).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  // Lines below this level are not written to stderr (sinks still see every line).
  static void SetConsoleLevel(LogLevel level);
  static void SetConsoleMuted(bool muted);

  using Sink = std::function<void(LogLevel, std::string_view)>;
  // Attaches `sink` to the current platform; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every line logged while it lives; used by tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  // Number of lines exactly equal to `line`.
  int Count(std::string_view line) const;
  // Number of lines that start with `prefix`.
  int CountPrefix(std::string_view prefix) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace engine
