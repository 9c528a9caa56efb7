// Texts drawn from glyph atlases: sharp strokes at every window size, no new texture when a
// text changes, and the layout's line breaks and alignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL2/SDL_ttf.h>

#include "engine/render/draw_target.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

// A canvas laid out for 1280 x 720 with one white text in a box of 400 x 200.
class TextTest : public ::testing::Test {
 protected:
  bool Load(float fontSize) {
    return f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
          {"type": "Text", "text": "A", "wrap": false, "fontSize": )" +
                                                   std::to_string(fontSize) + "}]}]}]"));
  }
  Text& label() { return *f.Find("Canvas/Label")->GetComponent<Text>(); }
  TTF_Font* font(int px) { return f.engine.render()->fonts().Get(px); }

  gbtest::SceneFixture f;
};

// The canvas's scale for a window of w x h (halfway between width and height).
float Scale(int w, int h) {
  return std::sqrt(w / 1280.0f * h / 720.0f);
}

bool Lit(OffscreenTarget& frame, int x, int y) {
  return frame.PixelAt(x, y).r > 0.4f;
}

// The lit runs of row y between x0 and x1.
int Runs(OffscreenTarget& frame, int y, int x0, int x1, int* longest = nullptr) {
  int runs = 0, run = 0, best = 0;
  for (int x = x0; x <= x1 + 1; ++x) {
    if (x <= x1 && Lit(frame, x, y)) {
      ++run;
    } else if (run > 0) {
      ++runs;
      best = std::max(best, run);
      run = 0;
    }
  }
  if (longest) *longest = best;
  return runs;
}

TEST_F(TextTest, AKeepsItsCrossbarAndBothLegsAtEveryWindowSize) {
  struct Case {
    int w, h;
    float fontSize;
  };
  // From the smallest supported window to 4K, with the HUD's smallest text and a big one.
  const Case cases[] = {{1280, 720, 22}, {800, 450, 22},   {640, 360, 22},   {640, 360, 30},
                        {1024, 768, 22}, {2560, 1080, 22}, {3840, 2160, 22}, {3840, 2160, 60}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Load(c.fontSize));
    if (!font(16)) GTEST_SKIP() << "no font on this machine";
    auto frame = OffscreenTarget::Create(c.w, c.h);
    ASSERT_TRUE(frame);
    f.engine.render()->DrawInto(frame->target(), 1);
    const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                              std::to_string(static_cast<int>(c.fontSize));
    // The glyph's box.
    int x0 = c.w, x1 = -1, y0 = c.h, y1 = -1;
    for (int y = c.h / 2 - c.h / 5; y < c.h / 2 + c.h / 5; ++y)
      for (int x = c.w / 2 - c.w / 5; x < c.w / 2 + c.w / 5; ++x)
        if (Lit(*frame, x, y)) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, x0) << where;
    const int width = x1 - x0 + 1, height = y1 - y0 + 1;
    // Drawn at its own pixel size: about 0.73 em tall.
    const float px = c.fontSize * Scale(c.w, c.h);
    EXPECT_NEAR(height, px * 0.73f, std::max(2.0f, px * 0.03f)) << where;
    EXPECT_EQ(Runs(*frame, y1, x0, x1), 2) << where << ": the two legs at the bottom";
    // A crossbar: a row below the apex's third that is one run across most of the glyph,
    // with the two legs apart again below it.
    int crossbar = -1;
    for (int y = y0 + height / 3; y < y1; ++y) {
      int longest = 0;
      if (Runs(*frame, y, x0, x1, &longest) == 1 && longest >= width * 2 / 5) crossbar = y;
    }
    ASSERT_GE(crossbar, 0) << where << ": no crossbar row";
    bool legsBelow = false;
    for (int y = crossbar + 1; y <= y1; ++y) legsBelow |= Runs(*frame, y, x0, x1) == 2;
    EXPECT_TRUE(legsBelow) << where;
    EXPECT_EQ(label().rasterPixelSize(), static_cast<int>(std::lround(px))) << where;
  }
}

