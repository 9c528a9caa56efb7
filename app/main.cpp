// gravball: wires the engine and the game together and runs one of the modes of the
// command line (see command_line.h). Holds no game rules.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/content_folder.h"
#include "app/display.h"
#include "app/replay_watch.h"
#include "app/version.h"
#if defined(__EMSCRIPTEN__)
#include "app/web/browser_loop.h"
#else
#include "editor/hot_reload.h"
#include "editor/view/editor_app.h"
#endif
#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/input/input.h"
#include "engine/input/script_input_source.h"
#include "engine/input/sdl_input_source.h"
#include "engine/input/window_replay_source.h"
#include "engine/platform/analytics.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/input_file.h"
#include "engine/platform/language.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_file.h"
#include "engine/world_state.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/game_components.h"
#include "game/level/content_rules.h"
#include "game/progress/run_record.h"
#include "game/progress/save_problem.h"
#include "game/progress/time_trials.h"
#include "game/ui/menu_controller.h"
#include "game/ui/music_tracks.h"
#include "gravball_icon.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_mainStart = Clock::now();

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The steps of a start, for --timings.
struct StartSteps {
  Clock::time_point registered, engine, sceneFiles, input, sceneLoaded, firstFrame;
  // The wall clock when the first frame was done, so that a script that noted the time
  // before starting the program can tell exec to first frame (the start before main
  // included) without counting the shutdown.
  std::chrono::system_clock::time_point firstFrameWallClock;
  void FirstFrameDone() {
    firstFrame = Clock::now();
    firstFrameWallClock = std::chrono::system_clock::now();
  }
  // One line of name=milliseconds pairs, so that scripts can take medians of each.
  void Print(const engine::Engine& e, bool window) const {
    const auto& t = e.startupTimes();
    std::printf("start ms: registration=%.2f engine=%.2f physics+input=%.2f sound-device=%.2f drawing=%.2f",
                MsBetween(g_mainStart, registered), MsBetween(registered, engine), t.physicsAndInput, t.audio,
                t.render);
    if (window && e.render() && e.render()->window()) {
      const auto& w = e.render()->window()->creationTimes();
      std::printf(" video=%.2f window=%.2f renderer=%.2f", w.video, w.window, w.renderer);
    }
    std::printf(" scene-files=%.2f", MsBetween(engine, sceneFiles));
    if (window) std::printf(" input=%.2f", MsBetween(sceneFiles, input));
    std::printf(" first-scene=%.2f first-frame=%.2f", MsBetween(window ? input : sceneFiles, sceneLoaded),
                MsBetween(sceneLoaded, firstFrame));
    if (window && e.render())
      std::printf(" frame-drawing=%.2f frame-presenting=%.2f", e.render()->lastDrawMs(),
                  e.render()->lastPresentMs());
    std::printf(" main-to-first-frame=%.2f first-frame-unix-us=%lld\n", MsBetween(g_mainStart, firstFrame),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                           firstFrameWallClock.time_since_epoch())
                                           .count()));
    std::fflush(stdout);
  }
};

// Game frames always advance by this much, in the window too, so that a recording made
// in the window replays headless, frame for frame, to the same world.
constexpr float kFrameTime = 1.0f / 60.0f;
// Most game frames the window loop runs to catch up after a stall.
constexpr int kMaxCatchUpFrames = 4;

void RegisterAll() {
  // Once a run: the game's window may run again after the editor opened from its menus.
  static bool registered = false;
  if (std::exchange(registered, true)) return;
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
}

std::string FirstScene(engine::Engine& e, const app::Options& o) {
  if (!o.scene.empty()) return o.scene;
  const auto& list = e.scenes().buildList();
  return list.empty() ? std::string() : list.front();
}

// Exit status for a --scene that names no scene of the build list, as for a bad command line.
constexpr int kUnknownScene = 2;

// True when --scene names a scene of the build list (or is not given); otherwise says so
// on stderr with the names there are.
bool SceneListed(engine::Engine& e, const app::Options& o) {
  if (o.scene.empty()) return true;
  const auto& list = e.scenes().buildList();
  if (std::find(list.begin(), list.end(), o.scene) != list.end()) return true;
  std::string names;
  for (const auto& name : list) names += (names.empty() ? "" : ", ") + name;
  std::fprintf(stderr, "gravball: --scene %s: no such scene; the scenes are: %s\n", o.scene.c_str(),
               names.c_str());
  return false;
}

