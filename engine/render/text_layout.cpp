/*
 * Turns UTF-8 text into glyph positions for one font size. Build decodes the text into
 * codepoints_, cuts that array into lines_ as index ranges with their widths, then walks each line
 * again to fill glyphs_. The two walks add up the same face, kerning and advance, so a change to
 * how one measures must be made in the other, or aligned lines shift.
 */
#include "engine/render/text_layout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/render/font_cache.h"

namespace engine {
namespace {

// The face that draws `c`: `font`, or the fallback face for a character it lacks.
TTF_Font* FaceOf(TTF_Font* font, FontCache* fallbacks, char32_t c) {
  // Spaces skip the fallback lookup and keep the main font's advance.
  if (fallbacks && c != U' ')
    if (TTF_Font* other = fallbacks->FallbackFor(font, c)) return other;
  return font;
}

int AdvanceOf(TTF_Font* face, char32_t c) {
  // A failed metrics query counts as zero width, so the character adds nothing to the line.
  int minx, maxx, miny, maxy, advance = 0;
  return TTF_GlyphMetrics32(face, c, &minx, &maxx, &miny, &maxy, &advance) == 0 ? advance : 0;
}

// Kerning pairs belong to one face: none across a change of face.
int KerningOf(TTF_Font* font, TTF_Font* prevFace, TTF_Font* face, char32_t prev, char32_t c) {
  // A `prev` of 0 marks the start of a line, where there is no pair to kern.
  return prev && prevFace == font && face == font ? TTF_GetFontKerningSizeGlyphs32(font, prev, c) : 0;
}

}  // namespace

void TextLayout::Decode(std::string_view s, std::vector<char32_t>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t extra;
    char32_t c;
    if (b < 0x80) {
      extra = 0, c = b;
    } else if ((b >> 5) == 6) {
      extra = 1, c = b & 0x1F;
    } else if ((b >> 4) == 14) {
      extra = 2, c = b & 0x0F;
    } else if ((b >> 3) == 30) {
      extra = 3, c = b & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text. Bytes C3 A9 give c = 3, then (3 << 6) |
    // 0x29 = 0xE9.
    bool ok = i + extra < s.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      ok = (n >> 6) == 2;
      c = (c << 6) | (n & 0x3F);
    }
    // Only the lead byte is dropped, so an ordinary character right after a cut-off sequence still
    // decodes.
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
}

void TextLayout::Build(TTF_Font* font, std::string_view utf8, int wrapWidth, Align align,
                       FontCache* fallbacks) {
  Decode(utf8, codepoints_);
  lines_.clear();
  glyphs_.clear();
  width_ = height_ = 0;
  if (!font) return;
  // Lines: breaks at '\n', and at the last space before the wrap width is passed.
  size_t begin = 0;
  // The `<=` gives empty text one empty line, and text ending in '\n' a last empty one; `next` at
  // size + 1 ends the loop.
  while (begin <= codepoints_.size()) {
    int w = 0;
    size_t i = begin;
    size_t lastSpace = SIZE_MAX;
    int widthAtSpace = 0;
    char32_t prev = 0;
    TTF_Font* prevFace = nullptr;
    size_t end = codepoints_.size(), next = codepoints_.size() + 1;
    for (; i < codepoints_.size(); ++i) {
      const char32_t c = codepoints_[i];
      if (c == U'\n') {
        end = i;
        next = i + 1;
        break;
      }
      TTF_Font* face = FaceOf(font, fallbacks, c);
      const int a = KerningOf(font, prevFace, face, prev, c) + AdvanceOf(face, c);
      // With 10-pixel characters and a wrap width of 50, "abc def" reaches 60 at 'e', so the line
      // goes back to the space: width 30, next line from 'd'. The space itself lands on neither
      // line.
      if (wrapWidth > 0 && c != U' ' && w + a > wrapWidth && lastSpace != SIZE_MAX) {
        end = lastSpace;
        next = lastSpace + 1;
        w = widthAtSpace;
        break;
      }
      if (c == U' ') {
        lastSpace = i;
        widthAtSpace = w;
      }
      w += a;
      prev = c;
      prevFace = face;
    }
    if (i == codepoints_.size()) end = codepoints_.size();
    lines_.push_back(Line{begin, end, w});
    width_ = std::max(width_, w);
    begin = next;
  }
  const int skip = TTF_FontLineSkip(font);
  const int fontHeight = TTF_FontHeight(font);
  // The last line counts its full font height, not the line skip.
  height_ = lines_.empty() ? 0 : skip * (static_cast<int>(lines_.size()) - 1) + fontHeight;
  int top = 0;
  for (const Line& line : lines_) {
    int x = align == Align::Left    ? 0
            : align == Align::Right ? width_ - line.width
                                    : (width_ - line.width) / 2;
    char32_t prev = 0;
    TTF_Font* prevFace = nullptr;
    for (size_t k = line.begin; k < line.end; ++k) {
      const char32_t c = codepoints_[k];
      TTF_Font* face = FaceOf(font, fallbacks, c);
      x += KerningOf(font, prevFace, face, prev, c);
      glyphs_.push_back(PlacedGlyph{c, x, top});
      x += AdvanceOf(face, c);
      prev = c;
      prevFace = face;
    }
    top += skip;
  }
}

}  // namespace engine
