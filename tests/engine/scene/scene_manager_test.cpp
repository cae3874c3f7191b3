/*
 * Checks how a scene manager builds, activates and tears down scenes, mostly by comparing a shared
 * string trace with an exact expected order. Scenes are registered under a name as build steps, a
 * load is requested directly or through an operation handle, and the fixture's loop is run frame
 * by frame to move it on. Behaviours on the objects append to the trace, so several tests clear it
 * after setup to leave only the lines of the phase under test. The last test compares one whole
 * frame, stage by stage.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "scene_fixture.h"

namespace {

using engine::Routine;
using engine::Scene;
using engine::SceneLoadOperation;
using engine::SceneObject;
using testing_support::Recorder;
using testing_support::SceneFixture;

using SceneLoading = SceneFixture;
using Strings = std::vector<std::string>;

// Registers "Main" with `steps` load steps; step i creates a root "part<i>" with a Recorder.
void RegisterMain(SceneFixture& f, int steps) {
  // An async load runs one list entry per frame, so the number of entries decides how many frames
  // the build takes. The index is captured by value because the loop is long over when a step
  // runs; the fixture is captured by reference and has to outlive the registered steps.
  std::vector<engine::SceneLoadStep> list;
  for (int i = 0; i < steps; ++i) {
    list.push_back([&f, i](Scene& scene) {
      f.trace.push_back("step" + std::to_string(i));
      SceneObject* part = scene.CreateObject("part" + std::to_string(i));
      part->AddBehaviour<Recorder>(&f.trace, "part" + std::to_string(i))->logFrames = false;
    });
  }
  f.scenes.RegisterScene("Main", std::move(list));
}

// Progress is 0.9 times the share of finished steps: with 4 steps the first frame gives 0.9 * 1/4
// = 0.225 and the fourth gives 0.9. The rest is reserved for the activation, so while that is
// withheld the value stays at 0.9 and the operation is not done.
TEST_F(SceneLoading, AsyncProgressFollowsStepsAndHoldsAtNinetyPercentUntilAllowed) {
  RegisterMain(*this, 4);
  SceneObject* splash = scenes.CreateObject("splash");
  splash->AddBehaviour<Recorder>(&trace, "splash")->logFrames = false;
  // Uses up the splash's own Awake, OnEnable and Start lines, so that later traces hold only what
  // the load causes.
  loop.RunFrame();
  trace.clear();

  auto op = scenes.LoadSceneAsync("Main");
  op->SetAllowSceneActivation(false);
  std::vector<float> progress;
  for (int frame = 0; frame < 8; ++frame) {
    loop.RunFrame();
    progress.push_back(op->progress());
    EXPECT_FALSE(op->isDone());
  }
  const std::vector<float> expected = {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(progress[i], expected[i]);
  // Built but not awake: a loading scene's behaviours wait for the activation.
  EXPECT_EQ(trace, (Strings{"step0", "step1", "step2", "step3"}));
  // The old scene stays active and searchable during the whole build; it is replaced only at
  // activation.
  EXPECT_EQ(scenes.activeScene().Find("splash"), splash);

  trace.clear();
  op->SetAllowSceneActivation(true);
  loop.RunFrame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The old scene is torn down completely before the first new object wakes, and each new object
  // gets Awake and OnEnable before the next one's turn. Start is missing on purpose: it belongs to
  // the following frame.
  const Strings activation = {
      "splash.OnDisable", "splash.OnDestroy", "part0.Awake",    "part0.OnEnable", "part1.Awake",
      "part1.OnEnable",   "part2.Awake",      "part2.OnEnable", "part3.Awake",    "part3.OnEnable"};
  EXPECT_EQ(trace, activation);
  EXPECT_EQ(scenes.activeScene().name(), "Main");
  EXPECT_EQ(scenes.activeScene().rootCount(), 4u);
  trace.clear();
  loop.RunFrame();
  EXPECT_EQ(trace, (Strings{"part0.Start", "part1.Start", "part2.Start", "part3.Start"}));
}

TEST_F(SceneLoading, ObjectsKeptAcrossLoadsSurviveAndOthersAreDestroyed) {
  RegisterMain(*this, 1);
  SceneObject* manager = scenes.CreateObject("AdManager");
  manager->AddBehaviour<Recorder>(&trace, "kept")->logFrames = false;
  SceneObject* child = manager->CreateChild("child");
  scenes.KeepAcrossLoads(manager);
  SceneObject* doomed = scenes.CreateObject("doomed");
  // The number is saved now because the load destroys the object, after which the pointer must not
  // be followed.
  const int doomedId = doomed->instanceId();
  loop.RunFrame();
  trace.clear();

  scenes.LoadScene("Main");  // outside a frame: at once
  EXPECT_EQ(SceneObject::FindByInstanceId(doomedId), nullptr);
  EXPECT_EQ(scenes.FindObject("AdManager"), manager);
  EXPECT_EQ(manager->FindChild("child"), child);
  EXPECT_EQ(&scenes.keptScene(), manager->scene());
  EXPECT_EQ(TraceOf("kept."), Strings{});  // no OnDisable: it never stopped being live
  loop.RunFrame();
  EXPECT_EQ(scenes.FindObject("part0")->scene(), &scenes.activeScene());
}

// Loads "Main" from its own Update, which must not tear itself down mid-call.
class SceneSwitcher : public engine::Behaviour {
 public:
  explicit SceneSwitcher(std::vector<std::string>* trace) : trace_(trace) {}

 protected:
  void Update() override {
    // Called from inside a frame, this only requests the load. The next line still uses a member,
    // so replacing the scene at once would leave it reading a destroyed object.
    sceneObject()->manager().LoadScene("Main");
    trace_->push_back("switcher still here");
  }
  void OnDestroy() override { trace_->push_back("switcher.OnDestroy"); }

 private:
  std::vector<std::string>* trace_;
};

// Both steps and the activation fit into one RunFrame, so LoadScene does not spread its steps over
// frames as LoadSceneAsync does.
TEST_F(SceneLoading, LoadSceneInsideAFrameWaitsForTheEndOfTheFrame) {
  RegisterMain(*this, 2);
  scenes.CreateObject("switcher")->AddBehaviour<SceneSwitcher>(&trace);
  loop.RunFrame();
  // The new scene is built first, then the old one goes, then the new one wakes.
  const Strings expected = {"switcher still here", "step0",         "step1",
                            "switcher.OnDestroy",  "part0.Awake",   "part0.OnEnable",
                            "part1.Awake",         "part1.OnEnable"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(scenes.activeScene().name(), "Main");
}

TEST_F(SceneLoading, ARoutineDrivesTheLoadLikeASplashBar) {
  RegisterMain(*this, 3);
  // The splash rule: the shown value climbs one percent per frame towards the load's progress,
  // and the scene is allowed to activate only when the shown value reached 100.
  int shown = 0;
  std::vector<int> values;
  // A coroutine lambda reaches its captures through the closure object, so the closure has to stay
  // alive while the routine is suspended. Keeping it in a local that outlasts the frame loop below
  // ensures that.
  auto splash = [&]() -> Routine {
    auto op = scenes.LoadSceneAsync("Main");
    op->SetAllowSceneActivation(false);
    int target = 0;
    for (;;) {
      // Below 0.9 the target is the truncated percentage, about 30 and 60 for the first two of
      // three steps. From 0.9 on it jumps to 100, because progress rises no further until
      // activation is allowed; without the jump the bar would stop near 90 and the routine would
      // wait forever.
      target = op->progress() < 0.9f ? static_cast<int>(op->progress() * 100) : 100;
      // Adds at most one per pass, so the recorded values have no gaps even when the target leaps.
      if (shown < target) values.push_back(++shown);
      if (target == 100 && shown == 100) break;
      co_await engine::EndOfFrame{};
    }
    // This has to come before the wait, since the operation cannot finish while activation is
    // withheld.
    op->SetAllowSceneActivation(true);
    co_await engine::WaitUntilDone(op);
  };
  SceneObject* holder = scenes.CreateObject("splash");
  auto* owner = holder->AddBehaviour<Recorder>(&trace, "splash");
  owner->logFrames = false;
  owner->StartRoutine(splash());
  int frames = 0;
  // The frame limit turns a load that never activates into a failed assertion instead of a hang.
  while (scenes.activeScene().name() != "Main" && frames < 500) {
    loop.RunFrame();
    ++frames;
  }
  ASSERT_EQ(values.size(), 100u);
  ASSERT_EQ(scenes.activeScene().name(), "Main");
  for (int i = 0; i < 100; ++i) EXPECT_EQ(values[i], i + 1);
  EXPECT_GE(frames, 100);
  EXPECT_EQ(routines.runningCount(), 0u);  // the routine died with the splash scene
}

// Loads run one at a time in the order requested. Each needs two frames here, one for its single
// step and one for activation, so after two frames the second load has not run a step.
TEST_F(SceneLoading, LoadsQueueAndUnknownScenesRaise) {
  RegisterMain(*this, 1);
  scenes.RegisterScene("Other", [&](Scene& scene) { scene.CreateObject("other"); });
  EXPECT_THROW(scenes.LoadSceneAsync("Missing"), engine::Error);
  EXPECT_THROW(scenes.LoadScene("Missing"), engine::Error);
  auto first = scenes.LoadSceneAsync("Main");
  auto second = scenes.LoadSceneAsync("Other");
  loop.Run(2);  // Main: one step, then activation
  EXPECT_TRUE(first->isDone());
  EXPECT_FALSE(second->isDone());
  EXPECT_EQ(second->stepsDone(), 0u);
  loop.Run(2);
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(scenes.activeScene().name(), "Other");
  EXPECT_NE(scenes.FindObject("other"), nullptr);
  EXPECT_EQ(scenes.FindObject("part0"), nullptr);
}

// The inner block ends the manager's life while the log still exists, because the Recorders write
// to it during teardown. The active scene's objects go first, then the kept ones, each with
// OnDisable before OnDestroy.
TEST_F(SceneLoading, ManagerTeardownNotifiesEveryObject) {
  std::vector<std::string> log;
  {
    // Declared before the manager, which refers to it, so that it is destroyed after it.
    engine::RoutineScheduler localRoutines(time);
    engine::SceneManager local(localRoutines);
    local.CreateObject("a")->AddBehaviour<Recorder>(&log, "a");
    local.KeepAcrossLoads(local.CreateObject("k"));
    local.keptScene().root(0)->AddBehaviour<Recorder>(&log, "k");
    log.clear();
  }
  EXPECT_EQ(log, (Strings{"a.OnDisable", "a.OnDestroy", "k.OnDisable", "k.OnDestroy"}));
}

}  // namespace

namespace {

// Keeps its own object across loads as soon as it wakes, like a service object of the first
// scene.
class KeepSelf : public engine::Behaviour {
 protected:
  void Awake() override { sceneObject()->manager().KeepAcrossLoads(sceneObject()); }
};

// AdManager is created first, so it leaves the scene while bar is still waiting to wake. A waking
// pass upset by that move would show up as missing lines for bar.
TEST_F(SceneLoading, AnObjectThatKeepsItselfWhileWakingSurvivesTheNextLoad) {
  scenes.RegisterScene("Splash", [&](Scene& scene) {
    scene.CreateObject("AdManager")->AddBehaviour<KeepSelf>();
    scene.CreateObject("bar")->AddBehaviour<Recorder>(&trace, "bar")->logFrames = false;
  });
  RegisterMain(*this, 1);
  scenes.LoadScene("Splash");
  SceneObject* kept = scenes.FindObject("AdManager");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->scene(), &scenes.keptScene());
  EXPECT_EQ(TraceOf("bar."), (Strings{"Awake", "OnEnable"}));  // the rest still woke up

  scenes.LoadScene("Main");
  EXPECT_EQ(scenes.FindObject("AdManager"), kept);
  EXPECT_EQ(scenes.FindObject("bar"), nullptr);
  EXPECT_NE(kept->GetBehaviour<KeepSelf>(), nullptr);
}

// Writes its steps into the trace with the frame's stage, to check the order across modules.
class StageProbe : public engine::Behaviour {
 public:
  StageProbe(std::vector<std::string>* trace, std::string label, int order)
      : Behaviour(order), trace_(trace), label_(std::move(label)) {}

 protected:
  void Start() override {
    // Both routines reach their first wait during the first frame, so the second frame, the one
    // that is compared, resumes each exactly once.
    StartRoutine(EveryFrame(trace_, label_));
    StartRoutine(AtEndOfFrame(trace_, label_));
  }
  void Update() override { trace_->push_back(label_ + ".Update"); }
  void FixedUpdate() override { trace_->push_back(label_ + ".FixedUpdate"); }
  void LateUpdate() override { trace_->push_back(label_ + ".LateUpdate"); }

 private:
  // Static, with its data passed as parameters: the coroutine frame holds its own copies and needs
  // no member of the behaviour after a wait.
  static Routine EveryFrame(std::vector<std::string>* trace, std::string label) {
    for (;;) {
      co_await engine::NextFrame{};
      trace->push_back(label + ".routine");
    }
  }
  static Routine AtEndOfFrame(std::vector<std::string>* trace, std::string label) {
    for (;;) {
      co_await engine::EndOfFrame{};
      trace->push_back(label + ".endOfFrame");
    }
  }
  std::vector<std::string>* trace_;
  std::string label_;
};

// Within a stage the lower execution order runs first, so root at -1000 precedes view at 0
// although it was created later. Routines waiting for the next frame resume after all Update
// calls, and behaviours' FixedUpdate calls come before physics and triggers.
TEST_F(SceneLoading, OneFrameRunsEveryModuleInTheEngineOrder) {
  using engine::FrameStage;
  namespace order = engine::frame_order;
  time.SetFixedDeltaTime(1.0f / 60.0f);  // exactly one fixed step per frame
  loop.Add(FrameStage::Input, order::kPlatformEvents, [&] { trace.push_back("events"); });
  loop.Add(FrameStage::Input, order::kInputPolling, [&] { trace.push_back("joystick"); });
  loop.Add(FrameStage::FixedUpdate, order::kPhysics, [&] { trace.push_back("physics"); });
  loop.Add(FrameStage::FixedUpdate, order::kTriggers, [&] { trace.push_back("triggers"); });
  loop.Add(FrameStage::Draw, [&] { trace.push_back("draw"); });
  scenes.CreateObject("view")->AddBehaviour<StageProbe>(&trace, "view", 0);
  scenes.CreateObject("GameControler")->AddBehaviour<StageProbe>(&trace, "root", -1000);
  SceneObject* doomed = scenes.CreateObject("doomed");
  doomed->AddBehaviour<Recorder>(&trace, "doomed")->logFrames = false;
  loop.RunFrame();  // Start runs here, and the routines begin waiting
  // The trace is cleared after this call, so the doomed lines at the end of the expected list
  // prove that teardown waits until the end-of-frame routines have run.
  doomed->Destroy();
  trace.clear();

  loop.RunFrame();
  const Strings expected = {"events",
                            "joystick",
                            "root.Update",
                            "view.Update",
                            "root.routine",
                            "view.routine",
                            "root.FixedUpdate",
                            "view.FixedUpdate",
                            "physics",
                            "triggers",
                            "root.LateUpdate",
                            "view.LateUpdate",
                            "draw",
                            "root.endOfFrame",
                            "view.endOfFrame",
                            "doomed.OnDisable",
                            "doomed.OnDestroy"};
  EXPECT_EQ(trace, expected);
}

}  // namespace
