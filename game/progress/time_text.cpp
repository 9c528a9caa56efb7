#include "game/progress/time_text.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace game {

namespace {

// Rounded half away from zero to whole milliseconds; a time that cannot be a clock
// reading (NaN, negative) counts as zero rather than as garbage digits. Whole hours are
// not shown, so they are taken off first (exactly: fmod does not round), which also keeps
// very long times inside the integer range.
int64_t ShownMilliseconds(float seconds) {
  const double value = static_cast<double>(seconds);
  if (!std::isfinite(value) || value <= 0) return 0;
  return std::llround(std::fmod(value, 3600.0) * 1000.0);
}

}  // namespace

int64_t TimeHundredths(float seconds) {
  const int64_t ms = ShownMilliseconds(seconds);
  return ms / 1000 * 100 + static_cast<int>(static_cast<float>(ms % 1000) * 0.1f);
}

std::string TimeText(float seconds) {
  const int64_t ms = ShownMilliseconds(seconds);
  int minutes = static_cast<int>((ms / 60000) % 60);
  int secs = static_cast<int>((ms / 1000) % 60);
  int millis = static_cast<int>(ms % 1000);
  int hundredths = static_cast<int>(static_cast<float>(millis) * 0.1f);
  // Each part is 0..99 (hundredths come from 0..999 milliseconds): two digits each,
  // written directly (the HUD's clock is formatted every frame).
  auto digit = [](int v) { return static_cast<char>('0' + v); };
  const char text[8] = {digit(minutes / 10),    digit(minutes % 10),   ':',
                        digit(secs / 10),       digit(secs % 10),      ':',
                        digit(hundredths / 10), digit(hundredths % 10)};
  return std::string(text, sizeof text);
}

}  // namespace game