int RunCheck(const app::Options& o, const std::filesystem::path& assets) {
  RegisterAll();
  std::vector<std::string> problems = engine::CheckContent(assets);
  // Then the rules over all scenes together: ids, where the portals lead, what opens.
  engine::SceneFiles files(assets);
  std::vector<std::string> listProblems;  // reported by CheckContent already
  game::CheckGameContent(files, files.ReadBuildList(listProblems), problems);
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (problems.empty()) {
    std::printf("content check passed: %s\n", assets.string().c_str());
    return 0;
  }
  std::printf("content check failed: %zu problem(s)\n", problems.size());
  return 1;
}

// Plays the input script of --input, if any; false (after printing why) for a bad script.
bool UseInputScript(engine::Engine& e, const app::Options& o) {
  if (o.inputFile.empty()) return true;
  std::vector<engine::InputScriptError> errors;
  auto source = engine::ScriptInputSource::FromFile(o.inputFile, errors);
  if (!source) {
    for (const auto& err : errors) std::fprintf(stderr, "%s\n", err.message.c_str());
    return false;
  }
  e.input()->SetSource(std::move(source));
  return true;
}

int RunHeadless(const app::Options& o, const std::filesystem::path& assets) {
  StartSteps steps;
  RegisterAll();
  steps.registered = Clock::now();
  engine::EngineConfig config;
  config.headless = true;
  config.seed = o.seed;
  config.assetsRoot = assets;
  config.appVersion = app::Version();
  engine::Engine e(config);
  steps.engine = Clock::now();
  if (!engine::InstallSceneFiles(e, config.assetsRoot)) return 1;
  steps.sceneFiles = Clock::now();
  if (!SceneListed(e, o)) return kUnknownScene;
  if (!UseInputScript(e, o)) return 1;
  if (!e.scenes().LoadSceneNow(o.scene)) return 1;
  steps.sceneLoaded = Clock::now();
  // The game may quit before the last frame (the main menu's Quit).
  int ran = 0;
  // Every later scene load, with the first frame of the new scene (a load asked for in a
  // frame happens at its end): scripts/compose-route.py lines scripts up with the loads.
  e.scenes().sceneLoaded.Subscribe(nullptr, [&ran](const engine::SceneInfo& scene) {
    std::printf("loaded %s at frame %d\n", scene.name.c_str(), ran + 1);
  });
  while (ran < o.frames && !e.application().quitRequested()) {
    e.Frame(static_cast<float>(o.dt));
    ++ran;
    if (ran == 1 && o.timings) {
      steps.FirstFrameDone();
      steps.Print(e, false);
    }
  }
  // Quitting waits for the saves still being written.
  engine::DataFolder::WaitForWrites();
  if (e.application().quitRequested()) std::printf("quit after %d frames\n", ran);

  std::printf("scene %s: %d frames of %.6f s, seed %llu\n", e.scenes().activeScene().name.c_str(), o.frames,
              o.dt, static_cast<unsigned long long>(o.seed));
  for (const auto& line : engine::DescribeDynamicBodies(e)) std::printf("%s\n", line.c_str());
  std::printf("world hash %016llx\n", static_cast<unsigned long long>(engine::WorldStateHash(e)));
  // The run played, but what it should have kept is lost: a script or test must hear of it.
  if (game::SaveProblem::Any()) {
    std::fprintf(stderr, "gravball: %s\n", game::SaveProblem::Text().c_str());
    return 1;
  }
  return 0;
}

