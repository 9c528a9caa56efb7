// Drawing: owns the window (or an off-screen frame), the image and font caches, and the
// lists of enabled cameras and renderers, and draws a frame through every camera.
//
// Modes:
//   Window     opens a Window; Draw draws into it and presents.
//   Offscreen  no window; Draw draws into an in-memory frame (SDL software renderer), so
//              a headless run can still look at what it drew (SaveFrame).
//   None       no drawing at all; Draw returns at once. Cameras still fit their aspect to
//              the nominal target size, so game logic reads the same view as with a window.
// RenderToPng works in every mode. Components register themselves (OnEnable) and leave
// (OnDisable); the engine owns one RenderSystem and calls Draw once a frame. Nothing here
// may be called from a Renderer's Draw except the caches and ForgetTextures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/render/affine2.h"
#include "engine/render/font_cache.h"
#include "engine/render/image_cache.h"
#include "engine/render/pattern_textures.h"
#include "engine/render/render_pose_provider.h"
#include "engine/render/surface_theme.h"

struct SDL_Renderer;

namespace engine {

class Engine;
struct EngineConfig;
class GameObject;
class Camera;
class Renderer;
class Window;
class DrawTarget;
class OffscreenTarget;

enum class RenderMode { None = 0, Window = 1, Offscreen = 2 };

struct RenderConfig {
  RenderMode mode = RenderMode::None;
  // Window size in screen points, or the frame size of the other modes (pixels).
  int width = 1280;
  int height = 720;
  std::string title = "gravball";
  bool fullscreen = false;
  bool vsync = true;
  std::filesystem::path assetsRoot;  // images are looked up under it; empty: no images
  std::string fontPath;              // tried before the default font when not empty

  // Window unless headless; Offscreen when headless with off-screen drawing asked for.
  static RenderConfig FromEngine(const EngineConfig& config);
};

class RenderSystem {
 public:
  explicit RenderSystem(const RenderConfig& config);
  // The engine's own: settings from the engine's config (RenderConfig::FromEngine).
  explicit RenderSystem(Engine& engine);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The render system serving `engine`'s components (engine.render()); may be null.
  static RenderSystem* Of(const Engine& engine);

  RenderMode mode() const { return mode_; }
  Window* window() const { return window_.get(); }

  // Draws one frame through every enabled camera; `alpha` (0..1) is the interpolation
  // factor between the last two physics steps. Window mode presents it.
  void Draw(float alpha);
  // Window mode: called with the window's renderer after the cameras have drawn a frame
  // and before it is presented, to draw what is not part of the world (a tool's panels).
  // Empty: none. It may not change the cameras or the renderers.
  void SetOverlay(std::function<void(SDL_Renderer*)> overlay) { overlay_ = std::move(overlay); }
  // Draws a frame of width x height pixels off screen, whatever the mode, and writes it as
  // a PNG file (OffscreenTarget::SavePng: a temporary file, flushed and renamed). Cameras
  // fit their aspect to that size for the frame and go back after. A failure says why,
  // naming the file, and is logged as an error too.
  FileResult RenderToPng(const std::string& path, int width, int height, float alpha = 1.0f);
  // Offscreen mode: writes the frame the last Draw made. A failure in other modes.
  FileResult SaveFrame(const std::string& path);
  // Draws a frame into any target (tests, tools).
  void DrawInto(DrawTarget& target, float alpha);

  // The frame size cameras fit their aspect to (window pixels, or the configured size).
  int targetWidth() const { return targetWidth_; }
  int targetHeight() const { return targetHeight_; }
  // Changes the nominal size (None and Offscreen modes; a window follows its own size).
  void SetTargetSize(int width, int height);
  // Re-reads the window's pixel size; Draw does this too, so calling it on SDL's window
  // size-changed event only makes the new aspect visible to game code a frame earlier.
  void OnWindowResized();
  bool SetFullscreen(bool fullscreen);
  bool fullscreen() const;

  // Cameras.
  Camera* MainCamera() const;
  // Enabled cameras in creation order.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  void RegisterCamera(Camera& camera);
  void UnregisterCamera(Camera& camera);

  // A debugging switch: UI canvases lay out on every pass, not only after a change (tests
  // compare the two).
  bool layoutUiEveryPass = false;

  // Renderers.
  void Register(Renderer& renderer);
  void Unregister(Renderer& renderer);
  // Enabled renderers in draw order (re-sorted first if a key changed).
  const std::vector<Renderer*>& DrawOrder();
  // Enabled overlays alone (canvases, screen rects), in the same order: kept apart, so
  // that per-frame callers (the UI's layout and input) check only the overlays' keys.
  const std::vector<Renderer*>& OverlayOrder();
  size_t rendererCount() const { return liveRenderers_; }
  // Renderers drawn by the last frame, over all cameras (culled ones not counted).
  int lastDrawCalls() const { return lastDrawCalls_; }
  // Wall-clock milliseconds the last window frame spent drawing and presenting, for
  // start-up reports; 0 in the other modes.
  double lastDrawMs() const { return lastDrawMs_; }
  double lastPresentMs() const { return lastPresentMs_; }

