/*
 * Builds small scenes in a headless engine, draws them into off-screen frames or a PNG, and
 * compares pixels with the colours the geometry predicts. The fixture's helpers create cameras and
 * sprites, and a world point is turned into a frame pixel with the camera's own projection, so
 * checks can be written in world units. Most scenes use a camera of size 5, which shows 10 world
 * units from top to bottom. Frames are redrawn after a change, so a check depends on the last draw
 * before it. The font cache and the windowed mode are tested apart from the fixture, and tests
 * that need a font or a video driver skip when there is none.
 */
#include "engine/render/render_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/screen_rect_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/window.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Saturated primaries differ by a full 1.0 in two channels, so a pixel of the wrong object cannot
// pass within the tolerances used here.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

// Compares alpha as well as colour. The default tolerance of 0.02 is about five steps of an 8-bit
// channel, enough for rounding but not for a visibly blended edge.
bool Near(Color a, Color b, float tol = 0.02f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

std::string Str(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// Pixel of a surface of any format.
Color ReadPixel(SDL_Surface* s, int x, int y) {
  // RGBA32 means the byte order R, G, B, A on any endianness, which is what lets the bytes be
  // indexed directly below. The conversion makes a new surface that this function has to free.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  // Rows are stepped by pitch, which is in bytes and may include padding, not by width times four.
  const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
  const Uint8* p = row + x * 4;
  Color c{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
  SDL_FreeSurface(rgba);
  return c;
}

// A headless engine with a content folder of its own and a render system serving it.
class RenderTest : public ::testing::Test {
 protected:
  // The process id and the test name keep tests that run in parallel out of each other's folders.
  // MakeConfig creates the folders while engine_ is being initialised, so they exist before the
  // engine starts.
  RenderTest()
      : dir_(fs::temp_directory_path() / ("gb_render_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        engine_(MakeConfig(dir_)) {}
  // Runs before the members are destroyed, so the folder goes while the engine still exists. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  ~RenderTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Static because it runs in the initialiser list, before the engine it configures has been
  // built.
  static EngineConfig MakeConfig(const fs::path& dir) {
    fs::create_directories(dir / "assets" / "images");
    EngineConfig c;
    c.headless = true;
    c.assetsRoot = dir / "assets";
    return c;
  }

  RenderSystem& rs() { return *engine_.render(); }

  // The size is half the height of the view in world units. The camera stands at z = -10, looking
  // towards the sprites at z = 0.
  Camera* AddCamera(const char* name, Vec2 at, float size, Color background) {
    GameObject* o = engine_.CreateObject(name);
    o->transform().SetPosition(Vec3{at, -10});
    Camera* c = o->AddComponent<Camera>();
    c->orthographicSize = size;
    c->backgroundColor = background;
    return c;
  }
  // Creation order matters to callers: sprites with equal sorting order and depth are drawn in the
  // order they were added.
  SpriteRenderer* AddSprite(const char* name, SpriteShape shape, Vec2 at, Vec2 size, Color color) {
    GameObject* o = engine_.CreateObject(name);
    o->transform().SetPosition(Vec3{at, 0});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->shape = shape;
    s->size = size;
    s->color = color;
    return s;
  }
  // The colour of the world point `w` in `frame` drawn through `cam`.
  static Color At(OffscreenTarget& frame, const Camera& cam, Vec2 w) {
    // Works on a copy, so the camera keeps its own target size. The copy takes the frame's size
    // because the camera may still hold that of the nominal target.
    OrthoProjection p = cam.projection();
    p.pixelWidth = frame.width();
    p.pixelHeight = frame.height();
    // Follows the same rule as the draw: an aspect set by hand stays, otherwise the frame's shape
    // decides. Without this, points off the vertical centre line would map to the wrong column.
    if (!cam.aspectSet()) p.aspect = OrthoProjection::AspectOf(frame.width(), frame.height());
    Vec2 s = p.WorldToScreen(w);
    return frame.PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  // Has to be declared before engine_, since members are initialised in declaration order and the
  // engine's config is made from this path.
  fs::path dir_;
  Engine engine_;
};

TEST_F(RenderTest, RedCircleOnBlueWrittenAsPngAndReadBack) {
  AddCamera("cam", {0, 0}, 5, kBlue);
  AddSprite("ball", SpriteShape::Circle, {0, 0}, {4, 4}, kRed);
  const std::string path = (dir_ / "circle.png").string();
  ASSERT_TRUE(rs().RenderToPng(path, 320, 180));

  // Reading the file back covers the encoding and the row order too, not just the drawing.
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 180);
  EXPECT_TRUE(Near(ReadPixel(png, 160, 90), kRed)) << Str(ReadPixel(png, 160, 90));
  EXPECT_TRUE(Near(ReadPixel(png, 1, 1), kBlue)) << Str(ReadPixel(png, 1, 1));
  EXPECT_TRUE(Near(ReadPixel(png, 318, 178), kBlue));
  // The circle's edge: 2 world units = 36 px from the centre at 18 px per unit.
  EXPECT_TRUE(Near(ReadPixel(png, 160 + 33, 90), kRed));
  // The probes at 33 and 39 px stand 3 px either side of the 36 px edge, so rounding or a softened
  // edge cannot decide the result.
  EXPECT_TRUE(Near(ReadPixel(png, 160 + 39, 90), kBlue));
  // 27 px across and 27 px up is 38.2 px from the centre: outside the circle but inside its
  // bounding square, so a box drawn in its place would fail here.
  EXPECT_TRUE(Near(ReadPixel(png, 160 + 27, 90 - 27), kBlue));  // outside on the diagonal
  SDL_FreeSurface(png);

  // Both failures are reported by the return value: a missing parent folder is not created, and a
  // frame of zero width is refused.
  EXPECT_FALSE(rs().RenderToPng((dir_ / "no_such_dir" / "x.png").string(), 32, 32));
  EXPECT_FALSE(rs().RenderToPng((dir_ / "empty.png").string(), 0, 10));
}

TEST_F(RenderTest, ShapesFollowPoseAndBlendTheirAlpha) {
  Camera* cam = AddCamera("cam", {0, 0}, 5, kBlue);
  // The size gives an outer radius of 1.5 and innerRadius is in the same units, so the band runs
  // from 1 to 1.5 and the probes at 1.25 hit its middle.
  SpriteRenderer* ring = AddSprite("ring", SpriteShape::Ring, {-4, 0}, {3, 3}, kRed);
  ring->innerRadius = 1;
  SpriteRenderer* bar = AddSprite("bar", SpriteShape::Box, {3, 0}, {4, 0.5f}, kGreen);
  // The 4 x 0.5 bar now spans x 2.75 to 3.25 and y -2 to 2. Unrotated it would have covered (4.6,
  // 0) and missed (3, 1.8).
  bar->transform().SetRotation(90);  // now upright
  AddSprite("glass", SpriteShape::Box, {0, 3}, {2, 2}, Color{1, 1, 1, 0.5f});
  SpriteRenderer* poly = AddSprite("poly", SpriteShape::Polygon, {0, -3}, {1, 1}, kRed);
  poly->points = {{-1, -1}, {1, -1}, {0, 1}};
  // The scale turns the base into x -2 to 2 at y = -4, with the tip at (0, -2). At y = -3.8 the
  // half width is 1.8, so x = 1.7 is inside; unscaled it would be 0.9.
  poly->transform().SetLocalScale({2, 1, 1});

  auto frame = OffscreenTarget::Create(400, 400);
  ASSERT_TRUE(frame);
  // The second argument is the blend between the previous and the current physics pose. 1 means
  // the current one, and nothing here has a pose provider anyway.
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *cam, {-4, 0}), kBlue)) << "the ring's hole";
  EXPECT_TRUE(Near(At(*frame, *cam, {-4 + 1.25f, 0}), kRed));
  EXPECT_TRUE(Near(At(*frame, *cam, {-4, -1.25f}), kRed));
  EXPECT_TRUE(Near(At(*frame, *cam, {3, 1.8f}), kGreen)) << "rotated bar reaches up";
  EXPECT_TRUE(Near(At(*frame, *cam, {4.6f, 0}), kBlue)) << "and no longer sideways";
  // Half-transparent white over blue gives 0.5 in red and green and 0.5 + 0.5 = 1 in blue, while
  // the frame's own alpha stays at 1.
  EXPECT_TRUE(Near(At(*frame, *cam, {0, 3}), Color{0.5f, 0.5f, 1, 1}, 0.03f))
      << Str(At(*frame, *cam, {0, 3}));
  EXPECT_TRUE(Near(At(*frame, *cam, {1.7f, -3.8f}), kRed)) << "polygon stretched by scale";
  EXPECT_TRUE(Near(At(*frame, *cam, {1.7f, -2.5f}), kBlue));

  // Off, then a transparent colour: nothing drawn either way.
  bar->SetEnabled(false);
  ring->color.a = 0;
  // The same frame is reused. The camera clears it to blue first, so what the earlier draw left
  // behind cannot satisfy or spoil the checks.
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *cam, {3, 1.8f}), kBlue));
  EXPECT_TRUE(Near(At(*frame, *cam, {-4 + 1.25f, 0}), kBlue));
  bar->SetEnabled(true);
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *cam, {3, 1.8f}), kGreen));
}

