/*
 * Keeps unowned lists of the enabled cameras and renderers and draws them into a window, an
 * in-memory frame or a one-off screenshot. Draw picks the target by mode and DrawInto does the
 * work: it refreshes the sort order, runs the cameras by depth, then draws the overlays once on
 * top. Components hold a back pointer to the system, which registering sets and unregistering
 * clears. Draw targets created here are listed in liveTargets_ while they exist, so that
 * ForgetTextures can reach them.
 */
#include "engine/render/render_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_target.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine {
namespace {

// A NaN would break the ordering std::sort needs, and since it never equals itself it would also
// force a new sort on every refresh.
float SortZ(const Renderer& r) {
  float z = r.transform().worldZ();
  return std::isnan(z) ? 0.0f : z;
}

}  // namespace

RenderConfig RenderConfig::FromEngine(const EngineConfig& e) {
  RenderConfig c;
  // A run that is not headless gets a window even when offscreenRender is set.
  c.mode = !e.headless ? RenderMode::Window : (e.offscreenRender ? RenderMode::Offscreen : RenderMode::None);
  c.width = e.windowWidth;
  c.height = e.windowHeight;
  c.title = e.windowTitle;
  c.fullscreen = e.fullscreen;
  c.assetsRoot = e.assetsRoot;
  return c;
}

RenderSystem::RenderSystem(const RenderConfig& config)
    : config_(config),
      images_(config.assetsRoot, textureVersions_),
      fonts_(config.assetsRoot, config.fontPath),
      patterns_(textureVersions_) {
  Init(config);
}

RenderSystem::RenderSystem(Engine& engine) : RenderSystem(RenderConfig::FromEngine(engine.config())) {}

// Sizes of zero or less fall back to 1280x720. If the window or frame cannot be created, mode_
// drops to None, so the other modes can rely on their target being there.
void RenderSystem::Init(const RenderConfig& config) {
  mode_ = config.mode;
  targetWidth_ = config.width > 0 ? config.width : 1280;
  targetHeight_ = config.height > 0 ? config.height : 720;
  if (mode_ == RenderMode::Window) {
    WindowOptions o;
    o.title = config.title;
    o.width = targetWidth_;
    o.height = targetHeight_;
    o.fullscreen = config.fullscreen;
    o.vsync = config.vsync;
    window_ = Window::Create(o);
    if (!window_) {
      Log::Error("No window; drawing is off");
      mode_ = RenderMode::None;
    } else {
      windowTarget_ =
          std::make_unique<DrawTarget>(window_->renderer(), window_->pixelWidth(), window_->pixelHeight());
      liveTargets_.push_back(windowTarget_.get());
      // The size asked for is in screen points; this replaces it with real pixels, so 1280x720
      // points at two pixels per point becomes 2560x1440.
      OnWindowResized();
    }
  } else if (mode_ == RenderMode::Offscreen) {
    offscreen_ = OffscreenTarget::Create(targetWidth_, targetHeight_);
    if (!offscreen_) {
      mode_ = RenderMode::None;
    } else {
      liveTargets_.push_back(&offscreen_->target());
    }
  }
}

RenderSystem::~RenderSystem() {
  // Components may outlive the system. With the pointer left set, their next Register elsewhere
  // would call Unregister on a destroyed object.
  for (Renderer* r : renderers_)
    if (r) r->system_ = nullptr;
  for (Camera* c : cameras_) c->system_ = nullptr;
  liveTargets_.clear();
  offscreen_.reset();
  windowTarget_.reset();  // textures before their renderer
  window_.reset();
}

RenderSystem* RenderSystem::Of(const Engine& engine) {
  return engine.render();
}

// ---- frame size ---------------------------------------------------------------------

void RenderSystem::ApplyTargetSize(int width, int height) {
  // An empty size is ignored, so the cameras keep their last usable fit.
  if (width <= 0 || height <= 0) return;
  targetWidth_ = width;
  targetHeight_ = height;
  for (Camera* c : cameras_) c->SetPixelSize(width, height);
}

void RenderSystem::SetTargetSize(int width, int height) {
  if (window_) return;
  if (offscreen_ && (width != offscreen_->width() || height != offscreen_->height())) {
    // The new frame is made before the old one is given up, so a failure leaves both the frame and
    // the nominal size as they were.
    auto resized = OffscreenTarget::Create(width, height);
    if (!resized) return;
    // Must come before the move, which destroys the old target and makes offscreen_->target() name
    // the new one.
    std::erase(liveTargets_, &offscreen_->target());
    offscreen_ = std::move(resized);
    liveTargets_.push_back(&offscreen_->target());
  }
  ApplyTargetSize(width, height);
}

