#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {

// Appends `line` and a line break to the analytics file in one write, so that a line is
// never interleaved with another writer's and a failure leaves whole lines behind.
void AppendLine(const std::string& line) {
  const std::string folder = DataFolder::Path();
  if (folder.empty()) {
    Log::Warning("Analytics: no data folder is available for " + std::string(Analytics::kFileName));
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = folder + "/" + std::string(Analytics::kFileName);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warning("Analytics: cannot open " + path + ": " + std::strerror(errno));
    return;
  }
  const std::string bytes = line + "\n";
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Warning("Analytics: cannot write " + path + ": " + std::strerror(errno));
      break;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

}  // namespace

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : event.values) values[key] = value;
  nlohmann::ordered_json line = {{"event", event.name}, {"values", std::move(values)}};
  // Names and values may come from content files: bytes that are not UTF-8 are replaced
  // rather than refused.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::CustomEvent(std::string_view name, const AnalyticsValues& values) {
  AnalyticsEvent event{std::string(name), values};
  const std::string line = ToJsonLine(event);
  Log::Debug("Analytics " + line);
  Platform* current = Platform::Innermost();
  if (!current) return;  // the program has made no platform: the log line is all
  if (current->analyticsState().fileOutput) AppendLine(line);
  // The current platform's listeners, then those of the platforms outside it. Over a copy,
  // so that a listener removed by an earlier one in the same event still runs once and the
  // list itself is never changed under the loop.
  std::vector<Analytics::Listener> listeners;
  const std::vector<Platform*>& alive = Platform::Alive();
  for (size_t p = alive.size(); p-- > 0;)
    for (const auto& [id, fn] : alive[p]->analyticsState().listeners) listeners.push_back(fn);
  for (const auto& fn : listeners) fn(event);
}

void Analytics::SetFileOutput(bool on) {
  Platform::Current().analyticsState().fileOutput = on;
}

bool Analytics::fileOutput() {
  Platform* p = Platform::Innermost();
  return p && p->analyticsState().fileOutput;
}

std::vector<AnalyticsEvent> Analytics::ReadFile() {
  std::vector<AnalyticsEvent> out;
  std::vector<uint8_t> bytes;
  if (DataFolder::ReadFile(kFileName, bytes) != DataFolder::ReadStatus::Ok) return out;
  const std::string text(bytes.begin(), bytes.end());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object() || !j.contains("event") || !j["event"].is_string()) continue;
    AnalyticsEvent event{j["event"].get<std::string>(), {}};
    if (j.contains("values") && j["values"].is_object())
      for (const auto& [key, value] : j["values"].items())
        if (value.is_string()) event.values.emplace_back(key, value.get<std::string>());
    out.push_back(std::move(event));
  }
  return out;
}

int Analytics::AddListener(Listener listener) {
  detail::AnalyticsState& s = Platform::Current().analyticsState();
  const int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Analytics::RemoveListener(int id) {
  for (Platform* p : Platform::Alive()) {
    auto& l = p->analyticsState().listeners;
    for (auto it = l.begin(); it != l.end(); ++it)
      if (it->first == id) {
        l.erase(it);
        return;
      }
  }
}

}  // namespace engine