TEST_F(RenderTest, DrawOrderBySortingOrderThenDepthThenCreation) {
  struct SpriteCase {
    const char* name;
    int order;
    float z;
  };
  // The values set the keys against each other: "back" is nearest to the camera but has the lowest
  // order, "front" is farthest but has the highest, and a, b and c tie on both.
  const SpriteCase cases[] = {{"a", 0, 0},   {"b", 0, 0},      {"front", 2, 5},
                              {"far", 0, 3}, {"back", -1, -9}, {"c", 0, 0}};
  // Asks for the order afresh at each call, so changes made between calls show up.
  auto names = [&] {
    std::vector<std::string> out;
    for (Renderer* r : rs().DrawOrder()) out.push_back(r->gameObject().name());
    return out;
  };
  // Kept in the order of the cases, so index 0 is a, 1 b, 2 front, 3 far, 4 back and 5 c.
  std::vector<SpriteRenderer*> sprites;
  for (const SpriteCase& s : cases) {
    SpriteRenderer* sr = AddSprite(s.name, SpriteShape::Box, {0, 0}, {1, 1}, kRed);
    sr->sortingOrder = s.order;
    sr->transform().SetPosition(Vec3{0, 0, s.z});
    sprites.push_back(sr);
  }
  // Within order 0, "far" at z = 3 is drawn before the three at z = 0, because larger z is farther
  // from the camera. The tied ones follow in creation order.
  EXPECT_EQ(names(), (std::vector<std::string>{"back", "far", "a", "b", "c", "front"}));
  // Keys changed after registration are picked up on the next walk.
  sprites[0]->sortingOrder = 3;                         // a to the very front
  sprites[3]->transform().SetPosition(Vec3{0, 0, -1});  // far comes nearer than a, b, c
  EXPECT_EQ(names(), (std::vector<std::string>{"back", "b", "c", "far", "front", "a"}));
  // Leaving and coming back keeps the creation-order tie-break, not the re-enable order.
  sprites[1]->SetEnabled(false);
  // A disabled renderer leaves the count as well as the list: six less one.
  EXPECT_EQ(rs().rendererCount(), 5u);
  EXPECT_EQ(names(), (std::vector<std::string>{"back", "c", "far", "front", "a"}));
  sprites[1]->SetEnabled(true);
  EXPECT_EQ(names(), (std::vector<std::string>{"back", "b", "c", "far", "front", "a"}));
  // Inactive objects and destroyed ones leave the list.
  sprites[2]->gameObject().SetActive(false);
  engine_.Destroy(&sprites[4]->gameObject());
  // The list is read after a whole frame, so this does not pin whether a destroyed object leaves
  // at once or at the end of the frame.
  engine_.Frame(1 / 60.f);
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "far", "a"}));

  // Drawing follows the list: the later of two overlapping sprites wins.
  Camera* cam = AddCamera("cam", {0, 0}, 5, kBlue);
  SpriteRenderer* under = AddSprite("under", SpriteShape::Box, {0, 0}, {1, 1}, kGreen);
  SpriteRenderer* over = AddSprite("over", SpriteShape::Box, {0, 0}, {1, 1}, kRed);
  // Order 10 lifts both above the earlier sprites at the origin, of which "a" is red with order 3
  // and would otherwise cover the green one. Between the two, the later created wins.
  under->sortingOrder = over->sortingOrder = 10;
  auto frame = OffscreenTarget::Create(100, 100);
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *cam, {0, 0}), kRed));
  under->sortingOrder = 11;
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *cam, {0, 0}), kGreen));
}

