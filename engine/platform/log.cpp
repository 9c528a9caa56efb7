/*
 * Sends a line to stderr if the console settings let it through, and to the attached sinks
 * regardless of those settings. Level, mute flag and sinks live in one shared LogState, created on
 * first use. LogCapture is a sink that stores copies of the lines for as long as it lives.
 */
#include "engine/platform/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
  LogLevel consoleLevel = LogLevel::Info;
  bool muted = false;
  // Ids are handed out upwards and not reused, so an old id cannot remove a newer sink.
  int nextId = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  if (!s.muted && level >= s.consoleLevel) {
    // A string_view need not end in a NUL, so the length is passed along with the pointer.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  }
  // Sinks may remove themselves while called: iterate over a copy of the ids.
  for (size_t i = 0; i < s.sinks.size(); ++i) s.sinks[i].second(level, line);
}

void Log::SetConsoleLevel(LogLevel level) {
  State().consoleLevel = level;
}
void Log::SetConsoleMuted(bool muted) {
  State().muted = muted;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

// An unknown or already removed id changes nothing.
void Log::RemoveSink(int id) {
  auto& v = State().sinks;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->first == id) {
      v.erase(it);
      return;
    }
  }
}

LogCapture::LogCapture() {
  // The sink holds `this`, so the capture must stay at its address until the destructor detaches
  // it.
  id_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}
LogCapture::~LogCapture() {
  Log::RemoveSink(id_);
}

int LogCapture::Count(std::string_view line) const {
  int n = 0;
  for (const auto& l : lines_) n += (l == line);
  return n;
}
int LogCapture::CountPrefix(std::string_view prefix) const {
  int n = 0;
  for (const auto& l : lines_) n += l.starts_with(prefix);
  return n;
}

}  // namespace engine
