/*
 * Prints a log line to stderr if the innermost platform's level and mute allow it, then hands it
 * to the sinks of every live platform, which neither setting filters. Settings and sinks live in
 * the platforms' log state. A capture is one such sink, attached for its own lifetime and keeping
 * a copy of each line.
 */
#include "engine/platform/log.h"

#include <cstdio>
#include <utility>

#include "engine/platform/platform.h"

namespace engine {
namespace {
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
  Platform* current = Platform::Innermost();
  const detail::LogState fallback;  // before the program has made its platform
  const detail::LogState& settings = current ? current->logState() : fallback;
  if (!settings.muted && level >= settings.consoleLevel) {
    // The view need not end in a NUL, so the precision bounds what is printed.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  }
  // The current platform's sinks, then those of the platforms outside it. Sinks may
  // remove themselves while called: each list is walked by index.
  const std::vector<Platform*>& alive = Platform::Alive();
  for (size_t p = alive.size(); p-- > 0;) {
    auto& sinks = alive[p]->logState().sinks;
    for (size_t i = 0; i < sinks.size(); ++i) sinks[i].second(level, line);
  }
}

void Log::SetConsoleLevel(LogLevel level) {
  // Without a live platform the call has no effect and is not remembered.
  if (Platform* p = Platform::Innermost()) p->logState().consoleLevel = level;
}
void Log::SetConsoleMuted(bool muted) {
  if (Platform* p = Platform::Innermost()) p->logState().muted = muted;
}

int Log::AddSink(Sink sink) {
  // Unlike the console setters, this needs a live platform: Current() aborts without one.
  detail::LogState& s = Platform::Current().logState();
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  // The sink may belong to an outer platform, so all are searched; an unknown id changes nothing.
  for (Platform* p : Platform::Alive()) {
    auto& v = p->logState().sinks;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it->first == id) {
        v.erase(it);
        return;
      }
    }
  }
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}
LogCapture::~LogCapture() {
  // The sink holds `this`, so it must be detached before lines_ is destroyed.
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