// A camera counts only while it is enabled and its object is active. Among those, one tagged
// exactly "MainCamera" comes first, then the earliest created, and with none left the result is
// null.
TEST_F(RenderTest, MainCameraPrefersTheTagThenTheFirstEnabled) {
  Camera* first = AddCamera("first", {0, 0}, 5, kBlue);
  Camera* second = AddCamera("second", {1, 0}, 5, kBlue);
  EXPECT_EQ(Camera::main(), first);
  second->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), second);
  second->gameObject().SetTag("maincamera");  // tags compare exactly
  EXPECT_EQ(Camera::main(), first);
  second->gameObject().SetTag("MainCamera");
  // The tag alone is not enough: a disabled camera that carries it is passed over.
  second->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  first->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  second->SetEnabled(true);
  EXPECT_EQ(Camera::main(), second);
}

TEST_F(RenderTest, CameraAspectFollowsTheTargetUnlessSet) {
  Camera* cam = AddCamera("cam", {10, 2}, 5, kBlue);
  EXPECT_EQ(cam->pixelWidth(), 1280);  // the nominal headless size
  EXPECT_NEAR(cam->aspect(), 16.f / 9.f, 1e-5f);
  // Viewport (1, 1) is the top right corner. The half height is 5 and the half width 5 * 16/9 =
  // 8.89, which puts it at (18.89, 7) for a camera at (10, 2).
  Vec2 tr = cam->ViewportToWorldPoint(Vec2{1, 1});
  EXPECT_NEAR(tr.x, 10 + 5 * 16.f / 9.f, 1e-4f);
  EXPECT_NEAR(tr.y, 7, 1e-4f);
  Vec3 bl = cam->ViewportToWorldPoint(Vec3{0, 0, 10});
  EXPECT_NEAR(bl.y, -3, 1e-4f);
  EXPECT_NEAR(bl.z, 0, 1e-5f);  // 10 in front of a camera at z = -10
  // Screen y runs downwards and viewport y upwards, so pixel (320, 180) of a 1280 x 720 target
  // comes back as 0.25 across and 1 - 0.25 = 0.75 up.
  Vec2 back = cam->WorldToViewportPoint(cam->ScreenToWorldPoint({320, 180}));
  EXPECT_NEAR(back.x, 0.25f, 1e-4f);
  EXPECT_NEAR(back.y, 0.75f, 1e-4f);

  rs().SetTargetSize(1024, 768);
  EXPECT_NEAR(cam->aspect(), 4.f / 3.f, 1e-5f);
  cam->SetAspect(2);
  // An aspect of 2 makes the half width 10, so the right edge lies at 10 + 10 = 20.
  EXPECT_NEAR(cam->ViewportToWorldPoint(Vec2{1, 0.5f}).x, 20, 1e-4f);
  cam->SetAspect(-1);  // ignored
  EXPECT_NEAR(cam->aspect(), 2, 1e-6f);
  // Goes back to following the target as it is now, 1024 x 768, not the nominal size the camera
  // began with.
  cam->ResetAspect();
  EXPECT_NEAR(cam->aspect(), 4.f / 3.f, 1e-5f);

  // A screenshot of another shape fits the frame to it and leaves the camera as it was.
  AddSprite("dot", SpriteShape::Box, {14.8f, 2}, {0.2f, 0.2f}, kRed);
  auto frame = OffscreenTarget::Create(200, 200);  // square: half width 5, 20 px per unit
  rs().DrawInto(frame->target(), 1);
  // The dot is 4.8 units right of the camera, so it lands at 100 + 4.8 * 20 = 196. With a 4:3 half
  // width of 6.67 it would land at 172.
  EXPECT_TRUE(Near(frame->PixelAt(196, 100), kRed));
  EXPECT_TRUE(Near(frame->PixelAt(172, 100), kBlue)) << "where a 4:3 view would put it";
  EXPECT_NEAR(cam->aspect(), 4.f / 3.f, 1e-5f);
}

