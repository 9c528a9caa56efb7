// Characters the game's font lacks: drawn from an installed face that fontconfig finds,
// on the font's baseline, and left out (the rest of the text drawn) when no face has
// them. The fallback faces come from a fontconfig set-up written here that names one
// folder: one holding DejaVu Sans Mono, whose monospace letters (U+1D670...) DejaVu Sans
// lacks, or an empty one.
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/draw_target.h"
#include "engine/render/font_cache.h"
#include "engine/render/font_fallback.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/text_layout.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr char32_t kMonoA = 0x1D670;  // MATHEMATICAL MONOSPACE CAPITAL A
const std::string kMonoAUtf8 = "\xF0\x9D\x99\xB0";

class FontFallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FontFallback::Supported()) GTEST_SKIP() << "built without fontconfig";
    if (!fs::exists(kSans) || !fs::exists(kMono)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    std::string pattern = (fs::temp_directory_path() / "gravball-fonts-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "mono");
    fs::create_directories(root_ / "empty");
    fs::create_symlink(kMono, root_ / "mono" / "DejaVuSansMono.ttf");
    for (const char* name : {"mono", "empty"}) {
      std::ofstream(root_ / (std::string(name) + ".conf"))
          << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>"
          << (root_ / name).string() << "</dir><cachedir>" << (root_ / "cache").string()
          << "</cachedir></fontconfig>\n";
    }
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  std::unique_ptr<FontFallback> Fallback(const std::string& conf) {
    return std::make_unique<FontFallback>((root_ / (conf + ".conf")).string());
  }

  fs::path root_;
};

// White text: over a transparent frame or a camera's dark background alike.
bool Lit(OffscreenTarget& frame, int x, int y) {
  const Color c = frame.PixelAt(x, y);
  return std::min({c.r, c.g, c.b}) > 0.5f;
}

// The lit box of the frame between x0 and x1; false when nothing there is lit.
struct Box {
  int x0, y0, x1, y1;
};
bool LitBox(OffscreenTarget& frame, int x0, int x1, Box& box) {
  box = {x1, frame.height(), x0 - 1, -1};
  for (int y = 0; y < frame.height(); ++y)
    for (int x = x0; x <= x1; ++x)
      if (Lit(frame, x, y)) {
        box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
      }
  return box.x1 >= box.x0;
}

int Runs(OffscreenTarget& frame, int y, int x0, int x1) {
  int runs = 0;
  bool in = false;
  for (int x = x0; x <= x1; ++x) {
    const bool lit = Lit(frame, x, y);
    runs += lit && !in;
    in = lit;
  }
  return runs;
}

TEST_F(FontFallbackTest, ACharacterTheFontLacksIsDrawnFromAnInstalledFaceOnTheBaseline) {
  FontCache cache(std::vector<std::string>{kSans});
  cache.UseFallback(Fallback("mono"));
  constexpr int kPx = 48;
  TTF_Font* font = cache.Get(kPx);
  ASSERT_NE(font, nullptr);
  ASSERT_FALSE(TTF_GlyphIsProvided32(font, kMonoA)) << "DejaVu Sans has gained the letter: pick another";
  EXPECT_EQ(cache.FallbackFor(font, U'x'), nullptr) << "the font's own letters need no fallback";
  TTF_Font* face = cache.FallbackFor(font, kMonoA);
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(TTF_GlyphIsProvided32(face, kMonoA));

  TextLayout layout;
  layout.Build(font, "x" + kMonoAUtf8 + "x", 0, TextLayout::Align::Left, &cache);
  ASSERT_EQ(layout.glyphs().size(), 3u);
  int minx, maxx, miny, maxy, advance = 0;
  ASSERT_EQ(TTF_GlyphMetrics32(face, kMonoA, &minx, &maxx, &miny, &maxy, &advance), 0);
  EXPECT_EQ(layout.glyphs()[2].x - layout.glyphs()[1].x, advance) << "the fallback face's advance";

  auto frame = OffscreenTarget::Create(400, 120);
  ASSERT_TRUE(frame);
  GlyphAtlas* atlas = frame->target().Glyphs(font, kPx, &cache);
  ASSERT_NE(atlas, nullptr);
  frame->target().DrawGlyphs(*atlas, layout, Affine2::Translation({20, 20}), Color{1, 1, 1, 1});
  EXPECT_EQ(atlas->glyphsRendered(), 2);
  EXPECT_EQ(atlas->fallbackGlyphsRendered(), 1);

  const int letterLeft = 20 + layout.glyphs()[1].x, letterRight = 20 + layout.glyphs()[2].x - 1;
  Box x, a;
  ASSERT_TRUE(LitBox(*frame, 20, letterLeft - 1, x));
  ASSERT_TRUE(LitBox(*frame, letterLeft, letterRight, a)) << "nothing drawn for the letter";
  // An A, not the missing-glyph box: two legs apart on its bottom row, one apex on top.
  EXPECT_EQ(Runs(*frame, a.y1, a.x0, a.x1), 2);
  EXPECT_EQ(Runs(*frame, a.y0, a.x0, a.x1), 1);
  // On the font's baseline (an x stands on it too), and a capital: taller than the x.
  EXPECT_NEAR(a.y1, x.y1, 1);
  EXPECT_LT(a.y0, x.y0 - kPx / 8);
}

// A face of other metrics than the font's (here the system's face for a CJK character,
// where one is installed) is moved onto the font's baseline and keeps its own advance.
TEST_F(FontFallbackTest, AFaceOfOtherMetricsSitsOnTheFontsBaselineAndKeepsItsAdvance) {
  FontCache cache(std::vector<std::string>{kSans});
  constexpr int kPx = 48;
  constexpr char32_t kMiddle = 0x4E2D;  // the CJK ideograph "middle"
  TTF_Font* font = cache.Get(kPx);
  ASSERT_NE(font, nullptr);
  TTF_Font* face = cache.FallbackFor(font, kMiddle);
  if (!face) GTEST_SKIP() << "no installed font has U+4E2D";
  if (TTF_FontAscent(face) == TTF_FontAscent(font)) GTEST_SKIP() << "its face has the font's ascent";
  TextLayout layout;
  layout.Build(font, "\xE4\xB8\xAD:", 0, TextLayout::Align::Left, &cache);
  ASSERT_EQ(layout.glyphs().size(), 2u);
  auto frame = OffscreenTarget::Create(200, 120);
  ASSERT_TRUE(frame);
  GlyphAtlas* atlas = frame->target().Glyphs(font, kPx, &cache);
  ASSERT_NE(atlas, nullptr);
  frame->target().DrawGlyphs(*atlas, layout, Affine2::Translation({20, 20}), Color{1, 1, 1, 1});
  Box box;
  int minx, maxx, miny, maxy, advance;
  ASSERT_EQ(TTF_GlyphMetrics32(face, kMiddle, &minx, &maxx, &miny, &maxy, &advance), 0);
  EXPECT_EQ(layout.glyphs()[1].x, advance) << "the colon follows the ideograph's own advance";
  ASSERT_TRUE(LitBox(*frame, 0, 20 + layout.glyphs()[1].x - 1, box));
  // The baseline lies the font's ascent below the line's top; the glyph's box reaches
  // `maxy` above it and `miny` below (negative) or above it.
  const int baseline = 20 + TTF_FontAscent(font);
  EXPECT_NEAR(box.y0, baseline - maxy, 1);
  EXPECT_NEAR(box.y1 + 1, baseline - miny, 1);
}

TEST_F(FontFallbackTest, WithNoFaceForACharacterItIsLeftOutAndTheRestIsDrawn) {
  struct Case {
    const char* conf;
    bool warns;  // fontconfig could not start
  };
  for (const Case& c : {Case{"empty", false}, Case{"missing", true}}) {
    LogCapture log;
    FontCache cache(std::vector<std::string>{kSans});
    cache.UseFallback(Fallback(c.conf));
    TTF_Font* font = cache.Get(32);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.FallbackFor(font, kMonoA), nullptr) << c.conf;
    TextLayout layout;
    layout.Build(font, "x" + kMonoAUtf8 + "x", 0, TextLayout::Align::Left, &cache);
    ASSERT_EQ(layout.glyphs().size(), 3u);
    auto frame = OffscreenTarget::Create(300, 80);
    ASSERT_TRUE(frame);
    GlyphAtlas* atlas = frame->target().Glyphs(font, 32, &cache);
    ASSERT_NE(atlas, nullptr);
    frame->target().DrawGlyphs(*atlas, layout, Affine2::Translation({10, 10}), Color{1, 1, 1, 1});
    EXPECT_EQ(atlas->fallbackGlyphsRendered(), 0) << c.conf;
    Box box;
    const int letterLeft = 10 + layout.glyphs()[1].x, letterRight = 10 + layout.glyphs()[2].x - 1;
    EXPECT_TRUE(LitBox(*frame, 10, letterLeft - 1, box)) << c.conf << ": the first x";
    EXPECT_FALSE(LitBox(*frame, letterLeft, letterRight, box)) << c.conf << ": no box for the letter";
    EXPECT_TRUE(LitBox(*frame, letterRight + 1, 299, box)) << c.conf << ": the last x";
    EXPECT_EQ(log.CountPrefix("Cannot start fontconfig"), c.warns ? 1 : 0) << c.conf;
  }
}

