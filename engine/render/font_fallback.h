// Finds, through fontconfig, an installed font that has a character the game's own font
// lacks (a player's name or a translation in a script DejaVu Sans does not cover), so
// that the text shows it instead of leaving a gap.
//
// fontconfig is started on the first question, not before: a game whose texts all fit
// its font never touches it. It needs no display. When it cannot start (no set-up, or a
// build without it, as the web build is), that is logged once and every answer is
// "none". Answers are kept per character. Main thread only.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

struct FallbackFace {
  std::string file;  // empty: no installed font has the character
  int index = 0;     // the face within a collection file (.ttc)
};

class FontFallback {
 public:
  // The system's fontconfig set-up (its usual files and FONTCONFIG_FILE).
  FontFallback();
  // Only the set-up in `configFile`: tests give one that names a single font folder, or none.
  explicit FontFallback(std::string configFile);
  ~FontFallback();
  FontFallback(const FontFallback&) = delete;
  FontFallback& operator=(const FontFallback&) = delete;

  // The scalable face that fontconfig ranks first among those with a glyph for
  // `codepoint`, preferring sans-serif faces.
  const FallbackFace& FaceFor(char32_t codepoint);

  // Whether this build looks fonts up at all.
  static bool Supported();

 private:
  bool Start();

  std::string configFile_;
  void* config_ = nullptr;  // FcConfig, owned
  bool started_ = false;
  std::unordered_map<char32_t, FallbackFace> faces_;
};

}  // namespace engine