TEST_F(RenderTest, CamerasDrawByDepthWithTheirMaskAndClearFlags) {
  Camera* back = AddCamera("back", {0, 0}, 5, kBlue);
  Camera* front = AddCamera("front", {0, 0}, 5, kGreen);
  back->depth = 1;
  front->depth = 2;
  front->clearFlags = CameraClearFlags::Nothing;
  // The mask has one bit per layer, so this camera draws just the renderers on layer 3, and the
  // other camera's inverted mask draws everything else.
  front->cullingMask = 1u << 3;
  SpriteRenderer* onLayer3 = AddSprite("fg", SpriteShape::Box, {2, 0}, {1, 1}, kRed);
  onLayer3->layer = 3;
  back->cullingMask = ~(1u << 3);
  auto frame = OffscreenTarget::Create(100, 100);
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *back, {-2, 0}), kBlue)) << "front camera did not clear";
  EXPECT_TRUE(Near(At(*frame, *back, {2, 0}), kRed)) << "layer 3 drawn by the front camera";
  // The box is submitted once although two cameras draw, because the back camera's mask leaves it
  // out before it becomes a draw call.
  EXPECT_EQ(rs().lastDrawCalls(), 1);
  // Higher depth draws later. This camera clears to blue and cannot see layer 3, so the red box
  // vanishes.
  back->depth = 3;  // now the back camera clears over the front one's drawing
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *back, {2, 0}), kBlue));

  // No camera at all: black, logged once.
  LogCapture log;
  back->SetEnabled(false);
  front->SetEnabled(false);
  // Drawn twice so that a count of one shows the message is not repeated for each frame.
  rs().DrawInto(frame->target(), 1);
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(frame->PixelAt(50, 50), Color::Black()));
  EXPECT_EQ(log.CountPrefix("No enabled camera"), 1);
}