// The scene's texts, on screen and in the world, ask the render system's font cache.
TEST_F(FontFallbackTest, SceneTextsUseTheRenderSystemsFallbackFaces) {
  gbtest::SceneFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
    {"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 2}]},
    {"name": "World", "components": [{"type": "TextRenderer", "text": ")" +
                                                      kMonoAUtf8 +
                                                      R"(", "fontSize": 1}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [-400, 0],
        "sizeDelta": [300, 200]}, {"type": "Text", "text": ")" +
                                                      kMonoAUtf8 + R"(", "fontSize": 60}]}]}])")));
  FontCache& fonts = f.engine.render()->fonts();
  if (!fonts.Get(16) || fonts.path() != kSans) GTEST_SKIP() << "the game's font is not DejaVu Sans here";
  fonts.UseFallback(Fallback("mono"));
  f.Step(1);
  auto frame = OffscreenTarget::Create(1280, 720);
  ASSERT_TRUE(frame);
  f.engine.render()->DrawInto(frame->target(), 1);
  Box world, label;
  // The world text at the centre, the label 400 canvas units to its left.
  ASSERT_TRUE(LitBox(*frame, 560, 720, world)) << "the world text";
  ASSERT_TRUE(LitBox(*frame, 140, 340, label)) << "the canvas text";
  EXPECT_EQ(Runs(*frame, world.y1, world.x0, world.x1), 2);
  EXPECT_EQ(Runs(*frame, label.y1, label.x0, label.x1), 2);
}

}  // namespace
}  // namespace engine