// Reads and checks a kept level run for --replay; prints one line naming the file and
// the reason, and returns nullopt, for one that cannot be played here.
std::optional<game::RunRecord> ReadReplay(const std::string& path, engine::Engine& e) {
  std::string text, error;
  if (engine::ReadInputFile(path, text, error) != engine::InputFileStatus::Ok) {
    std::fprintf(stderr, "gravball: %s\n", error.c_str());
    return std::nullopt;
  }
  std::string why;
  std::optional<game::RunRecord> r = game::ReadRunRecord(text, why);
  auto refuse = [&path](const std::string& reason) {
    std::fprintf(stderr, "gravball: %s: %s\n", path.c_str(), reason.c_str());
    return std::nullopt;
  };
  if (!r) return refuse(why);
  if (r->gameVersion != app::Version())
    return refuse("recorded by gravball " + r->gameVersion + ", not by this version (" + app::Version() +
                  ")");
  const auto& list = e.scenes().buildList();
  for (const std::string& scene : r->scenes)
    if (std::find(list.begin(), list.end(), scene) == list.end())
      return refuse("its scene '" + scene + "' is not on the build list");
  engine::SceneFiles* files = engine::SceneFilesOf(e);
  if (!files || files->ContentHash(r->scenes) != r->contentHash)
    return refuse("recorded on other content: level " + r->level + " or a template has changed since");
  return r;
}

// Starts playing `record` back in `e`: its level opened on its own (or, for a run begun by
// Start on a fresh game, its main menu), then entered as the run entered it. Returns the
// time trials playing it, or null (after printing why) when the level did not start.
game::TimeTrials* StartReplay(engine::Engine& e, const game::RunRecord& record, const std::string& file,
                              const std::function<void(engine::InputScript)>& install) {
  const float dt = 1.0f / 60.0f;
  if (!e.scenes().LoadSceneNow(record.newGame ? record.startScene : record.scenes.front())) return nullptr;
  game::TimeTrials* trials = nullptr;
  for (int i = 0; i < 600 && !trials; ++i) {
    e.Frame(dt);
    game::TimeTrials* t = game::TimeTrials::instance.Get();
    const game::GameManager* gm = game::GameManager::instance.Get();
    const game::MultiplayerController* players = gm ? gm->multiplayerController.Get() : nullptr;
    const bool ready = record.newGame ? i >= 30
                                      : players && !players->balls.empty() && players->balls.front() &&
                                            players->balls.front()->gameObject().activeInHierarchy();
    if (t && ready) trials = t;
  }
  if (trials) trials->installReplayInput = install;
  if (!trials || !trials->PlayReplay(record)) {
    std::fprintf(stderr, "gravball: %s: the level did not start (no game manager or ball)\n", file.c_str());
    return nullptr;
  }
  return trials;
}

// What a played-back run came to against its record; prints it and the world hash.
int ReportReplay(engine::Engine& e, const game::TimeTrials& trials, const game::RunRecord& record, int ran) {
  const std::optional<game::RunRecord>& played = trials.lastRun();
  if (!trials.replayFinished() || !played) {
    std::printf("replay of %s did not reach the level's end in %d frames\n", record.level.c_str(), ran);
    return 1;
  }
  size_t same = 0;
  const size_t n = std::min(played->ghost.size(), record.ghost.size());
  while (same < n && played->ghost[same] == record.ghost[same]) ++same;
  const bool matches =
      same == n && played->ghost.size() == record.ghost.size() && played->time == record.time;
  std::printf("replay of %s: time %.3f s (recorded %.3f s), %d frames, %zu splits\n", record.level.c_str(),
              played->time, record.time, played->frames, played->splits.size());
  if (matches)
    std::printf("the ball took the recorded path (%zu samples)\n", n);
  else
    std::printf("the ball left the recorded path at sample %zu of %zu\n", same, record.ghost.size());
  std::printf("world hash %016llx\n", static_cast<unsigned long long>(engine::WorldStateHash(e)));
  return matches ? 0 : 1;
}

// --replay FILE --headless: plays a kept level run from its level's load to its end, as
// the game would, and prints its time and the world hash; checks that the ball went the
// way the record says it went. Writes neither the save nor the records.
int RunReplay(const app::Options& o, const std::filesystem::path& assets) {
  RegisterAll();
  engine::EngineConfig config;
  config.headless = true;
  config.seed = o.seed;
  config.assetsRoot = assets;
  config.appVersion = app::Version();
  engine::Engine e(config);
  if (!engine::InstallSceneFiles(e, config.assetsRoot)) return 1;
  std::optional<game::RunRecord> record = ReadReplay(o.replayFile, e);
  if (!record) return 1;
  game::TimeTrials* trials = StartReplay(e, *record, o.replayFile, {});
  if (!trials) return 1;
  const int limit = record->frames + 600;
  int ran = 0;
  while (!trials->replayFinished() && ran < limit && !e.application().quitRequested()) {
    e.Frame(1.0f / 60.0f);
    ++ran;
  }
  return ReportReplay(e, *trials, *record, ran);
}