// Stands in for a physics body: draws the object where it says, not at its Transform.
class FakeBody : public RenderPoseProvider {
 public:
  // The poses before and after a step: alpha 0 gives previous, 1 gives current.
  Vec2 previous, current;
  float previousRot = 0, currentRot = 0;
  // When false the provider declines, and the renderer falls back to the object's Transform.
  bool available = true;
  // Returns false without touching pos or rot, so they hold a pose only after a true result.
  bool InterpolatedPose(float alpha, Vec2& pos, float& rot) const override {
    if (!available) return false;
    pos = Vec2::Lerp(previous, current, alpha);
    rot = Lerp(previousRot, currentRot, alpha);
    return true;
  }
};

TEST_F(RenderTest, BodiesAndTheirChildrenDrawAtTheInterpolatedPose) {
  Camera* cam = AddCamera("cam", {0, 0}, 5, kBlue);
  SpriteRenderer* body = AddSprite("body", SpriteShape::Box, {0, 0}, {1, 1}, kRed);
  GameObject* eye = engine_.CreateObject("eye");
  eye->transform().SetParent(&body->transform(), false);
  eye->transform().SetLocalPosition({1.5f, 0, 0});
  auto* eyeSprite = eye->AddComponent<SpriteRenderer>();
  eyeSprite->size = {0.5f, 0.5f};
  eyeSprite->color = kGreen;

  FakeBody fake;
  fake.previous = {-4, 0};
  fake.current = {0, 0};
  // Equal rotations keep the angle at 90 for any alpha, so only the position is being blended.
  fake.previousRot = 90;
  fake.currentRot = 90;
  // Registered by reference, so later changes to the fake show in the next draw. The Transform
  // stays at the origin throughout, which is why blue there proves that the body was drawn
  // elsewhere.
  rs().AddPoseProvider(body->gameObject(), fake);
  auto frame = OffscreenTarget::Create(200, 200);
  rs().DrawInto(frame->target(), 0.5f);
  EXPECT_TRUE(Near(At(*frame, *cam, {-2, 0}), kRed)) << "halfway between the steps";
  EXPECT_TRUE(Near(At(*frame, *cam, {0, 0}), kBlue));
  // The body is drawn at (-2, 0) turned by 90 degrees, which swings the child's local offset (1.5,
  // 0) to (0, 1.5).
  EXPECT_TRUE(Near(At(*frame, *cam, {-2, 1.5f}), kGreen)) << "child carried by the body's rotation";

  fake.available = false;  // the transform wins again
  rs().DrawInto(frame->target(), 0.5f);
  EXPECT_TRUE(Near(At(*frame, *cam, {0, 0}), kRed));
  EXPECT_TRUE(Near(At(*frame, *cam, {1.5f, 0}), kGreen));
  // Made available again before the removal, so the last check proves that removing the provider
  // works and does not pass merely because the provider declined.
  fake.available = true;
  rs().RemovePoseProvider(body->gameObject());
  rs().DrawInto(frame->target(), 0.5f);
  EXPECT_TRUE(Near(At(*frame, *cam, {0, 0}), kRed));
}