void RenderSystem::OnWindowResized() {
  if (!window_) return;
  int w = window_->pixelWidth(), h = window_->pixelHeight();
  windowTarget_->SetSize(w, h);
  if (w != targetWidth_ || h != targetHeight_) ApplyTargetSize(w, h);
}

bool RenderSystem::SetFullscreen(bool fullscreen) {
  if (!window_) return false;
  bool ok = window_->SetFullscreen(fullscreen);
  // Runs whether or not the switch worked, so the size always follows what the window really has.
  OnWindowResized();
  return ok;
}

bool RenderSystem::fullscreen() const {
  return window_ && window_->fullscreen();
}

// ---- cameras ------------------------------------------------------------------------

void RenderSystem::RegisterCamera(Camera& camera) {
  if (camera.system_ == this) return;
  if (camera.system_) camera.system_->UnregisterCamera(camera);
  // Inserting by serial puts a re-enabled camera back in its place: 5 goes between 3 and 7, not at
  // the end.
  auto at = std::lower_bound(cameras_.begin(), cameras_.end(), &camera, [](const Camera* a, const Camera* b) {
    return a->creationSerial() < b->creationSerial();
  });
  cameras_.insert(at, &camera);
  camera.system_ = this;
  camera.SetPixelSize(targetWidth_, targetHeight_);
}

void RenderSystem::UnregisterCamera(Camera& camera) {
  if (camera.system_ != this) return;
  std::erase(cameras_, &camera);
  camera.system_ = nullptr;
}

Camera* RenderSystem::MainCamera() const {
  // The first tagged camera in creation order wins; without one, the second pass takes the oldest
  // camera that is not destroyed.
  for (Camera* c : cameras_)
    if (!c->destroyed() && c->gameObject().CompareTag(Camera::kMainCameraTag)) return c;
  for (Camera* c : cameras_)
    if (!c->destroyed()) return c;
  return nullptr;
}

// ---- renderers ----------------------------------------------------------------------

void RenderSystem::Register(Renderer& r) {
  if (r.system_ == this) return;
  if (r.system_) r.system_->Unregister(r);
  r.system_ = this;
  // Remembers the slot so that Unregister can clear it without a search.
  r.listIndex_ = renderers_.size();
  r.sortedOrder_ = r.sortingOrder;
  r.sortedZ_ = SortZ(r);
  renderers_.push_back(&r);
  ++liveRenderers_;
  orderDirty_ = true;
  // Membership of the overlay list is settled here and lasts until Unregister.
  if (r.overlay()) {
    overlays_.push_back(&r);
    overlaysDirty_ = true;
  }
}

void RenderSystem::Unregister(Renderer& r) {
  if (r.system_ != this) return;
  if (r.listIndex_ < renderers_.size() && renderers_[r.listIndex_] == &r) {
    // The slot is emptied, not erased, so the indices held by other renderers stay right;
    // RefreshOrder removes the gaps later.
    renderers_[r.listIndex_] = nullptr;
  } else {
    std::replace(renderers_.begin(), renderers_.end(), &r, static_cast<Renderer*>(nullptr));
  }
  r.system_ = nullptr;
  --liveRenderers_;
  orderDirty_ = true;
  // This list has no empty slots, so OverlayOrder can follow its pointers unchecked.
  if (auto it = std::find(overlays_.begin(), overlays_.end(), &r); it != overlays_.end()) {
    overlays_.erase(it);
    overlaysDirty_ = true;
  }
}

namespace {
// Draw order: sorting order, then farther first, then the order of drawing's serials.
bool DrawsBefore(int orderA, float zA, const Renderer& a, int orderB, float zB, const Renderer& b) {
  if (orderA != orderB) return orderA < orderB;
  // At equal sorting order, z 10 is drawn before z 2, which then covers it.
  if (zA != zB) return zA > zB;
  return a.drawSerial() < b.drawSerial();
}
}  // namespace

