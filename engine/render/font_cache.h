// The text font, opened with SDL2_ttf once per pixel size and kept.
//
// The font is DejaVu Sans: the system copy from fonts-dejavu-core first, then the usual
// places other systems keep it, then a few common sans fonts, then fonts/DejaVuSans.ttf
// under the assets root. When none opens, that is logged once and Get returns nullptr, so
// text is skipped instead of failing.
//
// A character the font lacks is drawn with a fallback face at the same pixel size: an
// installed font that fontconfig finds for it (FontFallback), opened here and kept too.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/font_fallback.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // The usual search; `assetsRoot` adds its fonts/ folder to it, and `fontPath`, when
  // given, is tried before everything else.
  explicit FontCache(const std::filesystem::path& assetsRoot, std::string fontPath = {});
  // Only these files, in this order.
  explicit FontCache(std::vector<std::string> candidates);
  static std::vector<std::string> DefaultCandidates(const std::filesystem::path& assetsRoot,
                                                    std::string fontPath = {});
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at `pixelSize` (clamped to 1..kMaxPixelSize); nullptr when there is no font.
  TTF_Font* Get(int pixelSize);
  static constexpr int kMaxPixelSize = 512;

  // A face at the pixel size of `font` (one that Get returned) with a glyph for
  // `codepoint` that `font` lacks; nullptr when `font` has it, or when no installed face
  // does (the character is then left out).
  TTF_Font* FallbackFor(TTF_Font* font, char32_t codepoint);
  // Where fallback faces come from (the system's fontconfig unless set; nullptr: nowhere).
  void UseFallback(std::unique_ptr<FontFallback> fallback);

  // The file in use, empty until the first Get or when none was found.
  const std::string& path() const { return path_; }
  const std::vector<std::string>& candidates() const { return candidates_; }

 private:
  bool Resolve();

  std::vector<std::string> candidates_;
  std::string path_;
  bool resolved_ = false;
  bool missing_ = false;
  bool ttfReady_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unique_ptr<FontFallback> fallback_ = std::make_unique<FontFallback>();
  // Fallback faces by file, face index and pixel size (nullptr: failed to open).
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fallbackFonts_;
};

}  // namespace engine