TEST_F(RenderTest, ImagesLoadOnceAndMissingOnesAreReportedOnce) {
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
  // Left half red, to see flips.
  SDL_Rect left{0, 0, 4, 8};
  SDL_FillRect(green, &left, SDL_MapRGBA(green->format, 255, 0, 0, 255));
  // Written under the content root before the first draw asks for it, since sprites name their
  // images relative to that folder.
  ASSERT_EQ(IMG_SavePNG(green, (dir_ / "assets" / "images" / "half.png").string().c_str()), 0);
  SDL_FreeSurface(green);

  Camera* cam = AddCamera("cam", {0, 0}, 5, kBlue);
  // White tint leaves the image's own colours unchanged. The 4 x 4 sprite splits at x = 0, red on
  // the left and green on the right.
  SpriteRenderer* pic = AddSprite("pic", SpriteShape::Box, {0, 0}, {4, 4}, Color::White());
  pic->image = "images/half.png";
  SpriteRenderer* missing = AddSprite("missing", SpriteShape::Box, {3, 3}, {1, 1}, kRed);
  missing->image = "images/nope.png";
  SpriteRenderer* escape = AddSprite("escape", SpriteShape::Box, {-3, -3}, {1, 1}, kRed);
  // Climbs out of the content root, so it is refused by its path and logged differently from a
  // file that is just absent.
  escape->image = "../../etc/passwd";

  LogCapture log;
  auto frame = OffscreenTarget::Create(200, 200);
  // Three draws ask for the same two failing images, yet each message may appear once.
  for (int i = 0; i < 3; ++i) rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *cam, {-1, 0}), kRed));
  EXPECT_TRUE(Near(At(*frame, *cam, {1, 0}), kGreen));
  EXPECT_TRUE(Near(At(*frame, *cam, {3, 3}), kBlue)) << "a missing image draws nothing";
  EXPECT_TRUE(Near(At(*frame, *cam, {-3, -3}), kBlue));
  EXPECT_EQ(log.CountPrefix("Image not found"), 1);
  EXPECT_EQ(log.CountPrefix("Image path refused"), 1);

  pic->flipX = true;
  pic->color = Color{1, 1, 1, 1};
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *cam, {-1, 0}), kGreen));
  EXPECT_TRUE(Near(At(*frame, *cam, {1, 0}), kRed));
  // The same pointer twice means the second request was answered from the cache.
  EXPECT_EQ(rs().images().Get("images/half.png"), rs().images().Get("images/half.png"));

  for (const char* bad : {"", "/etc/passwd", "a/../../b.png", "..", "c:\\x.png", "images\\half.png"})
    EXPECT_FALSE(ImageCache::IsSafeRelativePath(bad)) << bad;
  // "..y" is an ordinary folder name, so the check has to compare whole path parts with ".." and
  // not search for two dots.
  for (const char* good : {"a.png", "images/half.png", "x/..y/z.svg"})
    EXPECT_TRUE(ImageCache::IsSafeRelativePath(good)) << good;
}

TEST_F(RenderTest, TextIsDrawnAndItsRasterKeptWhileUnchanged) {
  if (!rs().fonts().Get(32)) GTEST_SKIP() << "no font on this machine";
  Camera* cam = AddCamera("cam", {0, 0}, 5, Color::Black());
  GameObject* o = engine_.CreateObject("label");
  auto* text = o->AddComponent<TextRenderer>();
  text->text = "HHHH";
  text->fontSize = 2;
  text->color = kRed;
  auto frame = OffscreenTarget::Create(400, 400);  // 40 px per unit: an 80 px font
  // Samples every second pixel both ways, a quarter of the frame, and counts those within 0.1 of
  // the wanted colour, which leaves out most blended glyph edges.
  auto countLit = [&](Color want) {
    int lit = 0;
    for (int y = 0; y < 400; y += 2)
      for (int x = 0; x < 400; x += 2)
        if (Near(frame->PixelAt(x, y), want, 0.1f)) ++lit;
    return lit;
  };
  rs().DrawInto(frame->target(), 1);
  EXPECT_EQ(text->rasterPixelSize(), 80);
  int red = countLit(kRed);
  EXPECT_GT(red, 200);
  Vec2 size = text->localSize();
  EXPECT_GT(size.x, 4);  // four wide glyphs of about 0.75 em
  EXPECT_LT(size.x, 8);
  // Centred on the object: lit just inside both ends of the block (past the H's side
  // bearing of 0.1 em, 0.2 units here), dark just outside.
  EXPECT_TRUE(Near(At(*frame, *cam, {-size.x / 2 - 0.1f, 0}), Color::Black()));
  EXPECT_TRUE(Near(At(*frame, *cam, {size.x / 2 + 0.1f, 0}), Color::Black()));
  EXPECT_TRUE(Near(At(*frame, *cam, {-size.x / 2 + 0.3f, 0}), kRed, 0.1f)) << size.x;
  EXPECT_TRUE(Near(At(*frame, *cam, {size.x / 2 - 0.3f, 0}), kRed, 0.1f)) << size.x;

  // Colour and position changes reuse the raster; new text or a zoom redo it.
  text->color = kGreen;
  // One unit up is 40 px, an even number, so the sampling grid meets the moved glyphs at the same
  // pixels and the counts stay comparable.
  o->transform().SetPosition(Vec2{0, 1});
  rs().DrawInto(frame->target(), 1);
  // Still one build after two draws, so colour is applied when the raster is drawn and not baked
  // into it.
  EXPECT_EQ(text->rasterBuilds(), 1);
  EXPECT_EQ(countLit(kRed), 0);
  EXPECT_NEAR(countLit(kGreen), red, red * 0.05);
  text->text = "HHHHHHHH";
  rs().DrawInto(frame->target(), 1);
  EXPECT_EQ(text->rasterBuilds(), 2);
  // Twice the letters is about twice the width; 1.8 leaves room for spacing at the ends.
  EXPECT_GT(text->localSize().x, size.x * 1.8f);
  cam->orthographicSize = 10;
  rs().DrawInto(frame->target(), 1);
  EXPECT_EQ(text->rasterBuilds(), 3);
  // The view is now 20 units high over 400 px, or 20 px per unit, so a font of 2 units needs 40
  // px.
  EXPECT_EQ(text->rasterPixelSize(), 40);

  text->alignment = TextAlignment::Left;  // the block starts at the object
  rs().DrawInto(frame->target(), 1);
  // Makes sure there is text in the frame, since a blank one would also have nothing left of the
  // origin.
  EXPECT_EQ(countLit(kGreen) > 0, true);
  int leftOfOrigin = 0;
  // The object's x is column 200. Stopping at 195 leaves a few pixels for glyph edges that
  // overhang the start.
  for (int y = 0; y < 400; y += 2)
    for (int x = 0; x < 195; x += 2)
      if (Near(frame->PixelAt(x, y), kGreen, 0.1f)) ++leftOfOrigin;
  EXPECT_EQ(leftOfOrigin, 0);
}