// --replay FILE in a window: watching a kept run at its real speed (see ReplayWatch).
// Writes nothing.
int RunWatch(const app::Options& o, const std::filesystem::path& assets) {
  RegisterAll();
  engine::EngineConfig config;
  config.headless = false;
  config.seed = o.seed;
  config.assetsRoot = assets;
  config.fullscreen = o.fullscreen;
  config.appVersion = app::Version();
  engine::Engine e(config);
  if (!e.render() || !e.render()->window()) {
    std::fprintf(stderr, "gravball: could not open a window: %s\n", SDL_GetError());
    return 1;
  }
  e.render()->window()->SetIconPng(kGravballIcon, sizeof kGravballIcon);
  if (!engine::InstallSceneFiles(e, config.assetsRoot)) return 1;
  std::optional<game::RunRecord> record = ReadReplay(o.replayFile, e);
  if (!record) return 1;
  if (!e.input()->UseSdlEvents(o.padMappings)) return 1;
  const std::string file = o.replayFile;
  app::ReplayWatch watch(
      e, *record,
      [&e, &record, &file](const std::function<void(engine::InputScript)>& install) {
        return StartReplay(e, *record, file, install);
      },
      kFrameTime, kMaxCatchUpFrames);
  if (!watch.Begin()) return 1;
  const uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t last = SDL_GetPerformanceCounter();
  for (;;) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    if (!watch.Pass(elapsed, o.frames)) break;
    if (watch.framesThisPass() == 0) SDL_Delay(1);
  }
  if (!watch.trials() || !watch.trials()->replayFinished()) {
    std::printf("stopped watching the replay of %s after %d frames\n", record->level.c_str(),
                watch.framesRun());
    return 0;
  }
  return ReportReplay(e, *watch.trials(), *record, watch.framesRun());
}

int RunScreenshot(const app::Options& o, const std::filesystem::path& assets) {
  RegisterAll();
  engine::EngineConfig config;
  config.headless = true;
  config.offscreenRender = true;
  config.seed = o.seed;
  config.assetsRoot = assets;
  config.windowWidth = o.screenshotWidth;
  config.windowHeight = o.screenshotHeight;
  config.appVersion = app::Version();
  engine::Engine e(config);
  if (!engine::InstallSceneFiles(e, config.assetsRoot)) return 1;
  if (!SceneListed(e, o)) return kUnknownScene;
  if (!UseInputScript(e, o)) return 1;
  std::string scene = FirstScene(e, o);
  if (scene.empty() || !e.scenes().LoadSceneNow(scene)) return 1;
  int frames = o.frames > 0 ? o.frames : 1;
  for (int i = 0; i < frames; ++i) e.Frame(kFrameTime);
  if (engine::FileResult r = e.render()->RenderToPng(o.screenshotFile, o.screenshotWidth, o.screenshotHeight);
      !r) {
    std::fprintf(stderr, "gravball: screenshot not written: %s\n", r.error.c_str());
    return 1;
  }
  std::printf("wrote %s (%dx%d) of scene %s\n", o.screenshotFile.c_str(), o.screenshotWidth,
              o.screenshotHeight, scene.c_str());
  return 0;
}

