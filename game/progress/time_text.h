// The clock text the HUD and the overworld entrances show for a level time:
// "MM:SS:HH" (minutes, seconds, hundredths), each field at least two digits.
//
// The time is first rounded to the nearest millisecond; whole hours are dropped (one hour,
// two minutes and 5.4 s reads 02:05:40); the hundredths are the millisecond part times 0.1
// as a 32-bit float, truncated toward zero. Negative times read as 00:00:00.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// `seconds`: elapsed game seconds.
std::string TimeText(float seconds);
// The time as TimeText shows it, in whole hundredths of a second: differences between
// shown times are taken from these, so that they agree with the figures beside them.
int64_t TimeHundredths(float seconds);

}  // namespace game