TEST_F(RenderTest, AnOutlineRingsTheGlyphsAndFadesWithTheText) {
  if (!rs().fonts().Get(32)) GTEST_SKIP() << "no font on this machine";
  AddCamera("cam", {0, 0}, 5, Color::Black());
  auto* text = engine_.CreateObject("label")->AddComponent<TextRenderer>();
  text->text = "HHHH";
  text->fontSize = 2;  // an 80 px font: a ring of 6 px
  text->color = kRed;
  auto frame = OffscreenTarget::Create(400, 400);
  // Looks at every pixel, unlike a sampled count, because a ring 6 px wide is thin enough for
  // sampling to distort.
  auto count = [&](Color want, float tolerance) {
    int n = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x)
        if (Near(frame->PixelAt(x, y), want, tolerance)) ++n;
    return n;
  };
  rs().DrawInto(frame->target(), 1);
  const int red = count(kRed, 0.1f);
  EXPECT_EQ(count(kBlue, 0.1f), 0);  // no ring by default

  text->outlineColor = kBlue;
  rs().DrawInto(frame->target(), 1);
  // The glyphs stay whole on top of their ring, which runs round every stroke.
  EXPECT_NEAR(count(kRed, 0.1f), red, red * 0.05);
  const int ring = count(kBlue, 0.1f);
  EXPECT_GT(ring, red / 4);
  // Every ring pixel lies within the ring's width of a glyph pixel.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      if (!Near(frame->PixelAt(x, y), kBlue, 0.1f)) continue;
      bool nearGlyph = false;
      // Searches 7 px each way, the ring's 6 plus one for rounding, and stops at the first glyph
      // pixel. The clamp keeps the search inside the frame.
      for (int dy = -7; dy <= 7 && !nearGlyph; ++dy)
        for (int dx = -7; dx <= 7 && !nearGlyph; ++dx)
          nearGlyph =
              Near(frame->PixelAt(std::clamp(x + dx, 0, 399), std::clamp(y + dy, 0, 399)), kRed, 0.1f);
      ASSERT_TRUE(nearGlyph) << x << ", " << y;
    }

  // At half the text's alpha the ring is still there, and nowhere stronger than half.
  text->color.a = 0.5f;
  rs().DrawInto(frame->target(), 1);
  int faded = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      const Color c = frame->PixelAt(x, y);
      if (c.r > 0.05f) continue;  // the glyphs
      // Over black, a ring at half alpha gives 0.5 blue. Overlapping layers blended one by one
      // would build up, two of them already to 0.75, so this shows the ring fades as one piece.
      EXPECT_LE(c.b, 0.55f) << x << ", " << y;
      if (c.b > 0.05f) ++faded;
    }
  // The wide margin is needed because this count takes anything above 0.05, soft edges included,
  // while the earlier one took only nearly full blue.
  EXPECT_NEAR(faded, ring, ring * 0.25);
}

