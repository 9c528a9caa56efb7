// A UI text in the engine's font (see FontCache), inside its rectangle.
//
// `fontSize` is the height of one em in canvas units; the text is drawn from the glyphs of
// the font at the pixel size it has on screen (TextRenderer's sizes), one glyph texel to
// one pixel at whole pixels, so that it is sharp at every window size. The layout is kept
// while the text, size, alignment and wrap width stay the same; a changed text renders
// only glyphs not drawn before at that size (no new texture), and a colour change is
// free. Lines break at '\n' and, with `wrap`, at the last space before a line would pass
// the rectangle's width. The block is placed in the rectangle by `alignment` (horizontal)
// and `verticalAlignment`; lines line up by `alignment`. Without a font nothing is drawn.
// What is drawn is the text's translation in the current language (engine::Language):
// `text` holds the text as written.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/language.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchorX { Left = 0, Center = 1, Right = 2 };
enum class TextAnchorY { Top = 0, Middle = 1, Bottom = 2 };

class Text : public Graphic {
 public:
  static void DeclareFields(FieldList<Text>& f) {
    DeclareGraphicFields(f);
    f.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Enum("alignment", &Text::alignment,
              {{"Left", TextAnchorX::Left}, {"Center", TextAnchorX::Center}, {"Right", TextAnchorX::Right}})
        .Enum("verticalAlignment", &Text::verticalAlignment,
              {{"Top", TextAnchorY::Top}, {"Middle", TextAnchorY::Middle}, {"Bottom", TextAnchorY::Bottom}})
        .Field("wrap", &Text::wrap);
  }

  std::string text;
  float fontSize = 28;  // canvas units
  TextAnchorX alignment = TextAnchorX::Center;
  TextAnchorY verticalAlignment = TextAnchorY::Middle;
  bool wrap = true;

  // The last layout's pixel size (0 before the first draw), for tests.
  int rasterPixelSize() const { return rasterPx_; }
  // The block the text took in the last draw, canvas units (empty before it).
  const UiRect& drawnRect() const { return drawnRect_; }

  void DrawGraphic(UiDrawContext& ctx, const UiRect& rect) override;

 private:
  TextLayout layout_;
  TranslatedText shown_;
  bool laidOut_ = false;
  std::string rasterText_;
  TextAnchorX rasterAlign_ = TextAnchorX::Center;
  int rasterPx_ = 0;
  int rasterWrapPx_ = 0;
  UiRect drawnRect_;
};

}  // namespace engine
