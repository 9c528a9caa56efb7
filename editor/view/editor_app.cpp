#include "editor/view/editor_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/field_catalog.h"
#include "editor/hot_reload.h"
#include "editor/scene_document.h"
#include "editor/view/imgui_sdl_renderer.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/platform/input_file.h"
#include "engine/render/camera.h"
#include "engine/render/draw_target.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/window.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_plan.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"

namespace editor {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr double kAutosaveSeconds = 60;
const float kSnaps[] = {0.25f, 0.5f, 1.0f};

struct Box {
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
  bool empty() const { return min.x > max.x; }
  void Add(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  float area() const { return (max.x - min.x) * (max.y - min.y); }
};

// The world box of what an object (and, with `deep`, everything below it) draws or
// collides with.
void AddBounds(const engine::GameObject& o, Box& box, bool deep = true) {
  const engine::Transform& t = o.transform();
  auto addRect = [&](Vec2 half, Vec2 offset) {
    for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
      box.Add(t.TransformPoint({offset.x + c.x * half.x, offset.y + c.y * half.y}));
  };
  for (auto* s : o.GetComponents<engine::SpriteRenderer>()) addRect({s->size.x / 2, s->size.y / 2}, {0, 0});
  for (auto* b : o.GetComponents<engine::BoxCollider2D>())
    addRect({b->size().x / 2, b->size().y / 2}, {0, 0});
  for (auto* c : o.GetComponents<engine::CircleCollider2D>()) addRect({c->radius(), c->radius()}, {0, 0});
  // A text's block, about: glyphs some 0.55 em wide, lines 1.2 em apart.
  for (auto* text : o.GetComponents<engine::TextRenderer>()) {
    if (text->text.empty()) continue;
    size_t lines = 1, longest = 0, run = 0;
    for (char ch : text->text) {
      if (ch == '\n') {
        ++lines;
        run = 0;
      } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {  // one a UTF-8 character
        longest = std::max(longest, ++run);
      }
    }
    const Vec2 half{0.55f * text->fontSize * static_cast<float>(longest) / 2,
                    1.2f * text->fontSize * static_cast<float>(lines) / 2};
    const float shift = text->alignment == engine::TextAlignment::Left    ? half.x
                        : text->alignment == engine::TextAlignment::Right ? -half.x
                                                                          : 0;
    addRect(half, {shift, 0});
  }
  if (deep)
    for (const engine::Transform* child : t.children()) AddBounds(child->gameObject(), box);
}

std::string PathKey(const ObjectPath& p) {
  std::string s;
  for (int i : p) s += std::to_string(i) + ".";
  return s;
}

// "#rrggbbaa" from 0..1 channels.
std::string HexColor(const float c[4]) {
  char buf[16];
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
  return buf;
}

bool ReadColor(const json& v, float out[4]) {
  out[0] = out[1] = out[2] = out[3] = 1;
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    for (size_t i = 0; i + 1 < s.size() / 2 + 1 && 1 + 2 * i + 1 < s.size(); ++i)
      out[i] = static_cast<float>(std::strtol(s.substr(1 + 2 * i, 2).c_str(), nullptr, 16)) / 255.0f;
    return true;
  }
  if (v.is_array() && v.size() >= 3) {
    for (size_t i = 0; i < v.size() && i < 4; ++i) out[i] = v[i].is_number() ? v[i].get<float>() : 1;
    return true;
  }
  return false;
}

// One component as the inspector shows it: where its values are written, its type, and
// the values a file gives it (own entry or override) and those it has from its template.
struct ShownComponent {
  const engine::ComponentType* type = nullptr;
  FieldPlace place;
  json own = json::object();        // the file's values for it
  json inherited = json::object();  // the template's values, for instances
  std::string label;
};

class EditorApp {
 public:
  EditorApp(engine::Engine& e, const EditorOptions& o) : e_(e), options_(o), watcher_(o.assets) {}
  bool playing() const { return playing_; }

  bool Start() {
    files_ = engine::SceneFilesOf(e_);
    if (!files_) return false;
    ReadIndex();
    SceneDocument doc;
    std::string error;
    if (!OpenDocument(options_.scene, doc, error)) {
      // A file that does not parse: say why and open nothing (the file is left alone).
      std::fprintf(stderr, "gravball: %s\n", error.c_str());
      return false;
    }
    doc_ = std::move(doc);
    templates_ = files_->TemplateNames();
    Rebuild();
    MakeThumbnails();
    Rebuild();
    return true;
  }

  // Opens scene `name` into `doc`: its file when it has one (on the build list or not
  // yet), else a new level of that name. False with `error` when the file cannot be read
  // or does not parse, or the name is not a plain one.
  bool OpenDocument(const std::string& name, SceneDocument& doc, std::string& error) {
    if (!engine::IsPlainContentName(name)) {
      error = "\"" + name + "\" is not a plain scene name";
      return false;
    }
    const fs::path path = options_.assets / "scenes" / (name + ".json");
    std::error_code ec;
    if (fs::exists(path, ec)) {
      std::string text;
      if (engine::ReadInputFile(path.string(), text, error) != engine::InputFileStatus::Ok ||
          !doc.OpenText(name, path, text, error))
        return false;
      status_ = OnBuildList(name) ? "" : name + " is not on the build list yet";
      return true;
    }
    // A name of the build list without a file yet (the next segment of a level just
    // added to the list) starts as a new level too.
    doc.NewLevel(name, path);
    status_ = OnBuildList(name) ? "New level " + name + " (on the build list, not saved yet)"
                                : "New level " + name + ": not on the build list yet";
    return true;
  }

  // Whether scenes/index.json names the scene (the scene the editor has open is on the
  // engine's list in any case, to be built and played).
  bool OnBuildList(const std::string& name) const {
    return std::find(indexList_.begin(), indexList_.end(), name) != indexList_.end();
  }
  void ReadIndex() { indexList_ = ScenesOfBuildListFile(options_.assets / "scenes" / "index.json"); }

  ~EditorApp() {
    for (auto& [name, texture] : thumbnails_) SDL_DestroyTexture(texture);
  }

  // A small picture of each template for the palette, drawn by the game's renderer: a
  // copy of it, far from the level, seen by the level's camera. The game's own pieces
  // that set up a run (the ball, the HUD, the game manager, effects) are left out.
  void MakeThumbnails() {
    engine::Camera* camera = Camera();
    SDL_Renderer* window = e_.render() && e_.render()->window() ? e_.render()->window()->renderer() : nullptr;
    auto target = engine::OffscreenTarget::Create(kThumbW, kThumbH);
    if (!camera || !window || !target) return;
    // Only the copy is to be seen: the level goes dark, but for the camera's own rig.
    const engine::Transform* rig = &camera->transform();
    while (rig->parent()) rig = rig->parent();
    for (const auto& o : e_.objects())
      if (!o->transform().parent() && &o->transform() != rig && o->activeSelf()) o->SetActive(false);
    static const char* const kSkip[] = {"ball",         "card", "hud",        "debugGameManager", "spawnIn",
                                        "collectBurst", "dust", "background", "uiPrompt"};
    const Vec2 far{10000, 10000};
    for (const std::string& name : templates_) {
      bool skip = false;
      for (const char* prefix : kSkip) skip = skip || name.rfind(prefix, 0) == 0;
      if (skip) continue;
      engine::GameObject* copy =
          engine::Instantiate(e_, engine::TemplateRef{name}, engine::Vec3{far.x, far.y, 0});
      if (!copy) continue;
      Box box;
      AddBounds(*copy, box);
      if (box.empty()) box.Add(far);
      const float aspect = static_cast<float>(kThumbW) / kThumbH;
      camera->transform().SetPosition(
          engine::Vec3{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, -10});
      camera->orthographicSize =
          std::max({0.6f, (box.max.y - box.min.y) / 2 * 1.2f, (box.max.x - box.min.x) / 2 / aspect * 1.2f});
      e_.render()->DrawInto(target->target(), 1.0f);
      SDL_RenderFlush(target->target().renderer());
      if (SDL_Texture* t = SDL_CreateTextureFromSurface(window, target->surface())) thumbnails_[name] = t;
      copy->SetActive(false);
      e_.Destroy(copy);
    }
  }

  bool failed() const { return failed_; }

  // Reads the script of options_.script; false (after saying why) when it cannot.
  bool LoadScript() {
    if (options_.script.empty()) return true;
    std::string text, error;
    if (engine::ReadInputFile(options_.script.string(), text, error) != engine::InputFileStatus::Ok) {
      std::fprintf(stderr, "gravball: %s\n", error.c_str());
      return false;
    }
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
      while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
      if (!line.empty()) script_.push_back(line);
    }
    scripted_ = true;
    return true;
  }