TEST(FontCacheTest, SearchesInOrderAndReportsAMissingFontOnce) {
  std::vector<std::string> defaults = FontCache::DefaultCandidates("/game/assets", "/my/font.ttf");
  // An assert and not an expect, because the lines below index into the list.
  ASSERT_GE(defaults.size(), 3u);
  // The explicitly requested font comes first, then the default, and the one under the assets
  // folder is the last resort.
  EXPECT_EQ(defaults.front(), "/my/font.ttf");
  EXPECT_EQ(defaults[1], FontCache::kDefaultFont);
  EXPECT_EQ(defaults.back(), "/game/assets/fonts/DejaVuSans.ttf");

  LogCapture log;
  FontCache none(std::vector<std::string>{"/nonexistent/a.ttf", "/nonexistent/b.ttf"});
  EXPECT_EQ(none.Get(20), nullptr);
  // A second size fails the same way but must not log again, so the message belongs to the cache
  // and not to the size.
  EXPECT_EQ(none.Get(30), nullptr);
  EXPECT_EQ(log.CountPrefix("No font found"), 1);

  // A missing first choice falls through to the next file that opens.
  FontCache fallback(std::vector<std::string>{"/nonexistent/a.ttf", FontCache::kDefaultFont});
  if (!fallback.Get(20)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  EXPECT_EQ(fallback.path(), FontCache::kDefaultFont);
  // Fonts are cached by pixel size: the same size gives the same object, another size its own.
  EXPECT_EQ(fallback.Get(20), fallback.Get(20));
  EXPECT_NE(fallback.Get(20), fallback.Get(21));
}

TEST_F(RenderTest, BeamAndScreenRect) {
  Camera* cam = AddCamera("cam", {0, 0}, 5, kBlue);
  GameObject* laser = engine_.CreateObject("laser");
  auto* beam = laser->AddComponent<LineRenderer>();
  beam->SetPositions({-4, 2}, {4, 2});
  beam->width = 0.2f;
  beam->glowWidth = 0.5f;
  beam->color = kRed;
  beam->glowColor = Color{1, 0, 0, 1};
  auto frame = OffscreenTarget::Create(200, 200);
  rs().DrawInto(frame->target(), 1);
  EXPECT_TRUE(Near(At(*frame, *cam, {0, 2}), kRed));
  // The core ends at y = 2.1 and the glow at 2.6, so 2.3 is two fifths into the fade and shows
  // both red and blue.
  Color glow = At(*frame, *cam, {0, 2.3f});
  EXPECT_GT(glow.r, 0.2f);
  EXPECT_GT(glow.b, 0.2f) << "the glow fades into the background";
  EXPECT_TRUE(Near(At(*frame, *cam, {0, 3}), kBlue));

  GameObject* fade = engine_.CreateObject("fade");
  auto* rect = fade->AddComponent<ScreenRectRenderer>();
  rect->sortingOrder = 1000;
  rect->color = Color{0, 0, 0, 1};
  rs().DrawInto(frame->target(), 1);
  // World y = 2 is row 60 here, so this pixel was on the beam: the rectangle covers it through its
  // higher order. The next check looks near a corner of the frame.
  EXPECT_TRUE(Near(frame->PixelAt(100, 60), Color::Black()));
  EXPECT_TRUE(Near(frame->PixelAt(3, 197), Color::Black()));
}

TEST(WindowTest, OpensOnTheDummyDriverAndDrawsAFrame) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // never a real window, even on a desktop
  EngineConfig config;
  config.headless = false;
  config.windowWidth = 320;
  config.windowHeight = 200;
  config.windowTitle = "render test";
  Engine engine(config);
  RenderSystem& rs = *engine.render();
  // Without a usable video driver the system ends up in another mode, and the window checks below
  // would have nothing to look at.
  if (rs.mode() != RenderMode::Window) GTEST_SKIP() << "no video driver here";
  ASSERT_NE(rs.window(), nullptr);
  EXPECT_EQ(rs.window()->title(), "render test");
  // Compared with the window's pixel size and not with 320, because the two can differ on a scaled
  // display.
  EXPECT_EQ(rs.targetWidth(), rs.window()->pixelWidth());
  EXPECT_GT(rs.window()->pixelWidth(), 0);
  EXPECT_GE(rs.window()->pixelsPerPoint(), 1.0f);
  GameObject* o = engine.CreateObject("cam");
  Camera* cam = o->AddComponent<Camera>();
  EXPECT_NEAR(cam->aspect(), OrthoProjection::AspectOf(rs.targetWidth(), rs.targetHeight()), 1e-5f);
  engine.Frame(1 / 60.f);  // the engine draws and presents
  EXPECT_FALSE(rs.fullscreen());
  rs.SetFullscreen(true);
  engine.Frame(1 / 60.f);
  rs.SetFullscreen(false);
  // Only the return to windowed mode is checked; whether the driver really went fullscreen in
  // between is left open.
  EXPECT_FALSE(rs.fullscreen());
  // Saving the frame reports failure in window mode.
  EXPECT_FALSE(rs.SaveFrame("/tmp/never-written.png"));
}

}  // namespace
}  // namespace engine