// Compares each renderer's present keys with those it was last sorted by, and sorts only if one
// differs or the list changed. Unregister sets orderDirty_, so after this call no null slots
// remain and callers may follow every pointer.
void RenderSystem::RefreshOrder() {
  bool dirty = orderDirty_;
  for (Renderer* r : renderers_) {
    if (!r) continue;
    float z = SortZ(*r);
    if (r->sortingOrder != r->sortedOrder_ || z != r->sortedZ_) {
      r->sortedOrder_ = r->sortingOrder;
      r->sortedZ_ = z;
      dirty = true;
    }
  }
  if (!dirty) return;
  // Needed before the sort, whose comparison follows both pointers.
  std::erase(renderers_, nullptr);
  std::sort(renderers_.begin(), renderers_.end(), [](const Renderer* a, const Renderer* b) {
    return DrawsBefore(a->sortedOrder_, a->sortedZ_, *a, b->sortedOrder_, b->sortedZ_, *b);
  });
  for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->listIndex_ = i;
  orderDirty_ = false;
}

// The reference is to the live list: a later Register appends to it and Unregister leaves nulls in
// it.
const std::vector<Renderer*>& RenderSystem::DrawOrder() {
  RefreshOrder();
  return renderers_;
}

const std::vector<Renderer*>& RenderSystem::OverlayOrder() {
  // A size mismatch counts as dirty, which also keeps the loop below from reading past the end of
  // overlayKeys_.
  bool dirty = overlaysDirty_ || overlayKeys_.size() != overlays_.size();
  for (size_t i = 0; i < overlays_.size() && !dirty; ++i)
    dirty = overlays_[i]->sortingOrder != overlayKeys_[i].order || SortZ(*overlays_[i]) != overlayKeys_[i].z;
  if (!dirty) return overlays_;
  // Reads each key once and sorts it together with its renderer, so that overlays_ and
  // overlayKeys_ can be written back in step.
  std::vector<std::pair<OverlayKey, Renderer*>> keyed;
  keyed.reserve(overlays_.size());
  for (Renderer* r : overlays_) keyed.push_back({{r->sortingOrder, SortZ(*r)}, r});
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return DrawsBefore(a.first.order, a.first.z, *a.second, b.first.order, b.first.z, *b.second);
  });
  overlayKeys_.clear();
  for (size_t i = 0; i < keyed.size(); ++i) {
    overlays_[i] = keyed[i].second;
    overlayKeys_.push_back(keyed[i].first);
  }
  overlaysDirty_ = false;
  return overlays_;
}

// ---- pose providers -----------------------------------------------------------------

void RenderSystem::AddPoseProvider(const GameObject& object, const RenderPoseProvider& provider) {
  // A second provider for the same object replaces the first.
  poseProviders_[&object] = &provider;
}

void RenderSystem::RemovePoseProvider(const GameObject& object) {
  poseProviders_.erase(&object);
}

const RenderPoseProvider* RenderSystem::PoseProviderFor(const GameObject& object) const {
  auto it = poseProviders_.find(&object);
  return it == poseProviders_.end() ? nullptr : it->second;
}

void RenderSystem::SetDrawDeform(const GameObject& object, const Affine2& deform, Vec2 pivotOffset) {
  deforms_[&object] = DrawDeform{deform, pivotOffset};
}

void RenderSystem::ClearDrawDeform(const GameObject& object) {
  deforms_.erase(&object);
}

// The pointer leads into the map: it holds until the object's deform is cleared, and a new
// SetDrawDeform changes what it shows.
const RenderSystem::DrawDeform* RenderSystem::DrawDeformFor(const GameObject& object) const {
  auto it = deforms_.find(&object);
  return it == deforms_.end() ? nullptr : &it->second;
}

void RenderSystem::SetSurfaceTheme(const SurfaceTheme& theme) {
  theme_ = theme;
  ++themeVersion_;
}

void RenderSystem::SetAccessibility(const Accessibility& a) {
  // Compared before the assignment below overwrites the old value. The other options leave the
  // version alone, so changing them does not make renderers rebuild meshes.
  if (a.hazardPatterns != accessibility_.hazardPatterns) ++themeVersion_;
  accessibility_ = a;
}

void RenderSystem::ForgetTextures(const void* owner) {
  for (DrawTarget* t : liveTargets_) t->Forget(owner);
}

// ---- drawing ------------------------------------------------------------------------