// The window's class on X11 and its app id on Wayland: the desktop entry's id, so that a
// desktop ties the window to the menu entry and its icon. A value already in the
// environment wins.
void NameWindowClass() {
#if defined(__unix__) && !defined(__ANDROID__)
  setenv("SDL_VIDEO_X11_WMCLASS", GRAVBALL_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", GRAVBALL_APP_ID, 0);
#endif
}

// What the window's frame loop keeps from one pass to the next. It owns the engine and
// its own copy of the command line: in a web page the passes run after RunWindow's stack
// is gone.
struct WindowLoop {
  app::Options o;
  StartSteps steps;
  std::unique_ptr<engine::Engine> engine;
  std::string scene;
  uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t last = 0;
  // The first frame is drawn at once rather than a frame's time after the window opens.
  double backlog = kFrameTime;
  int frames = 0;
  int ran = 0;  // game frames the last pass ran
  // The scene the player asked to edit from the level select: the loop ends, and the
  // editor opens in its own window.
  std::string editScene;
#if !defined(__EMSCRIPTEN__)
  // An author trying a scene opened on its own sees a changed scene or template file at
  // once (not while a script replays: a replay loads what it recorded).
  std::unique_ptr<editor::HotReload> hotReload;
#endif

  // One pass of the frame loop: the game frames that the time since the last pass asks
  // for, at most kMaxCatchUpFrames of them. False once the run is over.
  bool Pass() {
    engine::Engine& e = *engine;
    uint64_t now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    ran = 0;
#if !defined(__EMSCRIPTEN__)
    if (const game::GameManager* gm = game::GameManager::instance.Get())
      if (game::MenuController* menus = gm->menuController.Get(); menus && !menus->editorRequest.empty()) {
        editScene = std::exchange(menus->editorRequest, std::string());
        return false;
      }
#endif
    if (watch || StartWatching(e)) {
      // --frames counts the watched frames with the others.
      const bool going = watch->Pass(elapsed, o.frames > 0 ? watch->framesRun() + (o.frames - frames) : 0);
      ran = watch->framesThisPass();
      frames += ran;
      if (e.input()->quitRequested() || e.application().quitRequested() ||
          (o.frames > 0 && frames >= o.frames))
        return false;
      if (!going) StopWatching();
      return true;
    }
    backlog += elapsed;
    bool quit = false;
    while (backlog >= kFrameTime && ran < kMaxCatchUpFrames && !quit) {
      e.Frame(kFrameTime);
      backlog -= kFrameTime;
      ++ran;
      ++frames;
#if !defined(__EMSCRIPTEN__)
      if (hotReload && frames % 30 == 0) hotReload->Poll(e);  // twice a second
#endif
      if (frames == 1) {
        if (o.timings) {
          steps.FirstFrameDone();
          steps.Print(e, true);
        }
        game::MusicTracks::PrefetchWorlds();
      }
      quit = e.input()->quitRequested() || e.application().quitRequested() ||
             (o.frames > 0 && frames >= o.frames);
    }
    if (quit) return false;
    if (ran == kMaxCatchUpFrames) backlog = 0;  // too far behind: drop the backlog
    return true;
  }

  // A run kept by the time trials, watched from the menus (the level select's "Watch best
  // run"): the game asks, the loop plays it with the watch keys until it is over, then
  // hands the game back to the menus.
  std::unique_ptr<app::ReplayWatch> watch;
  bool StartWatching(engine::Engine& e) {
    game::TimeTrials* trials = game::TimeTrials::instance.Get();
    std::optional<game::RunRecord> record = trials ? trials->TakeWatchRequest() : std::nullopt;
    if (!record) return false;
    std::printf("watching the best run of %s\n", record->level.c_str());
    game::RunRecord copy = *record;
    watch = std::make_unique<app::ReplayWatch>(
        e, std::move(*record),
        [trials, copy](const std::function<void(engine::InputScript)>& install) -> game::TimeTrials* {
          trials->installReplayInput = install;
          return trials->PlayReplay(copy) ? trials : nullptr;
        },
        kFrameTime, kMaxCatchUpFrames);
    if (watch->Begin()) return true;
    StopWatching();
    return false;
  }
  void StopWatching() {
    const bool finished = watch->trials() && watch->trials()->replayFinished();
    if (finished)
      ReportReplay(*engine, *watch->trials(), watch->record(), watch->framesRun());
    else
      std::printf("stopped watching the best run of %s after %d frames\n", watch->record().level.c_str(),
                  watch->framesRun());
    std::fflush(stdout);
    watch.reset();
    if (game::TimeTrials* trials = game::TimeTrials::instance.Get()) trials->EndWatch();
    backlog = kFrameTime;
  }

  // What the run prints once it is over; the program's exit status.
  int Finish() {
    engine::Engine& e = *engine;
    // Quitting waits for the saves still being written.
    engine::DataFolder::WaitForWrites();
    if (!o.inputFile.empty()) {
      std::printf("replayed %d frames of %s in scene %s; world hash %016llx\n", frames, o.inputFile.c_str(),
                  e.scenes().activeScene().name.c_str(),
                  static_cast<unsigned long long>(engine::WorldStateHash(e)));
    }
    if (!o.recordFile.empty()) {
      if (engine::FileResult r = e.input()->StopRecording(); !r) {
        std::fprintf(stderr, "gravball: recording not written: %s\n", r.error.c_str());
        return 1;
      }
      std::printf("recorded %d frames to %s; world hash %016llx\n", frames, o.recordFile.c_str(),
                  static_cast<unsigned long long>(engine::WorldStateHash(e)));
      std::printf("replay: gravball --headless --scene %s --frames %d --input %s --seed %llu\n",
                  scene.c_str(), frames, o.recordFile.c_str(), static_cast<unsigned long long>(o.seed));
    }
    std::fflush(stdout);
    return 0;
  }
};

#if !defined(__EMSCRIPTEN__)
int EditThenPlay(const app::Options& o, const std::filesystem::path& assets, const std::string& scene);
#endif

int RunWindow(const app::Options& o, const std::filesystem::path& assets) {
  NameWindowClass();
  // Before anything else starts: without a display the run ends at once with one line
  // saying so.
  const app::DisplayProbe display;
  if (!display.problem().empty()) {
    std::fprintf(stderr, "gravball: %s\n", display.problem().c_str());
    return 1;
  }
  auto loop = std::make_shared<WindowLoop>();
  loop->o = o;
  StartSteps& steps = loop->steps;
  RegisterAll();
  // The music is made while the window opens.
  game::MusicTracks::Prefetch();
  steps.registered = Clock::now();
  engine::EngineConfig config;
  config.headless = false;
  config.seed = o.seed;
  config.assetsRoot = assets;
  config.fullscreen = o.fullscreen;
  // Only a played game records its analytics events; headless runs and checks do not.
  engine::Analytics::SetFileOutput(true);
  config.appVersion = app::Version();
  loop->engine = std::make_unique<engine::Engine>(config);
  engine::Engine& e = *loop->engine;
  steps.engine = Clock::now();
  if (!e.render() || !e.render()->window()) {
    std::fprintf(stderr, "gravball: could not open a window: %s\n", SDL_GetError());
    return 1;
  }
  e.render()->window()->SetIconPng(kGravballIcon, sizeof kGravballIcon);
  if (!engine::InstallSceneFiles(e, config.assetsRoot)) return 1;
  if (!SceneListed(e, o)) return kUnknownScene;
  steps.sceneFiles = Clock::now();
  if (o.inputFile.empty()) {
    if (!e.input()->UseSdlEvents(o.padMappings)) return 1;
  } else {
    // A replay in the window: the script plays the frames at the real frame rate with the
    // same fixed frame time as headless, so it reaches the same world; the window's own
    // keys and pads are ignored, and closing the window still quits.
    std::vector<engine::InputScriptError> errors;
    auto script = engine::ScriptInputSource::FromFile(o.inputFile, errors);
    if (!script) {
      for (const auto& err : errors) std::fprintf(stderr, "%s\n", err.message.c_str());
      return 1;
    }
    auto window = engine::SdlInputSource::Create(o.padMappings);
    if (!window) return 1;
    e.input()->SetSource(std::make_unique<engine::WindowReplaySource>(std::move(script), std::move(window)));
  }
  if (!o.recordFile.empty() && !e.input()->StartRecording(o.recordFile)) return 1;
  steps.input = Clock::now();
  std::string scene = FirstScene(e, o);
  if (scene.empty() || !e.scenes().LoadSceneNow(scene)) return 1;
  steps.sceneLoaded = Clock::now();

  loop->scene = scene;
#if !defined(__EMSCRIPTEN__)
  if (!o.scene.empty() && o.inputFile.empty()) loop->hotReload = std::make_unique<editor::HotReload>(assets);
#endif
  loop->last = SDL_GetPerformanceCounter();
#if defined(__EMSCRIPTEN__)
  // In a web page the browser runs the frame loop, one pass a display frame; this call
  // does not return.
  app::RunInBrowser([loop] { return loop->Pass(); }, [loop] { loop->Finish(); }, &loop->frames);
#else
  while (loop->Pass())
    if (loop->ran == 0) SDL_Delay(1);
  const int status = loop->Finish();
  if (loop->editScene.empty()) return status;
  // The level editor, asked for from the level select: the game's window closes, the
  // editor's opens on the level; when it is closed the game comes back to its menus.
  const std::string edit = loop->editScene;
  loop.reset();
  return EditThenPlay(o, assets, edit);
#endif
  return 0;
}

#if !defined(__EMSCRIPTEN__)
int EditThenPlay(const app::Options& o, const std::filesystem::path& assets, const std::string& scene) {
  // As with --edit: a play-test never touches the player's save, settings or records.
  const std::string playerFolder = engine::DataFolder::Path();
  std::string folder = (std::filesystem::temp_directory_path() / "gravball-editor-XXXXXX").string();
  if (mkdtemp(folder.data())) engine::DataFolder::Override(folder);
  editor::EditorOptions edit;
  edit.assets = assets;
  edit.scene = scene;
  std::printf("opening the level editor on %s\n", scene.c_str());
  std::fflush(stdout);
  const int status = editor::RunEditor(edit);
  engine::DataFolder::Override(playerFolder);
  if (status != 0) return status;
  app::Options again = o;
  again.scene = "MainMenu";
  return RunWindow(again, assets);
}
#endif

// The compiled translations: locale/ beside a program in the build folder, else the
// installed folder at its path relative to the program's (share/locale).
std::filesystem::path LocaleFolder(const std::filesystem::path& programFolder) {
  std::error_code ec;
  if (std::filesystem::is_directory(programFolder / "locale", ec)) return programFolder / "locale";
  return (programFolder / GRAVBALL_LOCALE_FROM_BIN).lexically_normal();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "gravball: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (options->help) {
    std::printf("%s", app::Usage());
    return 0;
  }
  if (options->version) {
    std::printf("%s\n", app::VersionLine().c_str());
    return 0;
  }
  engine::Language::Init(LocaleFolder(app::ExecutableFolder()));
  // The data folder and the preferences of this run, until main returns (in a web page the
  // browser's loop keeps main's stack).
  engine::Platform platform(options->dataDir);
  // Saves killed midway leave their temporary files; nothing else ever removes them.
  if (!options->check) engine::DataFolder::RemoveStaleTempFiles();
#if defined(__EMSCRIPTEN__)
  // A web page has no threads: there the saves are written in the frame.
  engine::DataFolder::SetBackgroundWrites(false);
#else
  // Saves and settings are written on a thread of their own: the frames never wait for
  // the disk.
  engine::DataFolder::SetBackgroundWrites(!options->check);
#endif
  const app::ContentSearch content = app::FindContent(options->assetsDir, app::ExecutableFolder());
  if (!content.folder) {
    std::fprintf(stderr, "gravball: %s\n", content.Error().c_str());
    return 1;
  }
  if (options->check) return RunCheck(*options, *content.folder);
#if !defined(__EMSCRIPTEN__)
  if (!options->editScene.empty()) {
    // A play-test never touches the player's save, settings or records: without
    // --data-dir they go to a folder of this session's own.
    if (options->dataDir.empty()) {
      std::string folder = (std::filesystem::temp_directory_path() / "gravball-editor-XXXXXX").string();
      if (mkdtemp(folder.data())) engine::DataFolder::Override(folder);
    }
    RegisterAll();
    editor::EditorOptions edit;
    edit.assets = *content.folder;
    edit.scene = options->editScene;
    edit.frames = options->frames;
    edit.script = options->inputFile;
    return editor::RunEditor(edit);
  }
#endif
  if (!options->replayFile.empty())
    return options->headless ? RunReplay(*options, *content.folder) : RunWatch(*options, *content.folder);
  if (options->headless) return RunHeadless(*options, *content.folder);
  if (!options->screenshotFile.empty()) return RunScreenshot(*options, *content.folder);
  return RunWindow(*options, *content.folder);
}
