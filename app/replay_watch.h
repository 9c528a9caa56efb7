// Watching a kept level run in the window, at its real speed or faster: Space pauses, 1,
// 2 and 4 set the speed (x1, x2, x4), R plays it again from the start, Escape (or closing
// the window) ends the watching; on a pad A pauses, X steps the speed, Y plays again and B
// ends; a click pauses. A caption on the HUD names the controls of the device in use. When the run has
// reached its end its last picture stays for two seconds.
//
// While it watches, the engine's input source is wrapped: the window's keys steer the
// watching and nothing else, and the game's frames play only the replay's input. The
// destructor gives the input its own source back. Game frames advance by the window
// loop's fixed frame time, several per pass at a higher speed and none while paused, so
// the run plays exactly as it played when recorded. Writes nothing (the time trials'
// playing back is read-only). Main thread only; one at a time per engine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_script.h"
#include "game/progress/run_record.h"

namespace engine {
class Engine;
}

namespace game {
class TimeTrials;
}

namespace app {

class WatchSource;

class ReplayWatch {
 public:
  // Starts the level of the run so that its playback can begin; returns the time trials
  // that play it, or null when it did not start. Called for the first start and for each R.
  using Starter = std::function<game::TimeTrials*(const std::function<void(engine::InputScript)>& install)>;

  // `frameTime`: seconds of game time per frame; `maxCatchUp`: most frames run in one
  // pass at x1 after a stall.
  ReplayWatch(engine::Engine& e, game::RunRecord record, Starter start, float frameTime, int maxCatchUp);
  ~ReplayWatch();
  ReplayWatch(const ReplayWatch&) = delete;
  ReplayWatch& operator=(const ReplayWatch&) = delete;

  // Starts the playback; false (after the starter said why) when the level did not start.
  bool Begin();
  // One pass of the window loop, `elapsed` real seconds after the last: runs the frames
  // they ask for at the chosen speed and follows the watch keys. False once the watching
  // is over (Escape, the window closed, the run ended two seconds ago, or `frameLimit`
  // frames run in all when it is above 0).
  bool Pass(double elapsed, int frameLimit = 0);

  game::TimeTrials* trials() const { return trials_; }
  const game::RunRecord& record() const { return record_; }
  int framesRun() const { return ran_; }
  int framesThisPass() const { return ranThisPass_; }

 private:
  void Caption();

  engine::Engine& e_;
  game::RunRecord record_;
  Starter start_;
  float frameTime_;
  int maxCatchUp_;
  WatchSource* watch_ = nullptr;  // owned by the engine's input while watching
  game::TimeTrials* trials_ = nullptr;
  int speed_ = 1;
  bool paused_ = false;
  double backlog_;
  double endedFor_ = -1;
  double idle_ = 0;
  std::vector<engine::InputEvent> padsBefore_;  // the pads plugged in when the watching began  // seconds
                                                // since the window was last read while nothing played
  int ran_ = 0;
  int ranThisPass_ = 0;
};

}  // namespace app