void RenderSystem::DrawInto(DrawTarget& target, float alpha) {
  lastDrawCalls_ = 0;
  RefreshOrder();
  // Sorted in a scratch copy, because cameras_ must stay in creation order for RegisterCamera and
  // MainCamera.
  drawCameras_.assign(cameras_.begin(), cameras_.end());
  std::sort(drawCameras_.begin(), drawCameras_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->creationSerial() < b->creationSerial();
  });
  alpha = Clamp01(alpha);
  // Gives the overlays a view of the right size even when no camera draws.
  OrthoProjection lastView;
  lastView.pixelWidth = target.width();
  lastView.pixelHeight = target.height();
  lastView.aspect = OrthoProjection::AspectOf(target.width(), target.height());
  if (drawCameras_.empty()) {
    if (!warnedNoCamera_) Log::Warning("No enabled camera; the frame is black");
    warnedNoCamera_ = true;
    target.Clear(Color::Black());
  }
  for (Camera* cam : drawCameras_) {
    if (cam->destroyed()) continue;
    OrthoProjection view = cam->projection();
    // Only this copy of the projection is fitted to the target, so a screenshot of another size
    // leaves the camera itself untouched. An aspect set on the camera is kept.
    view.pixelWidth = target.width();
    view.pixelHeight = target.height();
    if (!cam->aspectSet()) view.aspect = OrthoProjection::AspectOf(target.width(), target.height());
    if (cam->clearFlags == CameraClearFlags::SolidColor) target.Clear(cam->backgroundColor);
    lastView = view;
    RenderContext ctx{*this, target, view, view.WorldToScreenMatrix(), alpha, clock_};
    for (Renderer* r : renderers_) {
      if (r->destroyed() || r->gameObject().destroyed() || r->overlay()) continue;
      // The range check comes first because shifting by 32 or more, or by a negative amount, is
      // undefined. Layer 3 tests mask bit 8.
      if (r->layer < 0 || r->layer > 31 || !(cam->cullingMask & (1u << r->layer))) continue;
      r->Draw(ctx);
      // Counted per camera, so a renderer drawn through two cameras adds 2.
      ++lastDrawCalls_;
    }
  }
  // Overlays once, over everything the cameras drew.
  RenderContext overlayCtx{*this, target, lastView, lastView.WorldToScreenMatrix(), alpha, clock_};
  // Overlays use the view of the last camera drawn, the one with the greatest depth, and ignore
  // layers and culling masks.
  for (Renderer* r : renderers_) {
    if (r->destroyed() || r->gameObject().destroyed() || !r->overlay()) continue;
    r->Draw(overlayCtx);
    ++lastDrawCalls_;
  }
}

void RenderSystem::Draw(float alpha) {
  switch (mode_) {
    case RenderMode::None:
      return;
    case RenderMode::Window: {
      const Uint64 start = SDL_GetPerformanceCounter();
      OnWindowResized();
      DrawInto(*windowTarget_, alpha);
      if (overlay_) overlay_(window_->renderer());
      // Taken after the overlay callback, so its cost counts as drawing, while any wait for vsync
      // falls under presenting.
      const Uint64 drawn = SDL_GetPerformanceCounter();
      window_->Present();
      // Milliseconds per counter tick: at 10,000,000 ticks a second, 25,000 ticks make 2.5 ms.
      const double perMs = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
      lastDrawMs_ = static_cast<double>(drawn - start) * perMs;
      lastPresentMs_ = static_cast<double>(SDL_GetPerformanceCounter() - drawn) * perMs;
      return;
    }
    case RenderMode::Offscreen:
      DrawInto(offscreen_->target(), alpha);
      return;
  }
}

FileResult RenderSystem::SaveFrame(const std::string& path) {
  // Init leaves the mode at Offscreen only when the frame exists, so offscreen_ is not null past
  // this check.
  if (mode_ != RenderMode::Offscreen)
    return FileResult::Failure("cannot write " + path + ": no off-screen frame is drawn");
  FileResult r = offscreen_->SavePng(path);
  if (!r) Log::Error("Cannot write screenshot: " + r.error);
  return r;
}

FileResult RenderSystem::RenderToPng(const std::string& path, int width, int height, float alpha) {
  auto frame = OffscreenTarget::Create(width, height);
  if (!frame) {
    FileResult r = FileResult::Failure("cannot draw " + path + ": no off-screen frame of " +
                                       std::to_string(width) + "x" + std::to_string(height));
    Log::Error("Cannot write screenshot: " + r.error);
    return r;
  }
  // Listed while drawing, so that a renderer calling ForgetTextures from its Draw reaches this
  // frame too.
  liveTargets_.push_back(&frame->target());
  DrawInto(frame->target(), alpha);
  FileResult r = frame->SavePng(path);
  // Removed on success and failure alike, before `frame` is destroyed and the pointer would
  // dangle.
  std::erase(liveTargets_, &frame->target());
  if (!r) Log::Error("Cannot write screenshot: " + r.error);
  return r;
}

}  // namespace engine