  // One pass of the window loop; false once the editor is to close.
  bool Tick() {
    if (scripted_ && !RunScript()) return false;
    if (++ticks_ % 30 == 0) WatchFiles();
    // A play-test asked for during the last edit frame starts before this one: starting
    // it clears the level that the edit frame draws and picks from.
    if (playAsked_ && !playing_) StartPlay();
    playAsked_ = false;
    if (playing_) return PlayTick();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      ImGui_ImplSDL2_ProcessEvent(&ev);
      if (ev.type == SDL_QUIT) Leave(std::nullopt);
      HandleEvent(ev);
    }
    if (quit_) return false;
    ImGui_ImplSDL2_NewFrame();
    // The pointer as SDL's events left it: the backend asks the desktop for it while a
    // button is held, which a display without a window manager does not answer well.
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    ImGui::GetIO().MousePos = {static_cast<float>(mx), static_cast<float>(my)};
    ImGui::NewFrame();
    Panels();
    CanvasInput();
    DrawOverlayShapes();
    ImGui::Render();
    PlaceCamera();
    e_.render()->Draw(1.0f);
    if (doc_.dirty() && SDL_GetTicks64() / 1000.0 - lastAutosave_ > kAutosaveSeconds) Autosave();
    return true;
  }

 private:
  void Say(const std::string& what) {
    std::printf("editor: %s\n", what.c_str());
    std::fflush(stdout);
  }
  void Fail(const std::string& what) {
    Say("error: " + what);
    failed_ = true;
  }

  // Runs the next command of the script; false when the script has asked to quit.
  bool RunScript() {
    if (waitFrames_ > 0) {
      --waitFrames_;
      return true;
    }
    if (nextLine_ >= script_.size()) return true;
    const std::string line = script_[nextLine_++];
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    std::string rest;
    std::getline(in >> std::ws, rest);
    std::istringstream args(rest);
    if (cmd == "place") {
      std::string t;
      float x = 0, y = 0;
      if (!(args >> t >> x >> y)) return Fail("place needs TEMPLATE X Y"), true;
      Place(t, {x, y});
      Say("placed " + doc_.NamePath(selected_));
    } else if (cmd == "select") {
      Select({});
      for (const ObjectPath& p : doc_.AllObjects())
        if (doc_.NamePath(p) == rest) Select(p);
      if (selected_.empty()) return Fail("no object " + rest), true;
      Say("selected " + rest);
    } else if (cmd == "move" || cmd == "rotate") {
      float x = 0, y = 0;
      if (!doc_.Exists(selected_) || !(args >> x) || (cmd == "move" && !(args >> y)))
        return Fail(cmd + " needs a selection and numbers"), true;
      if (cmd == "move")
        doc_.SetPosition(selected_, {x, y});
      else
        doc_.SetRotation(selected_, x);
      Changed();
      Say(cmd + "d " + doc_.NamePath(selected_));
    } else if (cmd == "duplicate" || cmd == "delete") {
      if (!doc_.Exists(selected_)) return Fail(cmd + " needs a selection"), true;
      if (cmd == "duplicate")
        DuplicateSelection({1, 0});
      else
        DeleteSelection();
      Say(cmd + " done");
    } else if (cmd == "undo" || cmd == "redo") {
      if (!(cmd == "undo" ? doc_.Undo() : doc_.Redo())) return Fail("nothing to " + cmd), true;
      Changed();
      Say(cmd + " done");
    } else if (cmd == "save") {
      Save();
      Say(status_);
      if (doc_.dirty()) failed_ = true;
    } else if (cmd == "play") {
      StartPlay();
      if (!playing_) return Fail(status_), true;
      Say("playing " + doc_.name());
    } else if (cmd == "wait") {
      if (!(args >> waitFrames_)) return Fail("wait needs FRAMES"), true;
    } else if (cmd == "back") {
      if (!playing_) return Fail("not playing"), true;
      StopPlay();
      Say("back in the editor");
    } else if (cmd == "check") {
      for (const std::string& p : problems_) Say("problem: " + p);
      Say(std::to_string(problems_.size()) + " problem(s)");
    } else if (cmd == "click" || cmd == "drag") {
      // The left button pressed at a point of the level, held there for a frame, (for a
      // drag) moved to another, and let go, as the mouse would give it.
      Vec2 from, to;
      if (!(args >> from.x >> from.y)) return Fail(cmd + " needs X Y"), true;
      to = from;
      if (cmd == "drag" && !(args >> to.x >> to.y)) return Fail("drag needs X0 Y0 X1 Y1"), true;
      const ImVec2 a = WorldToScreen(from), b = WorldToScreen(to);
      StartGesture({a.x, a.y}, from);
      if (mode_ != Mode::idle) ContinueGesture({a.x, a.y}, from);
      if (mode_ != Mode::idle) ContinueGesture({b.x, b.y}, to);
      if (mode_ != Mode::idle) EndGestureAt(to);
      Say(std::string(cmd == "click" ? "clicked " : "dragged ") +
          (selected_.empty() ? "nothing" : doc_.NamePath(selected_)));
    } else if (cmd == "press") {
      // A key as the keyboard gives it, through the window's own event handling.
      const SDL_Keycode key = SDL_GetKeyFromName(rest.c_str());
      if (key == SDLK_UNKNOWN) return Fail("press needs a key name"), true;
      SDL_Event ev{};
      ev.type = SDL_KEYDOWN;
      ev.key.state = SDL_PRESSED;
      ev.key.keysym.sym = key;
      ev.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      SDL_PushEvent(&ev);
      ev.type = SDL_KEYUP;
      ev.key.state = SDL_RELEASED;
      SDL_PushEvent(&ev);
      Say("pressed " + rest);
    } else if (cmd == "open") {
      if (doc_.dirty()) return Fail("open: the scene has unsaved changes"), true;
      Leave(rest);
      if (doc_.name() != rest) return Fail(status_), true;
      Say("opened " + rest);
    } else if (cmd == "list") {
      AddToList();
      if (!OnBuildList(doc_.name())) return Fail(status_), true;
      Say(status_);
    } else if (cmd == "screenshot") {
      shotFile_ = rest;
    } else if (cmd == "quit") {
      Say("quit");
      return false;
    } else {
      Fail("unknown command: " + line);
    }
    return true;
  }

 public:
  // Called by the overlay after the panels are drawn: writes the frame asked for.
  void AfterDrawing(SDL_Renderer* r) {
    if (shotFile_.empty() || playing_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
        IMG_SavePNG(shot, shotFile_.c_str()) == 0)
      Say("wrote " + shotFile_);
    else
      Fail("cannot write " + shotFile_ + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    shotFile_.clear();
  }

 private:
  // Files changed on disk (by another editor, a script, version control): templates are
  // read again; the level's own file is opened again unless it has unsaved changes here.
  // A play-test starts again with what changed once the check passes; otherwise it plays
  // on and the problems are shown.
  void WatchFiles() {
    bool reload = false;
    for (const std::string& f : watcher_.Changed()) {
      if (f == "scenes/index.json") {
        // The build list changed (by hand, or a merge): scene fields and the chooser
        // offer what it now names.
        ReadIndex();
        SyncBuildList();
        reload = reload || !playing_;  // the check again; a play-test plays on
      } else if (f.rfind("templates/", 0) == 0) {
        files_->ForgetTemplates();
        templates_ = files_->TemplateNames();
        reload = true;
        status_ = "Template file changed: " + f;
      } else if (f == "scenes/" + doc_.name() + ".json") {
        std::string text, error;
        if (engine::ReadInputFile(doc_.path().string(), text, error) != engine::InputFileStatus::Ok ||
            text == doc_.Text())
          continue;  // our own save, or gone
        if (doc_.dirty()) {
          status_ = doc_.path().generic_string() + " changed on disk; the unsaved changes here are kept";
          continue;
        }
        SceneDocument fresh;
        if (!fresh.OpenText(doc_.name(), doc_.path(), text, error)) {
          status_ = "Not reloaded: " + error;
          problems_ = {error};
          continue;
        }
        doc_ = std::move(fresh);
        Select({});
        reload = true;
        status_ = "Reloaded " + doc_.path().generic_string();
      }
    }
    if (!reload) return;
    if (!playing_) return Rebuild();
    std::vector<std::string> own;
    engine::RegisterSceneSource(e_, doc_.name(), doc_.Text());
    files_->CheckScene(doc_.name(), own);
    problems_ = doc_.Check(*files_);
    if (own.empty()) StartPlay();  // again, from the segment's start
  }

  // The level as the check sees it, built into the engine to be drawn.
  void Rebuild() {
    problems_ = doc_.Check(*files_);
    engine::RegisterSceneSource(e_, doc_.name(), doc_.Text());
    built_.clear();
    std::vector<std::string> ignored;
    if (!problems_.empty()) {
      // A scene that does not pass its own check cannot be built: the last good view stays.
      std::vector<std::string> own;
      files_->CheckScene(doc_.name(), own);
      if (!own.empty()) return;
    }
    // Weak references: the objects the load destroys read as empty, even where a new
    // object takes the same address.
    std::vector<engine::Ref<engine::GameObject>> earlier;
    for (const auto& o : e_.objects()) earlier.emplace_back(o.get());
    if (!e_.scenes().LoadSceneNow(doc_.name())) return;
    std::vector<const engine::GameObject*> before;
    for (const auto& r : earlier)
      if (r.Get()) before.push_back(r.Get());
    // The file's roots are made first, in file order; what their components make while
    // waking (a game manager with its HUD and menus) comes after them, and is hidden:
    // the edit view shows the level, not the game around it.
    std::vector<engine::GameObject*> roots;
    for (const auto& o : e_.objects())
      if (!o->destroyed() && !o->transform().parent() &&
          std::find(before.begin(), before.end(), o.get()) == before.end())
        roots.push_back(o.get());
    const size_t count = doc_.Count({});
    for (size_t i = count; i < roots.size(); ++i) roots[i]->SetActive(false);
    if (roots.size() < count) return;
    for (size_t i = 0; i < count; ++i) MapBuilt({static_cast<int>(i)}, roots[i]);
  }

  void MapBuilt(const ObjectPath& p, engine::GameObject* o) {
    built_[PathKey(p)] = o;
    size_t skip = 0;
    const std::string t = doc_.TemplateOf(p);
    if (!t.empty()) {
      std::vector<std::string> ignored;
      if (auto plan = files_->CheckTemplate(t, ignored); plan && !plan->nodes.empty())
        skip = plan->nodes[0].children.size();
    }
    const auto& children = o->transform().children();
    for (size_t k = 0; k < doc_.Count(p); ++k) {
      if (skip + k >= children.size()) break;
      ObjectPath c = p;
      c.push_back(static_cast<int>(k));
      MapBuilt(c, &children[skip + k]->gameObject());
    }
  }

  engine::GameObject* Built(const ObjectPath& p) const {
    auto it = built_.find(PathKey(p));
    return it == built_.end() ? nullptr : it->second;
  }

  engine::Camera* Camera() const { return e_.render() ? e_.render()->MainCamera() : nullptr; }

  void PlaceCamera() {
    if (engine::Camera* c = Camera()) {
      c->transform().SetPosition(engine::Vec3{view_.x, view_.y, -10});
      c->orthographicSize = viewSize_;
    }
  }

  Vec2 ScreenToWorld(Vec2 s) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(e_.render()->window()->sdlWindow(), &w, &h);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    return {view_.x + (s.x / static_cast<float>(w) - 0.5f) * 2 * viewSize_ * aspect,
            view_.y + (0.5f - s.y / static_cast<float>(h)) * 2 * viewSize_};
  }
  ImVec2 WorldToScreen(Vec2 p) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(e_.render()->window()->sdlWindow(), &w, &h);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    return {((p.x - view_.x) / (2 * viewSize_ * aspect) + 0.5f) * static_cast<float>(w),
            (0.5f - (p.y - view_.y) / (2 * viewSize_)) * static_cast<float>(h)};
  }

  float Snap(float v) const {
    if (SDL_GetModState() & KMOD_SHIFT) return v;  // Shift: no snapping
    const float s = kSnaps[snapIndex_];
    return std::round(v / s) * s;
  }

  void Changed() { Rebuild(); }

  void HandleEvent(const SDL_Event& ev) {
    // Where the button went down, which a slow frame may have seen the pointer leave.
    if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.button == SDL_BUTTON_LEFT)
      clickAt_ = Vec2{static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
    if (ev.type != SDL_KEYDOWN || ImGui::GetIO().WantTextInput) return;
    const bool ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
    switch (ev.key.keysym.sym) {
      case SDLK_z:
        if (ctrl && doc_.Undo()) Changed();
        break;
      case SDLK_y:
        if (ctrl && doc_.Redo()) Changed();
        break;
      case SDLK_s:
        if (ctrl) Save();
        break;
      case SDLK_q:
        if (ctrl) Leave(std::nullopt);  // as closing the window: asks first if unsaved
        break;
      case SDLK_o:
        if (ctrl) askOpen_ = true;
        break;
      case SDLK_d:
        if (ctrl && doc_.Exists(selected_)) DuplicateSelection({kSnaps[snapIndex_] * 4, 0});
        break;
      case SDLK_c:
        if (ctrl && doc_.Exists(selected_)) {
          clipboard_.clear();
          for (const ObjectPath& p : selection_)
            if (doc_.Exists(p)) clipboard_.push_back(doc_.CopyText(p));
        }
        break;
      case SDLK_v:
        if (ctrl && !clipboard_.empty()) {
          std::string error;
          Select({});
          doc_.BeginGesture();
          for (const std::string& text : clipboard_) {
            ObjectPath p = doc_.Paste(text, {}, error);
            if (!p.empty()) selection_.push_back(selected_ = p);
          }
          doc_.EndGesture();
          Changed();
        }
        break;
      case SDLK_DELETE:
        if (doc_.Exists(selected_)) DeleteSelection();
        break;
      case SDLK_r:
        if (doc_.Exists(selected_)) {
          doc_.SetRotation(selected_, std::fmod(doc_.AuthoredRotation(selected_).value_or(0) + 90, 360));
          Changed();
        }
        break;
      case SDLK_g:
        snapIndex_ = (snapIndex_ + 1) % 3;
        break;
      case SDLK_a:
        if (!selection_.empty()) AlignToGrid();
        break;
      case SDLK_f:
        FrameView();
        break;
      case SDLK_F5:
        playAsked_ = true;
        break;
      default:
        break;
    }
  }

  // What the selection outline goes around: what the object draws, or for one that draws
  // nothing its marker.
  Box BoundsOf(const ObjectPath& p) const {
    Box box;
    if (engine::GameObject* o = Built(p)) {
      AddBounds(*o, box);
      if (box.empty()) box = MarkerBox(o->transform().position().xy());
    }
    return box;
  }
  static Box MarkerBox(Vec2 at) {
    Box box;
    box.Add({at.x - kMarkerReach, at.y - kMarkerReach});
    box.Add({at.x + kMarkerReach, at.y + kMarkerReach});
    return box;
  }
  // Objects that draw nothing and collide with nothing (the start point, the board, the
  // level settings) are shown by a marker at their position with their name under it; a
  // name is picked like the object itself. The camera is not: the edit view looks through
  // it, and the yellow frame shows what it sees.
  bool DrawsNothing(const ObjectPath& p) const {
    engine::GameObject* o = Built(p);
    if (!o || o->GetComponent<engine::Camera>()) return false;
    Box box;
    AddBounds(*o, box);
    return box.empty();
  }
  ObjectPath MarkerLabelAt(Vec2 mouse) const {
    for (const MarkerLabel& l : markerLabels_)
      if (mouse.x >= l.min.x && mouse.x <= l.max.x && mouse.y >= l.min.y && mouse.y <= l.max.y &&
          doc_.Exists(l.path))
        return l.path;
    return {};
  }
  // Where the handles of the selection are drawn, in screen pixels.
  ImVec2 ResizeHandle(const Box& b) const { return WorldToScreen(b.max); }
  ImVec2 RotateHandle(const Box& b) const {
    const ImVec2 top = WorldToScreen({(b.min.x + b.max.x) / 2, b.max.y});
    return {top.x, top.y - kRotateHandleGap};
  }
  static bool Near(ImVec2 a, Vec2 b, float r) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) <= r * r;
  }
  bool Selected(const ObjectPath& p) const {
    return std::find(selection_.begin(), selection_.end(), p) != selection_.end();
  }
  void Select(const ObjectPath& p) {
    selected_ = p;
    selection_.clear();
    if (!p.empty()) selection_.push_back(p);
  }
  // The selection, deepest and last first: deleting in this order keeps the paths of
  // what is still to delete valid.
  std::vector<ObjectPath> SelectionLastFirst() const {
    std::vector<ObjectPath> out;
    for (const ObjectPath& p : selection_)
      if (doc_.Exists(p)) out.push_back(p);
    std::sort(out.begin(), out.end(), std::greater<ObjectPath>());
    return out;
  }

  void CanvasInput() {
    ImGuiIO& io = ImGui::GetIO();
    const Vec2 mouse{io.MousePos.x, io.MousePos.y};
    const Vec2 world = ScreenToWorld(mouse);
    mouseWorld_ = world;
    if (!io.WantCaptureMouse) {
      if (io.MouseWheel != 0) {
        // Zoom about the cursor: the point under it stays there.
        const float factor = io.MouseWheel > 0 ? 0.85f : 1 / 0.85f;
        viewSize_ = std::clamp(viewSize_ * factor, 1.0f, 60.0f);
        const Vec2 after = ScreenToWorld(mouse);
        view_ = {view_.x + world.x - after.x, view_.y + world.y - after.y};
      }
      if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        const Vec2 at = clickAt_.value_or(mouse);
        StartGesture(at, ScreenToWorld(at));
      }
    }
    if ((ImGui::IsMouseDragging(ImGuiMouseButton_Right) || ImGui::IsMouseDragging(ImGuiMouseButton_Middle)) &&
        !io.WantCaptureMouse) {
      const float unitsPerPixel = 2 * viewSize_ / io.DisplaySize.y;
      view_ = {view_.x - io.MouseDelta.x * unitsPerPixel, view_.y + io.MouseDelta.y * unitsPerPixel};
    }
    clickAt_.reset();
    if (mode_ != Mode::idle) {
      if (ImGui::IsMouseDown(ImGuiMouseButton_Left))
        ContinueGesture(mouse, world);
      else
        EndGestureAt(world);
    }
    // A template dragged out of the palette and let go over the level is placed there.
    if (!dragTemplate_.empty() && ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
      if (!io.WantCaptureMouse || !ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow))
        Place(dragTemplate_, world);
      dragTemplate_.clear();
    }
  }

  void StartGesture(Vec2 mouse, Vec2 world) {
    pressedAt_ = mouse;
    dragging_ = false;
    if (!placing_.empty()) {
      Place(placing_, world);
      placing_.clear();
      return;
    }
    dragStart_ = world;
    if (doc_.Exists(selected_)) {
      const Box b = BoundsOf(selected_);
      engine::GameObject* o = Built(selected_);
      if (o && Near(ResizeHandle(b), mouse, 8)) {
        mode_ = Mode::resize;
        const engine::Vec3 sc = o->transform().localScale();
        startScale_ = {sc.x, sc.y};
        center_ = o->transform().position().xy();
        startReach_ = {std::max(0.05f, std::fabs(b.max.x - center_.x)),
                       std::max(0.05f, std::fabs(b.max.y - center_.y))};
        doc_.BeginGesture();
        return;
      }
      if (o && Near(RotateHandle(b), mouse, 8)) {
        mode_ = Mode::rotate;
        center_ = o->transform().position().xy();
        doc_.BeginGesture();
        return;
      }
    }
    ObjectPath hit = MarkerLabelAt(mouse);
    if (hit.empty()) hit = Pick(world);
    const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
    if (hit.empty()) {
      if (!ctrl) Select({});
      mode_ = Mode::box;  // a box drawn over empty space selects what it holds
      return;
    }
    if (ctrl) {  // Ctrl+click adds to the selection or takes away from it
      auto it = std::find(selection_.begin(), selection_.end(), hit);
      if (it != selection_.end()) {
        selection_.erase(it);
        selected_ = selection_.empty() ? ObjectPath{} : selection_.back();
      } else {
        selection_.push_back(hit);
        selected_ = hit;
        reveal_ = true;
      }
      return;
    }
    if (!Selected(hit)) Select(hit);
    selected_ = hit;
    reveal_ = true;
    mode_ = Mode::move;
    origins_.clear();
    for (const ObjectPath& p : selection_) {
      engine::GameObject* o = Built(p);
      origins_.push_back(
          doc_.AuthoredPosition(p).value_or(o ? o->transform().localPosition().xy() : Vec2{0, 0}));
    }
    doc_.BeginGesture();
  }

  void ContinueGesture(Vec2 mouse, Vec2 world) {
    // A click changes nothing: only a drag of a few pixels moves, scales or turns (else
    // a click on an object would put it on the grid, or turn it to the knob's angle).
    if (!dragging_ && std::hypot(mouse.x - pressedAt_.x, mouse.y - pressedAt_.y) < kDragPixels) return;
    dragging_ = true;
    const bool free = (SDL_GetModState() & KMOD_SHIFT) != 0;
    switch (mode_) {
      case Mode::move: {
        // The one grabbed snaps to the grid; the others keep their places around it.
        const size_t lead = static_cast<size_t>(std::find(selection_.begin(), selection_.end(), selected_) -
                                                selection_.begin());
        if (lead >= origins_.size()) return;
        const Vec2 to{Snap(origins_[lead].x + world.x - dragStart_.x),
                      Snap(origins_[lead].y + world.y - dragStart_.y)};
        const Vec2 delta{to.x - origins_[lead].x, to.y - origins_[lead].y};
        for (size_t i = 0; i < selection_.size() && i < origins_.size(); ++i) {
          const Vec2 p{origins_[i].x + delta.x, origins_[i].y + delta.y};
          const auto at = doc_.AuthoredPosition(selection_[i]);
          if (at && at->x == p.x && at->y == p.y) continue;
          doc_.SetPosition(selection_[i], p);
          if (engine::GameObject* o = Built(selection_[i]))
            o->transform().SetLocalPosition(engine::Vec2{p.x, p.y});
        }
        break;
      }
      case Mode::resize: {
        auto step = [&](float v) { return free ? v : std::max(0.25f, std::round(v * 4) / 4); };
        const Vec2 scale{step(startScale_.x * std::fabs(world.x - center_.x) / startReach_.x),
                         step(startScale_.y * std::fabs(world.y - center_.y) / startReach_.y)};
        doc_.SetScale(selected_, scale);
        if (engine::GameObject* o = Built(selected_))
          o->transform().SetLocalScale(engine::Vec3{scale.x, scale.y, 1});
        break;
      }
      case Mode::rotate: {
        float angle = std::atan2(world.y - center_.y, world.x - center_.x) * 180.0f / 3.14159265f - 90;
        if (!free) angle = std::round(angle / 15) * 15;
        angle = std::fmod(angle + 360, 360);
        doc_.SetRotation(selected_, angle);
        if (engine::GameObject* o = Built(selected_)) o->transform().SetLocalRotation(angle);
        break;
      }
      case Mode::box:
      case Mode::idle:
        break;
    }
  }

  void EndGestureAt(Vec2 world) {
    const Mode was = mode_;
    mode_ = Mode::idle;
    if (was == Mode::box) {
      Box area;
      area.Add(dragStart_);
      area.Add(world);
      if (area.area() < 0.01f) return;
      for (const ObjectPath& p : doc_.AllObjects()) {
        if (p.size() != 1 || !Built(p)) continue;  // the level's own objects, not their parts
        const Box b = BoundsOf(p);
        if (area.Contains(b.min) && area.Contains(b.max) && !Selected(p)) selection_.push_back(p);
      }
      if (!selection_.empty()) selected_ = selection_.back();
      return;
    }
    doc_.EndGesture();
    Changed();
  }

  // Deletes the selection as one undo step.
  void DeleteSelection() {
    doc_.BeginGesture();
    for (const ObjectPath& p : SelectionLastFirst()) doc_.Delete(p);
    doc_.EndGesture();
    Select({});
    Changed();
  }

  // A copy of each selected object beside it, as one undo step; the copies are selected.
  void DuplicateSelection(Vec2 offset) {
    doc_.BeginGesture();
    std::vector<ObjectPath> copies;
    for (const ObjectPath& p : SelectionLastFirst()) {
      ObjectPath copy = doc_.Duplicate(p, offset);
      if (copy.empty()) continue;
      // A copy made before an earlier sibling moves that one's copy down by one.
      for (ObjectPath& c : copies)
        if (c.size() == copy.size() && std::equal(c.begin(), c.end() - 1, copy.begin()) &&
            c.back() >= copy.back())
          ++c.back();
      copies.push_back(copy);
    }
    doc_.EndGesture();
    selection_ = copies;
    selected_ = copies.empty() ? ObjectPath{} : copies.front();
    Changed();
  }

  // Where each panel stood in the last frame, screen pixels (min x, min y, max x, max y).
  void KeepPanelRect(int panel) {
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    panels_[panel] = {at.x, at.y, at.x + size.x, at.y + size.y};
  }

  // Zooms and pans so that the selection (or, with nothing selected, the player's view)
  // fills the level's part of the window left free by the panels.
  void FrameView() {
    Box target;
    for (const ObjectPath& p : selection_)
      if (doc_.Exists(p) && Built(p)) {
        const Box b = BoundsOf(p);
        target.Add(b.min);
        target.Add(b.max);
      }
    if (target.empty()) {
      target.Add({-kViewHalfHeight * 16 / 9, -kViewHalfHeight});
      target.Add({kViewHalfHeight * 16 / 9, kViewHalfHeight});
    }
    int w = 1, h = 1;
    SDL_GetWindowSize(e_.render()->window()->sdlWindow(), &w, &h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // The free part: right of the panels on the left, left of those on the right, above
    // those at the bottom (a panel dragged elsewhere is not counted).
    float left = 0, right = W, top = 0, bottom = H;
    for (const auto& r : panels_) {
      if (r[2] <= r[0]) continue;
      if (r[2] < W / 2)
        left = std::max(left, r[2]);
      else if (r[0] > W / 2)
        right = std::min(right, r[0]);
      else if (r[1] > H / 2)
        bottom = std::min(bottom, r[1]);
    }
    if (right - left < W / 4 || bottom - top < H / 4) left = 0, right = W, top = 0, bottom = H;
    const float bw = std::max(target.max.x - target.min.x, 0.5f),
                bh = std::max(target.max.y - target.min.y, 0.5f);
    const float pixelsPerUnit = std::min((right - left) / bw, (bottom - top) / bh) * 0.9f;
    viewSize_ = std::clamp(H / (2 * pixelsPerUnit), 1.0f, 60.0f);
    const float k = H / (2 * viewSize_);  // pixels per unit as clamped
    const Vec2 c{(target.min.x + target.max.x) / 2, (target.min.y + target.max.y) / 2};
    view_ = {c.x - ((left + right) / 2 - W / 2) / k, c.y + ((top + bottom) / 2 - H / 2) / k};
  }

  // Puts every selected object's position on the grid.
  void AlignToGrid() {
    doc_.BeginGesture();
    for (const ObjectPath& p : selection_)
      if (auto at = doc_.AuthoredPosition(p)) doc_.SetPosition(p, {Snap(at->x), Snap(at->y)});
    doc_.EndGesture();
    Changed();
  }

  ObjectPath Pick(Vec2 world) const {
    ObjectPath best;
    float bestArea = 1e30f;
    for (const ObjectPath& p : doc_.AllObjects()) {
      engine::GameObject* o = Built(p);
      if (!o) continue;
      // An object with children of its own in the file (a room) is picked by what it
      // draws itself, so that its parts are picked and a click between them is free;
      // a template instance or a leaf by all it draws.
      Box b;
      AddBounds(*o, b, doc_.Count(p) == 0);
      if (b.empty() && DrawsNothing(p)) b = MarkerBox(o->transform().position().xy());
      // The smallest thing under the cursor: a gem on a floor, not the floor.
      if (!b.empty() && b.Contains(world) && b.area() < bestArea) {
        bestArea = b.area();
        best = p;
      }
    }
    return best;
  }

  void Place(const std::string& name, Vec2 world) {
    std::vector<std::string> ids, ignored;
    if (auto plan = files_->CheckTemplate(name, ignored)) {
      // Every object of the template with a UniqueId gets a fresh id.
      for (size_t n = 0; n < plan->nodes.size(); ++n)
        for (const engine::ComponentPlan& c : plan->nodes[n].components)
          if (c.type->name() == "UniqueId") {
            std::string path;
            for (int k = static_cast<int>(n); k > 0; k = plan->nodes[static_cast<size_t>(k)].parent)
              path = plan->nodes[static_cast<size_t>(k)].name + (path.empty() ? "" : "/" + path);
            ids.push_back(path);
          }
    }
    Select(doc_.Place(name, {Snap(world.x), Snap(world.y)}, {}, ids));
    reveal_ = true;
    Changed();
  }

  void Save() {
    std::string error;
    const std::vector<std::string> problems = doc_.Check(*files_);
    if (!doc_.Save(error)) {
      status_ = "Not saved: " + error;
      return;
    }
    status_ = problems.empty() ? "Saved " + doc_.path().generic_string()
                               : "Saved, but the check finds " + std::to_string(problems.size()) +
                                     " problem(s): see Problems";
  }

  void Autosave() {
    std::string error;
    lastAutosave_ = SDL_GetTicks64() / 1000.0;
    if (!doc_.WriteAutosave(error)) status_ = "Autosave failed: " + error;
  }

  // ---- play-test ----
  void StartPlay() {
    Autosave();
    std::vector<std::string> own;
    engine::RegisterSceneSource(e_, doc_.name(), doc_.Text());
    files_->CheckScene(doc_.name(), own);
    if (!own.empty()) {
      status_ = "Cannot play: the level has problems";
      return;
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The edit view's game manager (made while waking, and hidden) would stand in for
    // the play-test's own: the play-test starts from nothing, as a level opened alone.
    ClearWorld();
    if (!e_.scenes().LoadSceneNow(doc_.name())) {
      Rebuild();
      return;
    }
    playing_ = true;
    playStart_ = SDL_GetPerformanceCounter();
    playFrames_ = 0;
  }

  void StopPlay() {
    playing_ = false;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ClearWorld();
    Rebuild();
  }

  // Destroys every object, those made to outlive scene loads (the game manager) too.
  void ClearWorld() {
    for (const auto& o : e_.objects())
      if (!o->destroyed() && !o->transform().parent()) e_.Destroy(o.get());
    e_.time().SetTimeScale(1);
    e_.Frame(0);  // destroys happen at the end of a frame
  }

  bool PlayTick() {
    SDL_PumpEvents();
    SDL_Event peek[32];
    const int n = SDL_PeepEvents(peek, 32, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
    for (int i = 0; i < n; ++i)
      if (peek[i].key.keysym.sym == SDLK_ESCAPE) {
        StopPlay();
        return true;
      }
    if (e_.input()->quitRequested() || SDL_PeepEvents(peek, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) {
      StopPlay();
      Leave(std::nullopt);
      return true;
    }
    if (scripted_) {
      e_.Frame(kFrameTime);  // a script's play-test runs the same frames on every machine
      return true;
    }
    // Game frames at the fixed frame time, as many as the wall clock asks for.
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - playStart_) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    int ran = 0;
    while (playFrames_ < static_cast<long>(seconds / kFrameTime) && ran < 4) {
      e_.Frame(kFrameTime);
      ++playFrames_;
      ++ran;
    }
    if (ran == 4)
      playStart_ = SDL_GetPerformanceCounter() -
                   static_cast<Uint64>(playFrames_ * kFrameTime * SDL_GetPerformanceFrequency());
    if (ran == 0) SDL_Delay(1);
    return true;
  }

  // ---- panels ----
  void Panels() {
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({230, 330}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Palette");
    KeepPanelRect(kPalettePanel);
    ImGui::TextDisabled("click, then click the level; or drag");
    for (const std::string& t : templates_) {
      const bool armed = placing_ == t;
      if (auto it = thumbnails_.find(t); it != thumbnails_.end()) {
        ImGui::Image(static_cast<ImTextureID>(it->second), {kThumbW, kThumbH});
        if (ImGui::IsItemClicked()) placing_ = armed ? std::string() : t;
        ImGui::SameLine();
      }
      if (ImGui::Selectable(t.c_str(), armed)) placing_ = armed ? std::string() : t;
      if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) dragTemplate_ = t;
    }
    ImGui::End();

    ImGui::SetNextWindowPos({8, 345}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({220, 360}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Hierarchy");
    KeepPanelRect(kHierarchyPanel);
    for (size_t i = 0; i < doc_.Count({}); ++i) HierarchyNode({static_cast<int>(i)});
    reveal_ = false;
    ImGui::End();

    Inspector();

    ImGui::SetNextWindowPos({240, 620}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({700, 90}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Problems");
    KeepPanelRect(kProblemsPanel);
    if (ImGui::SmallButton("Play (F5)")) playAsked_ = true;
    ImGui::SameLine();
    if (ImGui::SmallButton("Save (Ctrl+S)")) Save();
    ImGui::SameLine();
    if (ImGui::SmallButton("Open (Ctrl+O)")) askOpen_ = true;
    if (!OnBuildList(doc_.name())) {
      ImGui::SameLine();
      if (ImGui::SmallButton("Add to the build list")) AddToList();
    }
    ImGui::SameLine();
    ImGui::Text("%s%s  |  snap %.2f (G; Shift: off; A aligns)  |  F frames  |  %.2f, %.2f",
                doc_.name().c_str(), doc_.dirty() ? " *" : "", kSnaps[snapIndex_], mouseWorld_.x,
                mouseWorld_.y);
    if (!status_.empty()) ImGui::TextWrapped("%s", status_.c_str());
    if (problems_.empty()) ImGui::TextColored({0.5f, 0.9f, 0.5f, 1}, "The check finds no problem.");
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4{1, 0.45f, 0.4f, 1});
    for (const std::string& p : problems_) ImGui::TextWrapped("%s", p.c_str());
    ImGui::PopStyleColor();
    ImGui::End();

    OpenQuestion();
    LeaveQuestion();
  }

  // Puts the open scene on scenes/index.json, so that portals may lead to it and the
  // game loads it (a hub's entrance to it is still the author's to place).
  void AddToList() {
    std::string error;
    if (!AddToBuildList(options_.assets / "scenes" / "index.json", doc_.name(), error)) {
      status_ = "Not added to the build list: " + error;
      return;
    }
    status_ = doc_.name() + " is on the build list (scenes/index.json)";
    ReadIndex();
    SyncBuildList();
    Rebuild();
  }

  // The engine's build list as the file has it now, with the open scene kept on it.
  void SyncBuildList() {
    std::vector<std::string> problems;
    std::vector<std::string> list = files_->ReadBuildList(problems);
    if (std::find(list.begin(), list.end(), doc_.name()) == list.end()) list.push_back(doc_.name());
    e_.scenes().SetBuildList(std::move(list));
  }

  // The scene chooser (Ctrl+O): a scene of the build list, or a new level by name.
  void OpenQuestion() {
    if (askOpen_) {
      askOpen_ = false;
      openName_.clear();
      ImGui::OpenPopup("Open scene");
    }
    if (!ImGui::BeginPopupModal("Open scene", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::BeginChild("scenes", {280, 260}, true);
    for (const std::string& name : indexList_)
      if (ImGui::Selectable(name.c_str(), name == openName_)) openName_ = name;
    ImGui::EndChild();
    ImGui::SetNextItemWidth(280);
    ImGui::InputTextWithHint("##name", "or a new level's name", &openName_);
    if (ImGui::Button("Open") && !openName_.empty()) {
      Leave(openName_);
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }

  // Closing the editor (nullopt) or opening another scene: asks first when there are
  // unsaved changes.
  void Leave(std::optional<std::string> to) {
    leaveTo_ = std::move(to);
    if (doc_.dirty()) {
      askLeave_ = true;
      return;
    }
    LeaveNow();
  }
  void LeaveNow() {
    if (!leaveTo_) {
      quit_ = true;
      return;
    }
    SceneDocument next;
    std::string error;
    if (!OpenDocument(*leaveTo_, next, error)) {
      status_ = "Not opened: " + error;
      return;
    }
    // The scene left is read from its file again (its unsaved text, if any, is gone).
    files_->RemoveSceneSource(doc_.name());
    doc_ = std::move(next);
    SyncBuildList();
    Select({});  // the clipboard stays: pieces copied here may be pasted there
    SDL_SetWindowTitle(e_.render()->window()->sdlWindow(), ("gravball editor: " + doc_.name()).c_str());
    if (status_.empty()) status_ = "Opened " + doc_.path().generic_string();
    Rebuild();
  }

  void HierarchyNode(const ObjectPath& p) {
    std::string label = doc_.NameOf(p);
    const std::string t = doc_.TemplateOf(p);
    const JsonNode* overrides = t.empty() ? nullptr : doc_.Object(p)->Find("overrides");
    if (!t.empty()) label += "  [" + t + "]";
    label += "##" + PathKey(p);
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (doc_.Count(p) == 0 && !(overrides && !overrides->items.empty())) flags |= ImGuiTreeNodeFlags_Leaf;
    if (Selected(p)) flags |= ImGuiTreeNodeFlags_Selected;
    // An object picked in the level is shown here too: its parents open, scrolled to.
    if (reveal_ && p.size() < selected_.size() && std::equal(p.begin(), p.end(), selected_.begin()))
      ImGui::SetNextItemOpen(true);
    const bool open = ImGui::TreeNodeEx(label.c_str(), flags);
    if (reveal_ && p == selected_) ImGui::SetScrollHereY();
    if (ImGui::IsItemClicked()) {
      if (ImGui::GetIO().KeyCtrl && !Selected(p))
        selection_.push_back(selected_ = p);
      else
        Select(p);
    }
    if (open) {
      // What the instance changes of its template, as the file says it.
      if (overrides && overrides->kind == JsonKind::object)
        for (const JsonNode& o : overrides->items)
          ImGui::TextColored({0.75f, 0.65f, 1, 1}, "override %s: %s", o.key.c_str(),
                             WriteJsonValue(o).c_str());
      for (size_t k = 0; k < doc_.Count(p); ++k) {
        ObjectPath c = p;
        c.push_back(static_cast<int>(k));
        HierarchyNode(c);
      }
      ImGui::TreePop();
    }
  }

  // The components of the selected object as the file and its template give them.
  std::vector<ShownComponent> ComponentsOf(const ObjectPath& p) {
    std::vector<ShownComponent> out;
    const JsonNode* o = doc_.Object(p);
    if (!o) return out;
    const std::string t = doc_.TemplateOf(p);
    if (!t.empty()) {
      std::vector<std::string> ignored;
      auto plan = files_->CheckTemplate(t, ignored);
      const JsonNode* ov = o->Find("overrides");
      if (plan)
        for (size_t n = 0; n < plan->nodes.size(); ++n) {
          std::string path;
          for (int k = static_cast<int>(n); k > 0; k = plan->nodes[static_cast<size_t>(k)].parent)
            path = plan->nodes[static_cast<size_t>(k)].name + (path.empty() ? "" : "/" + path);
          std::vector<const engine::ComponentType*> seen;
          for (const engine::ComponentPlan& c : plan->nodes[n].components) {
            // An override names the first component of its type on an object.
            if (std::find(seen.begin(), seen.end(), c.type) != seen.end()) continue;
            seen.push_back(c.type);
            ShownComponent s;
            s.type = c.type;
            s.place.overrideKey = path.empty() ? c.type->name() : path + "/" + c.type->name();
            s.label = s.place.overrideKey + " (template)";
            for (const engine::FieldValue& f : c.fields) s.inherited[f.field->name] = *f.value;
            if (ov)
              if (const JsonNode* entry = ov->Find(s.place.overrideKey)) s.own = ToJson(*entry);
            out.push_back(std::move(s));
          }
        }
    }
    if (const JsonNode* list = o->Find("components"); list && list->kind == JsonKind::array)
      for (size_t i = 0; i < list->items.size(); ++i) {
        json entry = ToJson(list->items[i]);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) continue;
        const engine::ComponentType* type =
            engine::ComponentRegistry::Get().Find(entry["type"].get<std::string>());
        if (!type) continue;
        ShownComponent s;
        s.type = type;
        s.place.component = static_cast<int>(i);
        s.own = entry;
        s.label = type->name() + "##own" + std::to_string(i);
        out.push_back(std::move(s));
      }
    return out;
  }

  // The check's lines about this object's field, shown beside it.
  void FieldProblems(const std::string& objectPath, const std::string& type, const std::string& field) {
    const std::string a =
        "object \"" + objectPath + "\": component \"" + type + "\": field \"" + field + "\"";
    for (const std::string& p : problems_)
      if (p.find(a) != std::string::npos) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4{1, 0.45f, 0.4f, 1});
        ImGui::TextWrapped("%s", p.c_str());
        ImGui::PopStyleColor();
      }
  }

  void Inspector() {
    ImGui::SetNextWindowPos({950, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({320, 700}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector");
    KeepPanelRect(kInspectorPanel);
    if (!doc_.Exists(selected_)) {
      ImGui::TextDisabled("Nothing selected");
      ImGui::End();
      return;
    }
    const ObjectPath p = selected_;
    bool changed = false;
    std::string name = doc_.NameOf(p);
    if (ImGui::InputText("name", &name, ImGuiInputTextFlags_EnterReturnsTrue))
      changed |= doc_.SetName(p, name);
    std::string tag;
    if (const JsonNode* t = doc_.Object(p)->Find("tag"); t && t->kind == JsonKind::string)
      tag = ToJson(*t).get<std::string>();
    if (ImGui::InputText("tag", &tag, ImGuiInputTextFlags_EnterReturnsTrue)) changed |= doc_.SetTag(p, tag);
    if (!doc_.TemplateOf(p).empty()) ImGui::Text("template: %s", doc_.TemplateOf(p).c_str());
    engine::GameObject* o = Built(p);
    Vec2 pos = doc_.AuthoredPosition(p).value_or(o ? o->transform().localPosition().xy() : Vec2{0, 0});
    float xy[2] = {pos.x, pos.y};
    if (ImGui::InputFloat2("position", xy, "%.3g", ImGuiInputTextFlags_EnterReturnsTrue))
      changed |= doc_.SetPosition(p, {xy[0], xy[1]});
    float rot = doc_.AuthoredRotation(p).value_or(o ? o->transform().localRotation() : 0);
    if (ImGui::InputFloat("rotation", &rot, 15, 90, "%.3g", ImGuiInputTextFlags_EnterReturnsTrue))
      changed |= doc_.SetRotation(p, rot);
    engine::Vec3 sc = o ? o->transform().localScale() : engine::Vec3{1, 1, 1};
    float scale[2] = {sc.x, sc.y};
    if (ImGui::InputFloat2("scale", scale, "%.3g", ImGuiInputTextFlags_EnterReturnsTrue))
      changed |= doc_.SetScale(p, {scale[0], scale[1]});
    const std::string objectPath = doc_.NamePath(p);
    for (const ShownComponent& c : ComponentsOf(p)) {
      // The object's own components open; those of a template's parts (a portal has
      // dozens) closed unless the instance overrides them.
      const bool part = c.place.overrideKey.find('/') != std::string::npos && c.own.empty();
      if (!ImGui::CollapsingHeader(c.label.c_str(), part ? 0 : ImGuiTreeNodeFlags_DefaultOpen)) continue;
      ImGui::PushID(c.label.c_str());
      const std::vector<std::string> order = FieldNamesOf(*c.type);
      for (const CatalogField& f : FieldsOf(*c.type)) {
        const bool set = c.own.contains(f.name);
        // Unset: the template's value, else what a new component of the type holds.
        const json& fresh = Defaults(*c.type);
        json value = set ? c.own[f.name]
                         : (c.inherited.contains(f.name) ? c.inherited[f.name]
                                                         : (fresh.contains(f.name) ? fresh[f.name] : json()));
        std::optional<json> edited = FieldWidgetFor(f, value, set);
        if (edited) changed |= doc_.SetField(p, c.place, f.name, *edited, order);
        FieldProblems(objectPath, c.type->name(), f.name);
      }
      ImGui::PopID();
    }
    ImGui::End();
    if (changed) Changed();
  }

  const json& Defaults(const engine::ComponentType& type) {
    auto it = defaults_.find(&type);
    if (it == defaults_.end()) it = defaults_.emplace(&type, ConstructionValues(type)).first;
    return it->second;
  }

  // Draws one field's widget; the new value when the author changed it (null: back to
  // the template's or the type's own value).
  std::optional<json> FieldWidgetFor(const CatalogField& f, const json& value, bool set) {
    std::string label = f.name + (f.required ? " *" : "");
    if (!set) ImGui::PushStyleColor(ImGuiCol_Text, {0.65f, 0.65f, 0.7f, 1});
    std::optional<json> out;
    ImGui::PushID(f.name.c_str());
    switch (f.widget) {
      case FieldWidget::toggle: {
        bool b = value.is_boolean() && value.get<bool>();
        if (ImGui::Checkbox(label.c_str(), &b)) out = b;
        break;
      }
      case FieldWidget::integer: {
        int i = value.is_number() ? value.get<int>() : 0;
        if (ImGui::InputInt(label.c_str(), &i, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) out = i;
        break;
      }
      case FieldWidget::number: {
        float v = value.is_number() ? value.get<float>() : 0;
        if (ImGui::InputFloat(label.c_str(), &v, 0, 0, "%.4g", ImGuiInputTextFlags_EnterReturnsTrue)) {
          if (f.limited) v = static_cast<float>(std::clamp<double>(v, f.min, f.max));
          out = v;
        }
        break;
      }
      case FieldWidget::vec2:
      case FieldWidget::vec3: {
        const int n = f.widget == FieldWidget::vec2 ? 2 : 3;
        float v[3] = {0, 0, 0};
        if (value.is_array())
          for (int i = 0; i < n && i < static_cast<int>(value.size()); ++i)
            v[i] = value[static_cast<size_t>(i)].is_number() ? value[static_cast<size_t>(i)].get<float>() : 0;
        const bool done =
            n == 2 ? ImGui::InputFloat2(label.c_str(), v, "%.3g", ImGuiInputTextFlags_EnterReturnsTrue)
                   : ImGui::InputFloat3(label.c_str(), v, "%.3g", ImGuiInputTextFlags_EnterReturnsTrue);
        if (done) out = n == 2 ? json::array({v[0], v[1]}) : json::array({v[0], v[1], v[2]});
        break;
      }
      case FieldWidget::color: {
        float c[4];
        ReadColor(value, c);
        if (ImGui::ColorEdit4(label.c_str(), c, ImGuiColorEditFlags_AlphaPreview) &&
            ImGui::IsItemDeactivatedAfterEdit())
          out = HexColor(c);
        if (ImGui::IsItemDeactivatedAfterEdit()) out = HexColor(c);
        break;
      }
      case FieldWidget::choice: {
        std::string now =
            value.is_string() ? value.get<std::string>() : (value.is_null() ? "" : value.dump());
        if (ImGui::BeginCombo(label.c_str(), now.c_str())) {
          for (const std::string& ch : f.choices)
            if (ImGui::Selectable(ch.c_str(), ch == now)) out = ch;
          ImGui::EndCombo();
        }
        break;
      }
      case FieldWidget::objectRef:
      case FieldWidget::componentRef: {
        std::string now =
            value.is_string() ? value.get<std::string>() : (value.is_null() ? "(none)" : value.dump());
        if (ImGui::BeginCombo(label.c_str(), now.c_str())) {
          if (ImGui::Selectable("(none)", value.is_null())) out = nullptr;
          for (const ObjectPath& q : doc_.AllObjects()) {
            const std::string path = doc_.NamePath(q);
            if (ImGui::Selectable(path.c_str(), path == now)) out = path;
          }
          ImGui::EndCombo();
        }
        break;
      }
      case FieldWidget::templateRef:
      case FieldWidget::sceneName: {
        // A scene of the build list, a template of the content.
        const std::vector<std::string>& names = f.widget == FieldWidget::sceneName ? indexList_ : templates_;
        std::string now = value.is_string() ? value.get<std::string>() : "";
        if (ImGui::BeginCombo(label.c_str(), now.c_str())) {
          if (f.widget == FieldWidget::sceneName && ImGui::Selectable("(none)", now.empty())) out = "";
          for (const std::string& n : names)
            if (ImGui::Selectable(n.c_str(), n == now)) out = n;
          ImGui::EndCombo();
        }
        break;
      }
      case FieldWidget::text:
      case FieldWidget::assetPath: {
        std::string s = value.is_string() ? value.get<std::string>() : "";
        if (ImGui::InputText(label.c_str(), &s, ImGuiInputTextFlags_EnterReturnsTrue)) out = s;
        break;
      }
      case FieldWidget::json: {
        std::string s = value.is_null() ? "" : value.dump();
        if (ImGui::InputText(label.c_str(), &s, ImGuiInputTextFlags_EnterReturnsTrue)) {
          json parsed = json::parse(s, nullptr, false);
          if (!parsed.is_discarded()) out = parsed;
        }
        break;
      }
    }
    if (set) {
      ImGui::SameLine();
      if (ImGui::SmallButton("x")) out = nullptr;  // back to the template's value
    }
    ImGui::PopID();
    if (!set) ImGui::PopStyleColor();
    return out;
  }

  void LeaveQuestion() {
    if (askLeave_) {
      askLeave_ = false;
      ImGui::OpenPopup("Unsaved changes");
    }
    if (ImGui::BeginPopupModal("Unsaved changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
      const char* what = leaveTo_ ? "open" : "close";
      ImGui::Text("%s has changes that are not saved.", doc_.name().c_str());
      if (ImGui::Button((std::string("Save and ") + what).c_str())) {
        std::string error;
        if (doc_.Save(error))
          LeaveNow();
        else
          status_ = "Not saved: " + error;
        ImGui::CloseCurrentPopup();
      }
      ImGui::SameLine();
      if (ImGui::Button((std::string(leaveTo_ ? "Open" : "Close") + " without saving").c_str())) {
        LeaveNow();
        ImGui::CloseCurrentPopup();
      }
      ImGui::SameLine();
      if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
  }

  // A diamond at each object that draws nothing, with the names of those standing there
  // listed under it (a level keeps its board, settings and camera all at the centre).
  void DrawMarkers(ImDrawList* d) {
    markerLabels_.clear();
    std::map<std::pair<long, long>, int> shown;  // names listed so far at each spot
    const float line = ImGui::GetTextLineHeight();
    for (const ObjectPath& p : doc_.AllObjects()) {
      if (!DrawsNothing(p)) continue;
      const ImVec2 at = WorldToScreen(Built(p)->transform().position().xy());
      int& count = shown[{std::lround(at.x / 8), std::lround(at.y / 8)}];
      if (count == 0) {
        const float r = 7;
        d->AddQuadFilled({at.x, at.y - r}, {at.x + r, at.y}, {at.x, at.y + r}, {at.x - r, at.y}, kMarkerFill);
        d->AddQuad({at.x, at.y - r}, {at.x + r, at.y}, {at.x, at.y + r}, {at.x - r, at.y}, kMarkerColor,
                   1.5f);
      }
      const std::string name = doc_.NameOf(p);
      const ImVec2 size = ImGui::CalcTextSize(name.c_str());
      const ImVec2 lo{at.x - size.x / 2 - 2, at.y + 9 + static_cast<float>(count) * (line + 2)};
      const ImVec2 hi{lo.x + size.x + 4, lo.y + line};
      d->AddRectFilled(lo, hi, IM_COL32(0, 0, 0, 150));
      d->AddText({lo.x + 2, lo.y}, kMarkerColor, name.c_str());
      markerLabels_.push_back({p, {lo.x, lo.y}, {hi.x, hi.y}});
      ++count;
    }
  }

  // Grid, the camera's frame and the selection, under the panels.
  void DrawOverlayShapes() {
    ImDrawList* d = ImGui::GetBackgroundDrawList();
    const ImGuiIO& io = ImGui::GetIO();
    const Vec2 a = ScreenToWorld({0, io.DisplaySize.y}), b = ScreenToWorld({io.DisplaySize.x, 0});
    float step = kSnaps[snapIndex_];
    while ((b.x - a.x) / step > 160) step *= 2;
    for (float x = std::floor(a.x / step) * step; x <= b.x; x += step) {
      const bool unit = std::fabs(x - std::round(x)) < 1e-4f;
      d->AddLine(WorldToScreen({x, a.y}), WorldToScreen({x, b.y}),
                 unit ? IM_COL32(255, 255, 255, 40) : IM_COL32(255, 255, 255, 16));
    }
    for (float y = std::floor(a.y / step) * step; y <= b.y; y += step) {
      const bool unit = std::fabs(y - std::round(y)) < 1e-4f;
      d->AddLine(WorldToScreen({a.x, y}), WorldToScreen({b.x, y}),
                 unit ? IM_COL32(255, 255, 255, 40) : IM_COL32(255, 255, 255, 16));
    }
    // The game's view of a 16:9 screen: what the player sees.
    d->AddRect(WorldToScreen({-kViewHalfHeight * 16 / 9, kViewHalfHeight}),
               WorldToScreen({kViewHalfHeight * 16 / 9, -kViewHalfHeight}), IM_COL32(255, 220, 80, 200), 0, 0,
               2);
    DrawMarkers(d);
    for (const ObjectPath& p : selection_) {
      if (!doc_.Exists(p) || !Built(p)) continue;
      const Box box = BoundsOf(p);
      const ImVec2 lo = WorldToScreen(box.min), hi = WorldToScreen(box.max);
      d->AddRect({lo.x - 3, hi.y - 3}, {hi.x + 3, lo.y + 3}, kSelectionColor, 0, 0, 2);
      if (p != selected_) continue;
      // Handles: the corner square scales, the knob above turns.
      const ImVec2 corner = ResizeHandle(box), knob = RotateHandle(box);
      d->AddRectFilled({corner.x - 5, corner.y - 5}, {corner.x + 5, corner.y + 5}, kSelectionColor);
      d->AddLine({knob.x, knob.y + 5}, {knob.x, hi.y - 3}, kSelectionColor, 1);
      d->AddCircleFilled(knob, 5, kSelectionColor, 12);
    }
    if (mode_ == Mode::box) {
      const ImVec2 a0 = WorldToScreen(dragStart_), a1 = WorldToScreen(mouseWorld_);
      d->AddRect({std::min(a0.x, a1.x), std::min(a0.y, a1.y)}, {std::max(a0.x, a1.x), std::max(a0.y, a1.y)},
                 IM_COL32(120, 200, 255, 220), 0, 0, 1);
    }
    if (!placing_.empty() || !dragTemplate_.empty()) {
      const ImVec2 at = WorldToScreen({Snap(mouseWorld_.x), Snap(mouseWorld_.y)});
      d->AddCircle(at, 6, IM_COL32(80, 220, 255, 255), 12, 2);
    }
  }

 public:
  // The selection outline's colour, for tests that look for it in a screenshot.
  static constexpr ImU32 kSelectionColor = IM_COL32(255, 64, 255, 255);

 private:
  engine::Engine& e_;
  EditorOptions options_;
  engine::SceneFiles* files_ = nullptr;
  SceneDocument doc_;
  std::vector<std::string> templates_;
  std::vector<std::string> problems_;
  std::map<std::string, engine::GameObject*> built_;
  ObjectPath selected_;
  std::string placing_, dragTemplate_, status_;
  std::vector<std::string> clipboard_;
  Vec2 view_{0, 0};
  float viewSize_ = 8.5f;
  Vec2 mouseWorld_{0, 0};
  int snapIndex_ = 0;
  enum class Mode { idle, move, resize, rotate, box };
  Mode mode_ = Mode::idle;
  std::optional<Vec2> clickAt_;
  std::vector<ObjectPath> selection_;  // selected_ is the one last picked, with the handles
  std::vector<Vec2> origins_;          // where each of the selection was when a move began
  Vec2 dragStart_{0, 0}, center_{0, 0}, startScale_{1, 1}, startReach_{1, 1};
  static constexpr float kRotateHandleGap = 24;  // pixels above the selection
  static constexpr int kPalettePanel = 0, kHierarchyPanel = 1, kProblemsPanel = 2, kInspectorPanel = 3;
  std::array<std::array<float, 4>, 4> panels_{};
  static constexpr float kViewHalfHeight = 7;  // the game camera's orthographic size, units
  Vec2 pressedAt_{0, 0};                       // where the left button went down, screen pixels
  bool dragging_ = false;                      // the pointer has moved far enough from there to drag
  static constexpr float kDragPixels = 3;
  static constexpr float kMarkerReach = 0.3f;  // half the width of a marker's box, units
  static constexpr ImU32 kMarkerColor = IM_COL32(120, 220, 255, 235);
  static constexpr ImU32 kMarkerFill = IM_COL32(120, 220, 255, 90);
  struct MarkerLabel {
    ObjectPath path;
    Vec2 min, max;  // screen pixels
  };
  std::vector<MarkerLabel> markerLabels_;  // as the last frame drew them
  bool reveal_ = false;                    // the hierarchy is to show selected_ this frame
  bool playing_ = false;
  Uint64 playStart_ = 0;
  long playFrames_ = 0;
  double lastAutosave_ = 0;
  bool askLeave_ = false, quit_ = false, askOpen_ = false, playAsked_ = false;
  std::optional<std::string> leaveTo_;                     // the scene to open once left; nullopt: close
  std::string openName_;                                   // as the scene chooser has it
  std::vector<std::string> indexList_;                     // the scenes of scenes/index.json
  std::map<const engine::ComponentType*, json> defaults_;  // ConstructionValues, once a type
  bool scripted_ = false, failed_ = false;
  std::vector<std::string> script_;
  size_t nextLine_ = 0;
  int waitFrames_ = 0;
  std::string shotFile_;
  HotReload watcher_;
  long ticks_ = 0;
  std::map<std::string, SDL_Texture*> thumbnails_;
  static constexpr int kThumbW = 48, kThumbH = 27;
};

}  // namespace

int RunEditor(const EditorOptions& options) {
  engine::EngineConfig config;
  config.headless = false;
  config.assetsRoot = options.assets;
  config.windowTitle = "gravball editor: " + options.scene;
  engine::Engine e(config);
  if (!e.render() || !e.render()->window()) {
    std::fprintf(stderr, "gravball: could not open a window: %s\n", SDL_GetError());
    return 1;
  }
  if (!engine::InstallSceneFiles(e, options.assets)) return 1;
  if (!e.input()->UseSdlEvents()) return 1;
  SDL_Window* window = e.render()->window()->sdlWindow();
  SDL_Renderer* renderer = e.render()->window()->renderer();
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the program
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGuiSdlRendererInit(renderer);
  int status = 0;
  {
    EditorApp app(e, options);
    // The panels show over the edit view only; a play-test looks as the game does.
    e.render()->SetOverlay([&app](SDL_Renderer* r) {
      if (app.playing()) return;
      ImGuiSdlRendererDraw(ImGui::GetDrawData(), r);
      app.AfterDrawing(r);
    });
    if (!app.LoadScript() || !app.Start()) {
      status = 1;
    } else {
      for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (!app.Tick()) break;
      }
      if (app.failed()) status = 1;
    }
    e.render()->SetOverlay({});
  }
  ImGuiSdlRendererShutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  return status;
}

}  // namespace editor
