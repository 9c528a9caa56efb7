/*
 * Checks Base64 encoding and decoding against fixed pairs, against each other over growing
 * lengths, and against malformed text, for which Decode gives a result that tests false.
 */
#include "engine/platform/base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<uint8_t> B(std::string_view s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(Base64, StandardVectors) {
  // Lengths 0 to 6 meet each remainder by three: one byte left over ends in two padding signs, two
  // bytes in one. Empty text is valid and decodes to no bytes, which differs from a failure.
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (auto [plain, text] : cases) {
    EXPECT_EQ(Base64::Encode(B(plain)), text);
    EXPECT_EQ(Base64::Decode(text), B(plain)) << text;
  }
  // These 24 bits split into the six-bit values 62, 63, 62, 63, the two alphabet entries that are
  // neither letters nor digits.
  EXPECT_EQ(Base64::Encode(std::vector<uint8_t>{0xFB, 0xFF, 0xBF}), "+/+/");
}

TEST(Base64, EveryByteRoundTrips) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  // 37 leaves remainder 1 by three, so the lengths 0, 37, 74 and so on take turns with no, two and
  // one padding signs.
  for (size_t n = 0; n <= all.size(); n += 37) {
    std::vector<uint8_t> part(all.begin(), all.begin() + n);
    EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part);
  }
}

TEST(Base64, RejectsWhatIsNotBase64) {
  // "Zg==Zg==" is two valid groups joined, yet padding may only end the text. Spaces and line
  // breaks are not skipped either.
  for (const char* bad : {"Z", "Zg=", "Zg", "Z===", "====", "Zg==Zg==", "Zm9v!A==", "Zm 9v", "Zm9\n", "=Zm9"})
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

}  // namespace
}  // namespace engine
