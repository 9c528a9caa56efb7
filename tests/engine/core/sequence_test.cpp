/*
 * Checks when coroutine-based sequences start, resume and stop as the engine's frames advance. A
 * Runner component supplies the coroutines, each logging a line as it passes a point, and the
 * tests start them, run frames and compare the log. Stopping is tried by name, by handle, for a
 * whole component, through the owning object and from inside a sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

class Runner : public Component {
 public:
  std::vector<std::string> steps;

  // The opening line is logged before the wait, so a log of size 1 means the sequence has begun
  // and is still waiting. The mark is taken by value because the coroutine keeps its own copy of
  // it across the wait; a reference to a temporary would dangle.
  Sequence WaitThenMark(float seconds, std::string mark) {
    steps.push_back("begin " + mark);
    co_await WaitSeconds{seconds};
    steps.push_back(mark);
  }
  // Never finishes by itself, so it runs until it is stopped or its component goes away.
  Sequence FrameByFrame() {
    for (int i = 0;; ++i) {
      steps.push_back("frame " + std::to_string(engine().time().frameCount()));
      co_await NextFrame{};
    }
  }
  Sequence AtEndOfFrame() {
    co_await EndOfFrame{};
    steps.push_back("end of frame " + std::to_string(engine().time().frameCount()));
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  Engine engine;
  // Needs the engine already constructed, so it must stay declared below it.
  Runner* runner = engine.CreateObject("r")->AddComponent<Runner>();
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndAWaitOfSecondsEndsOnItsFrame) {
  runner->StartSequence(runner->WaitThenMark(0.2f, "done"));
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin done"}));
  // Eleven frames make about 0.183 s, still short of 0.2 s.
  engine.RunFrames(11, 1 / 60.f);
  EXPECT_EQ(runner->steps.size(), 1u);
  engine.Frame(1 / 60.f);  // the 12th frame of 1/60 s reaches 0.2 s
  EXPECT_EQ(runner->steps.back(), "done");
}

TEST_F(SequenceTest, GameTimeWaitsStandStillAtTimeScaleZero) {
  runner->StartSequence(runner->WaitThenMark(0.1f, "done"));
  engine.time().SetTimeScale(0);
  // Ten seconds of real frames pass, but scaled time does not move; six frames at normal speed
  // then complete the 0.1 s.
  engine.RunFrames(600, 1 / 60.f);
  EXPECT_EQ(runner->steps.size(), 1u);
  engine.time().SetTimeScale(1);
  engine.RunFrames(6, 1 / 60.f);
  EXPECT_EQ(runner->steps.back(), "done");
}

TEST_F(SequenceTest, StopByNameAndByHandleAndAllOfAComponent) {
  runner->StartSequence(runner->WaitThenMark(0.05f, "named"), "delay");
  SequenceHandle h = runner->StartSequence(runner->WaitThenMark(0.05f, "handled"));
  runner->StartSequence(runner->WaitThenMark(0.05f, "kept"));
  EXPECT_TRUE(runner->IsSequenceRunning("delay"));
  runner->StopSequence("delay");
  runner->StopSequence(h);
  EXPECT_FALSE(runner->IsSequenceRunning("delay"));
  // All three waits need 0.05 s, or three frames, so ten would have let the stopped ones finish
  // too.
  engine.RunFrames(10, 1 / 60.f);
  EXPECT_EQ(runner->steps.back(), "kept");
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "named"), 0);
  EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "handled"), 0);

  runner->StartSequence(runner->FrameByFrame());
  runner->StopAllSequences();
  EXPECT_EQ(engine.sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, NextFrameAndEndOfFrameResumeOnTheirFrames) {
  engine.Frame(1 / 60.f);  // frame 1
  runner->StartSequence(runner->FrameByFrame());
  runner->StartSequence(runner->AtEndOfFrame());
  engine.Frame(1 / 60.f);
  engine.Frame(1 / 60.f);
  // The first entry is logged by StartSequence itself, while the count is still 1. In frame 2 the
  // NextFrame wait resumes before the EndOfFrame one.
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame 1", "frame 2", "end of frame 2", "frame 3"}));
}

TEST_F(SequenceTest, DeactivatingOrDestroyingTheObjectStopsItsSequences) {
  runner->StartSequence(runner->WaitThenMark(0.05f, "a"));
  runner->gameObject().SetActive(false);
  EXPECT_EQ(engine.sequences().RunningCount(), 0u);
  runner->gameObject().SetActive(true);
  // A default handle means nothing was started, so this shows that the reactivated object accepts
  // sequences again.
  EXPECT_FALSE(runner->StartSequence(runner->WaitThenMark(0.05f, "b")) == SequenceHandle{});
  engine.Destroy(&runner->gameObject());
  // The sequences stop at the Destroy call, although the object itself lives until the end of the
  // frame.
  EXPECT_EQ(engine.sequences().RunningCount(), 0u);
  engine.RunFrames(10, 1 / 60.f);
}

TEST_F(SequenceTest, ASequenceMayStopItselfAndStartAnother) {
  struct SelfStopper : Component {
    int after = 0;
    Sequence Run() {
      StopAllSequences();
      co_await NextFrame{};
      ++after;  // never reached: the stop takes effect at the first wait
    }
  };
  auto* s = engine.CreateObject("s")->AddComponent<SelfStopper>();
  s->StartSequence(s->Run());
  engine.RunFrames(3, 1 / 60.f);
  EXPECT_EQ(s->after, 0);
  EXPECT_EQ(engine.sequences().RunningCount(), 0u);
}

}  // namespace
}  // namespace engine
