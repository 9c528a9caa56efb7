// Where each glyph of a text goes, for one font at one pixel size: lines break at '\n'
// and, given a wrap width, at the last space before a line would pass it (a word longer
// than the width keeps its own line); each line lines up left, centred or right in the
// block. Positions are whole raster pixels (pen origin on the line's top edge, y down),
// so that glyphs drawn one texel to one pixel stay sharp.
//
// A character the font lacks takes the advance of the fallback face that `fallbacks` finds
// for it (the atlas draws it from that face), or the font's own missing-glyph advance.
//
// Build reuses the layout's storage: laying out a text of no more glyphs than before
// allocates nothing. Main thread only (it asks SDL2_ttf for metrics).
#pragma once

#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache;

struct PlacedGlyph {
  char32_t codepoint;
  int x;  // pen origin
  int y;  // top of its line
};

class TextLayout {
 public:
  enum class Align { Left = 0, Center = 1, Right = 2 };

  // `wrapWidth` in pixels; 0 or less: lines break only at '\n'. `font` is one that
  // `fallbacks` (when given) returned.
  void Build(TTF_Font* font, std::string_view utf8, int wrapWidth, Align align,
             FontCache* fallbacks = nullptr);

  const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
  // The block's size in pixels: the widest line, and the lines' height.
  int width() const { return width_; }
  int height() const { return height_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }

  // Decodes UTF-8 (a broken sequence becomes U+FFFD) into `out`, replacing its contents.
  static void Decode(std::string_view utf8, std::vector<char32_t>& out);

 private:
  struct Line {
    size_t begin, end;  // into codepoints_
    int width;
  };

  std::vector<char32_t> codepoints_;
  std::vector<Line> lines_;
  std::vector<PlacedGlyph> glyphs_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
