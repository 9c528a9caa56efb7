#include "game/progress/time_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace game {

std::string TimeText(float seconds) {
  double value = static_cast<double>(seconds);
  // Rounded half away from zero to whole milliseconds; a time that cannot be a clock
  // reading (NaN, negative) shows as zero rather than as garbage digits.
  int64_t ms = 0;
  // Whole hours are not shown, so they are taken off first (exactly: fmod does not
  // round), which also keeps very long times inside the integer range.
  if (std::isfinite(value) && value > 0) ms = std::llround(std::fmod(value, 3600.0) * 1000.0);
  int minutes = static_cast<int>((ms / 60000) % 60);
  int secs = static_cast<int>((ms / 1000) % 60);
  int millis = static_cast<int>(ms % 1000);
  int hundredths = static_cast<int>(static_cast<float>(millis) * 0.1f);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", minutes, secs, hundredths);
  return buf;
}

}  // namespace game