TEST_F(TextTest, AChangingClockTextMakesNoTextureOnceItsDigitsAreDrawn) {
  ASSERT_TRUE(Load(30));
  if (!font(16)) GTEST_SKIP() << "no font on this machine";
  auto frame = OffscreenTarget::Create(1280, 720);
  ASSERT_TRUE(frame);
  label().text = "0123456789:";
  f.engine.render()->DrawInto(frame->target(), 1);
  DrawTarget& target = frame->target();
  GlyphAtlas* atlas = target.Glyphs(font(30), 30);
  ASSERT_NE(atlas, nullptr);
  const int rendered = atlas->glyphsRendered();
  EXPECT_EQ(rendered, 11);
  for (const char* t : {"00:00:00", "00:01:17", "12:59:99", "98:76:54"}) {
    label().text = t;
    f.engine.render()->DrawInto(target, 1);
    EXPECT_EQ(atlas->glyphsRendered(), rendered) << t;
  }
  EXPECT_EQ(target.textureCount(), 0u);  // no texture per text
  EXPECT_EQ(target.glyphAtlasCount(), 1u);
  EXPECT_EQ(atlas->pageCount(), 1u);
  // Something is drawn, in the label's colour.
  int lit = 0;
  for (int y = 300; y < 420; ++y)
    for (int x = 440; x < 840; ++x) lit += frame->PixelAt(x, y).r > 0.5f;
  EXPECT_GT(lit, 100);
}

TEST_F(TextTest, LayoutBreaksAtSpacesAndLinesUpEachLine) {
  ASSERT_TRUE(Load(30));
  TTF_Font* f20 = font(20);
  if (!f20) GTEST_SKIP() << "no font on this machine";
  TextLayout one, wrapped, right;
  one.Build(f20, "one two three", 0, TextLayout::Align::Left);
  EXPECT_EQ(one.lineCount(), 1);
  // A width that holds "one two" but not "one two three".
  TextLayout part;
  part.Build(f20, "one two", 0, TextLayout::Align::Left);
  wrapped.Build(f20, "one two three", part.width() + 2, TextLayout::Align::Left);
  EXPECT_EQ(wrapped.lineCount(), 2);
  EXPECT_LE(wrapped.width(), part.width() + 2);
  EXPECT_EQ(wrapped.glyphs().back().y, wrapped.glyphs().front().y + wrapped.height() - TTF_FontHeight(f20));
  // A word longer than the width keeps its line; '\n' always breaks.
  TextLayout longWord;
  longWord.Build(f20, "unbreakable", 5, TextLayout::Align::Left);
  EXPECT_EQ(longWord.lineCount(), 1);
  right.Build(f20, "a\nlonger line", 0, TextLayout::Align::Right);
  ASSERT_EQ(right.lineCount(), 2);
  EXPECT_GT(right.glyphs().front().x, 0);  // the short line moved right
  EXPECT_EQ(right.glyphs()[1].x, 0);       // the long one starts at the block's edge

  struct Utf8Case {
    std::string in;
    std::u32string out;
  };
  const Utf8Case utf8[] = {{"Ab", U"Ab"},
                           {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
                           {"\xE2\x86\x92", U"\u2192"},
                           {"\xF0\x9F\x8E\xB1", U"\U0001F3B1"},
                           {"a\xC3", U"a\uFFFD"},                     // cut short
                           {"\xFFx", U"\uFFFDx"},                     // not a lead byte
                           {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}};  // a surrogate
  for (const auto& c : utf8) {
    std::vector<char32_t> out;
    TextLayout::Decode(c.in, out);
    EXPECT_EQ(std::u32string(out.begin(), out.end()), c.out) << c.in;
  }
}

}  // namespace
}  // namespace engine