  // Interpolated poses (see RenderPoseProvider). One provider per object; the provider
  // must outlive its registration.
  void AddPoseProvider(const GameObject& object, const RenderPoseProvider& provider);
  void RemovePoseProvider(const GameObject& object);
  const RenderPoseProvider* PoseProviderFor(const GameObject& object) const;
  bool hasPoseProviders() const { return !poseProviders_.empty(); }

  // A drawn-only deformation of an object and everything below it in the tree (a squash
  // on landing): `deform` maps world points about the pivot, which sits `pivotOffset`
  // (world units) from the object's drawn position. Transforms, colliders and the world
  // hash are untouched. Clear it before the object goes away.
  struct DrawDeform {
    Affine2 deform;
    Vec2 pivotOffset;
  };
  void SetDrawDeform(const GameObject& object, const Affine2& deform, Vec2 pivotOffset);
  void ClearDrawDeform(const GameObject& object);
  const DrawDeform* DrawDeformFor(const GameObject& object) const;
  bool hasDrawDeforms() const { return !deforms_.empty(); }

  // How surfaces are drawn (see SurfaceTheme); the version changes with every set, so
  // renderers that baked theme colours into meshes know to redo them.
  const SurfaceTheme& surfaceTheme() const { return theme_; }
  void SetSurfaceTheme(const SurfaceTheme& theme);
  uint64_t surfaceThemeVersion() const { return themeVersion_; }
  const PatternTextures& patterns() const { return patterns_; }

  // What the player asked of the picture (the game's assist options):
  //   reduceMotion    no idle motion (SpriteRenderer.motion) and still hazards: their
  //                   stripes do not crawl and their glow does not pulse;
  //   noFlashing      lasers shine steadily instead of flickering;
  //   hazardPatterns  hazards carry bold black stripes and a dark outline, and laser
  //                   beams a dashed dark core, so that they read without their red;
  //   textScale       canvas texts (and world texts that follow it) drawn this much larger.
  // Setting a changed hazardPatterns redoes the surfaces' meshes (as a theme change does).
  struct Accessibility {
    bool reduceMotion = false;
    bool noFlashing = false;
    bool hazardPatterns = false;
    float textScale = 1;
    bool operator==(const Accessibility&) const = default;
  };
  void SetAccessibility(const Accessibility& a);
  const Accessibility& accessibility() const { return accessibility_; }

  // The clock idle motion is drawn by (seconds; the engine sets its unscaled time each
  // frame, so motion goes on in a pause and is the same for the same frame times).
  void SetClock(double seconds) { clock_ = seconds; }
  double clock() const { return clock_; }

  ImageCache& images() { return images_; }
  FontCache& fonts() { return fonts_; }
  // Drops the textures `owner` made in every live target (renderers call it when their
  // picture changes or they leave).
  void ForgetTextures(const void* owner);

 private:
  void Init(const RenderConfig& config);
  void RefreshOrder();
  void ApplyTargetSize(int width, int height);

  RenderMode mode_ = RenderMode::None;
  RenderConfig config_;
  TextureVersions textureVersions_;  // before the image cache and patterns that use it
  ImageCache images_;
  FontCache fonts_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<DrawTarget> windowTarget_;
  std::unique_ptr<OffscreenTarget> offscreen_;
  std::vector<DrawTarget*> liveTargets_;  // window, offscreen frame, screenshot in progress
  SurfaceTheme theme_;
  uint64_t themeVersion_ = 1;
  Accessibility accessibility_;
  PatternTextures patterns_;
  double clock_ = 0;
  int targetWidth_ = 1280;
  int targetHeight_ = 720;

  std::vector<Camera*> cameras_;      // creation order
  std::vector<Camera*> drawCameras_;  // depth order, scratch
  std::vector<Renderer*> renderers_;  // draw order; null slots until the next refresh
  size_t liveRenderers_ = 0;
  bool orderDirty_ = false;
  struct OverlayKey {
    int order;
    float z;
  };
  std::vector<Renderer*> overlays_;      // draw order as of the keys beside them
  std::vector<OverlayKey> overlayKeys_;  // one per overlay
  bool overlaysDirty_ = false;
  int lastDrawCalls_ = 0;
  double lastDrawMs_ = 0, lastPresentMs_ = 0;
  bool warnedNoCamera_ = false;
  // Looked up by object only, never walked.
  std::unordered_map<const GameObject*, const RenderPoseProvider*> poseProviders_;
  std::unordered_map<const GameObject*, DrawDeform> deforms_;  // looked up only, never walked
  std::function<void(SDL_Renderer*)> overlay_;
};

}  // namespace engine
