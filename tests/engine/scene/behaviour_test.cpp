/*
 * Drives scene objects through whole frames and compares the notifications their behaviours
 * receive with an expected list. Recorder behaviours append lines such as "r.Awake" to one shared
 * trace, so the order across objects is checked along with the steps themselves; many tests clear
 * it after setting up to drop the lines that attaching causes. Attaching, activating and
 * reparenting notify at once, while Start and the updates come from running the loop. Destruction
 * is carried out at the end of a frame, so its outcome is checked after a frame has run.
 */
#include "engine/scene/behaviour.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/scene/behaviour_registry.h"
#include "scene_fixture.h"

namespace {

using engine::Behaviour;
using engine::BehaviourRegistry;
using engine::FrameStage;
using engine::SceneObject;
using testing_support::Recorder;
using testing_support::SceneFixture;

using Behaviours = SceneFixture;
using Strings = std::vector<std::string>;

TEST_F(Behaviours, StepsRunAwakeOnEnableAtAttachStartBeforeFirstUpdateThenEachFrame) {
  // Marks the Draw stage in the trace, which shows that LateUpdate comes before it and where one
  // frame ends.
  loop.Add(FrameStage::Draw, [&] { trace.push_back("draw"); });
  SceneObject* object = scenes.CreateObject("tank");
  object->AddBehaviour<Recorder>(&trace, "r");
  EXPECT_EQ(trace, (Strings{"r.Awake", "r.OnEnable"}));
  trace.clear();

  time.SetFixedDeltaTime(1.0f / 60.0f);  // one fixed step per frame
  // behaviour(0) gives the base type, so the cast is needed to reach the recorder's switch for
  // FixedUpdate lines.
  static_cast<Recorder*>(object->behaviour(0))->logFixed = true;
  loop.Run(2);
  const Strings expected = {"r.Start",  "r.Update",      "r.FixedUpdate", "r.LateUpdate", "draw",
                            "r.Update", "r.FixedUpdate", "r.LateUpdate",  "draw"};
  EXPECT_EQ(trace, expected);
}

TEST_F(Behaviours, ExecutionOrderDecidesTheStepOrderTiesKeepAttachOrder) {
  SceneObject* a = scenes.CreateObject("a");
  SceneObject* b = scenes.CreateObject("b");
  // Lower orders run first. Of the equal ones, tie1 was attached before tie2 and must run first,
  // although its object b was created after a.
  a->AddBehaviour<Recorder>(&trace, "late", 10);
  b->AddBehaviour<Recorder>(&trace, "tie1");
  a->AddBehaviour<Recorder>(&trace, "tie2");
  auto* root = b->AddBehaviour<Recorder>(&trace, "root", -100);  // the game's root controller
  auto* moved = a->AddBehaviour<Recorder>(&trace, "moved");
  // Changed after attaching, so the new order has to move a behaviour already in place: at 50 it
  // runs after "late" at 10.
  moved->SetExecutionOrder(50);
  trace.clear();
  loop.RunFrame();
  Strings updates;
  for (const auto& line : trace) {
    // ".Update" is 7 characters long. The dot keeps out "root.LateUpdate" and "root.FixedUpdate",
    // and the size test comes first because size() - 7 would wrap round on a shorter line.
    if (line.size() > 7 && line.compare(line.size() - 7, 7, ".Update") == 0)
      updates.push_back(line);
  }
  EXPECT_EQ(updates,
            (Strings{"root.Update", "tie1.Update", "tie2.Update", "late.Update", "moved.Update"}));
  EXPECT_EQ(root->executionOrder(), -100);
}

// An object is active in the hierarchy only while its own flag and those of its ancestors are set.
// Behaviours hear of changes in that combined state, so of the first four SetActive calls only the
// first and the last notify.
TEST_F(Behaviours, ActiveInHierarchyDrivesEnableAndDisableNotifications) {
  SceneObject* parent = scenes.CreateObject("parent");
  SceneObject* child = parent->CreateChild("child");
  child->AddBehaviour<Recorder>(&trace, "c");
  trace.clear();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  child->SetActive(false);  // already inactive in hierarchy: no notification
  parent->SetActive(true);  // child still inactive itself: no notification
  child->SetActive(true);
  EXPECT_EQ(trace, (Strings{"c.OnDisable", "c.OnEnable"}));
  trace.clear();

  // Start was still due, so it comes with this frame. The OnDisable after it is sent by SetActive
  // itself, and the second frame adds nothing.
  loop.RunFrame();
  parent->SetActive(false);
  loop.RunFrame();  // inactive: no steps at all
  EXPECT_EQ(trace, (Strings{"c.Start", "c.Update", "c.LateUpdate", "c.OnDisable"}));
}

// Moving an object between parents changes whether it is active in the hierarchy; its
// behaviours (and its children's) hear of exactly those changes.
TEST_F(Behaviours, ReparentingAcrossInactiveParentsNotifiesTheWholeSubtree) {
  struct Case {
    const char* what;
    bool fromActive;  // the old parent is active
    bool toActive;    // the new parent is active (false: under an inactive one)
    // Wins over toActive, which then only sets the state of a target that is not used.
    bool toRoot;      // move to the scene root instead
    Strings expected;
    bool activeAfter;
  };
  // A notification needs a change of activeInHierarchy, so a move between two active or two
  // inactive parents expects an empty trace. Where there is one, the moved object hears before its
  // child.
  const Case cases[] = {
      {"active to inactive", true, false, false, {"m.OnDisable", "g.OnDisable"}, false},
      {"inactive to active", false, true, false, {"m.OnEnable", "g.OnEnable"}, true},
      {"inactive to root", false, true, true, {"m.OnEnable", "g.OnEnable"}, true},
      {"active to active", true, true, false, {}, true},
      {"inactive to inactive", false, false, false, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* from = scenes.CreateObject("from");
    SceneObject* to = scenes.CreateObject("to");
    SceneObject* moved = from->CreateChild("moved");
    SceneObject* grandchild = moved->CreateChild("grandchild");
    moved->AddBehaviour<Recorder>(&trace, "m");
    grandchild->AddBehaviour<Recorder>(&trace, "g");
    // Awake and enable while active, so that later enable steps are plain OnEnable.
    from->SetActive(c.fromActive);
    to->SetActive(c.toActive);
    trace.clear();

    // A null parent stands for the scene root, which counts as active.
    moved->SetParent(c.toRoot ? nullptr : to);
    EXPECT_EQ(trace, c.expected);
    EXPECT_EQ(moved->activeInHierarchy(), c.activeAfter);
    EXPECT_EQ(grandchild->activeInHierarchy(), c.activeAfter);
    EXPECT_TRUE(grandchild->activeSelf());
    // In the root case `moved` hangs under neither parent, so it is destroyed by itself. The frame
    // carries the destruction out, and clearing the trace keeps the teardown lines out of the next
    // case.
    from->Destroy();
    to->Destroy();
    moved->Destroy();
    loop.RunFrame();
    trace.clear();
  }
}

// Three conditions follow one another: Awake waits until the object is active, OnEnable also needs
// the behaviour enabled, and Start waits for the next frame after that.
TEST_F(Behaviours, BehavioursOnInactiveObjectsAwakeOnlyWhenFirstActivated) {
  SceneObject* object = scenes.CreateObject("hidden");
  object->SetActive(false);
  auto* r = object->AddBehaviour<Recorder>(&trace, "r");
  r->SetEnabled(false);
  loop.RunFrame();
  EXPECT_TRUE(trace.empty());

  object->SetActive(true);  // Awake even though disabled; no OnEnable
  EXPECT_EQ(trace, (Strings{"r.Awake"}));
  r->SetEnabled(true);
  // Enabling sent OnEnable at once, but no frame has run since, so Start is still due.
  EXPECT_FALSE(r->started());
  loop.RunFrame();
  r->SetEnabled(false);
  r->SetEnabled(true);  // Start never runs twice
  loop.RunFrame();
  const Strings expected = {"r.Awake",     "r.OnEnable", "r.Start",  "r.Update",    "r.LateUpdate",
                            "r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"};
  EXPECT_EQ(trace, expected);
}

TEST_F(Behaviours, DestroyIsDeferredToTheEndOfTheFrameAndStopsSteps) {
  SceneObject* object = scenes.CreateObject("o");
  SceneObject* child = object->CreateChild("child");
  object->AddBehaviour<Recorder>(&trace, "parent");
  child->AddBehaviour<Recorder>(&trace, "child");
  loop.RunFrame();
  trace.clear();

  // Runs late in the Update stage, after both behaviours had their Update. That is why the
  // expected list has their Update lines but no LateUpdate.
  loop.Add(FrameStage::Update, 50, [&] {
    if (time.frameCount() == 2) object->Destroy();
  });
  loop.Add(FrameStage::Draw, [&] { trace.push_back("draw"); });
  loop.RunFrame();
  // Teardown follows Draw, so the objects still exist while the frame is drawn. The parent goes
  // first, with OnDisable before OnDestroy on each object.
  const Strings expected = {"parent.Update",    "child.Update",     "draw",
                            "parent.OnDisable", "parent.OnDestroy", "child.OnDisable",
                            "child.OnDestroy"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(scenes.activeScene().rootCount(), 0u);
}

TEST_F(Behaviours, DestroyingOneBehaviourKeepsItsObject) {
  SceneObject* object = scenes.CreateObject("o");
  auto* a = object->AddBehaviour<Recorder>(&trace, "a");
  auto* b = object->AddBehaviour<Recorder>(&trace, "b");
  // Leaves the update lines out of the trace; Start and the teardown lines are still written.
  b->logFrames = false;
  a->logFrames = false;
  a->Destroy();
  trace.clear();
  loop.RunFrame();
  // `a` was marked before its first frame, so it never gets Start, yet it still receives OnDisable
  // and OnDestroy at the end of the frame.
  EXPECT_EQ(trace, (Strings{"b.Start", "a.OnDisable", "a.OnDestroy"}));
  ASSERT_EQ(object->behaviourCount(), 1u);
  EXPECT_EQ(object->behaviour(0), b);
  EXPECT_EQ(object->GetBehaviour<Recorder>(), b);
}

// Starts a routine that ticks every frame and marks its own destruction.
class Ticker : public Behaviour {
 public:
  // Both counters belong to the caller and must outlive the routine, since freeing it still writes
  // to `freed`.
  Ticker(int* ticks, int* freed) : ticks_(ticks), freed_(freed) {}

 protected:
  void Start() override { StartRoutine(Tick(ticks_, freed_)); }

 private:
  // Lives in the coroutine's frame. The loop in Tick has no end, so the destructor runs only when
  // the routine is destroyed from outside, and each count stands for one freed routine.
  struct Flag {
    int* freed;
    ~Flag() { ++*freed; }
  };
  // Static, with the pointers as parameters: they are copied into the coroutine's frame, so the
  // routine does not reach through the Ticker.
  static engine::Routine Tick(int* ticks, int* freed) {
    Flag flag{freed};
    for (;;) {
      ++*ticks;
      co_await engine::NextFrame{};
    }
  }
  int* ticks_;
  int* freed_;
};

TEST_F(Behaviours, RoutinesDieWithTheirBehaviour) {
  int ticks = 0, freed = 0;
  SceneObject* object = scenes.CreateObject("o");
  object->AddBehaviour<Ticker>(&ticks, &freed);
  SceneObject* other = scenes.CreateObject("other");
  auto* survivor = other->AddBehaviour<Ticker>(&ticks, &freed);
  loop.Run(3);
  // A routine ticks first in the frame that starts it, so two of them over three frames give 6.
  EXPECT_EQ(ticks, 2 * 3);
  EXPECT_EQ(routines.CountFor(static_cast<Behaviour*>(survivor)), 1u);
  object->Destroy();
  loop.RunFrame();  // both tick once more, then the destroyed one's routine is freed
  EXPECT_EQ(freed, 1);
  loop.Run(2);
  // Four frames with both routines and two with the survivor alone: 8 + 2 = 10.
  EXPECT_EQ(ticks, 2 * 4 + 2);
  EXPECT_EQ(routines.runningCount(), 1u);
  other->Destroy();  // before the counters above go out of scope
  loop.RunFrame();
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(routines.runningCount(), 0u);
}

TEST_F(Behaviours, TriggerAndPauseNotificationsReachLiveBehavioursOnly) {
  SceneObject* tank = scenes.CreateObject("tank");
  auto* on = tank->AddBehaviour<Recorder>(&trace, "on");
  auto* off = tank->AddBehaviour<Recorder>(&trace, "off");
  off->SetEnabled(false);
  SceneObject* hidden = scenes.CreateObject("hidden");
  hidden->AddBehaviour<Recorder>(&trace, "hidden");
  hidden->SetActive(false);
  SceneObject* shell = scenes.CreateObject("shell");
  shell->SetTag("Bullet");
  trace.clear();

  // Both recorders sit on the same active object, so only the enabled flag tells them apart: "on"
  // hears the trigger and "off" does not. The hidden object's behaviour is enabled but its object
  // is inactive, which silences it as well.
  tank->SendTriggerEnter2D({shell, shell->tag(), shell->instanceId()});
  hidden->SendTriggerEnter2D({shell, shell->tag(), shell->instanceId()});
  scenes.SendApplicationPause(true);
  scenes.SendApplicationPause(false);
  const Strings expected = {"on.Trigger:Bullet:" + std::to_string(shell->instanceId()), "on.Pause",
                            "on.Resume"};
  EXPECT_EQ(trace, expected);
  EXPECT_TRUE(on->isActiveAndEnabled());
}

// Two distinct empty types, so that one name can be claimed by a second class.
class Registered : public Behaviour {};
class Other : public Behaviour {};

TEST_F(Behaviours, RegistryAttachesByClassName) {
  BehaviourRegistry::Register<Registered>("ClassicMapLogic");
  BehaviourRegistry::Register<Registered>("ClassicMapLogic");  // again: harmless
  // Repeating the same name and class is accepted, but giving a taken name to another class
  // throws.
  EXPECT_THROW(BehaviourRegistry::Register<Other>("ClassicMapLogic"), engine::Error);

  SceneObject* map = scenes.CreateObject("Map");
  Behaviour* logic = map->AddBehaviour("ClassicMapLogic");
  ASSERT_NE(logic, nullptr);
  EXPECT_NE(dynamic_cast<Registered*>(logic), nullptr);
  EXPECT_EQ(logic->className(), "ClassicMapLogic");
  EXPECT_EQ(logic->sceneObject(), map);
  EXPECT_EQ(map->GetBehaviour("ClassicMapLogic"), logic);
  EXPECT_EQ(map->GetBehaviour<Registered>(), logic);
  EXPECT_EQ(map->GetBehaviour<Other>(), nullptr);
  // Typed attachment of a registered class uses its registered name.
  EXPECT_EQ(map->AddBehaviour<Registered>()->className(), "ClassicMapLogic");

  // Caught by hand because both the message and the hint are examined: the message must name the
  // class asked for and the hint must mention registering.
  try {
    map->AddBehaviour("NoSuchLogic");
    FAIL() << "unknown class names must raise";
  } catch (const engine::Error& error) {
    EXPECT_NE(std::string(error.what()).find("NoSuchLogic"), std::string::npos);
    EXPECT_NE(error.hint().find("Register"), std::string::npos);
  }
  // Registration goes through static calls, not the fixture, so it is undone here to keep the name
  // from later tests.
  BehaviourRegistry::Clear();
  EXPECT_FALSE(BehaviourRegistry::Contains("ClassicMapLogic"));
}

TEST_F(Behaviours, GetBehaviourInChildrenSkipsInactiveUnlessAsked) {
  SceneObject* root = scenes.CreateObject("root");
  SceneObject* a = root->CreateChild("a");
  SceneObject* b = a->CreateChild("b");
  auto* deep = b->AddBehaviour<Recorder>(&trace, "deep");
  EXPECT_EQ(root->GetBehaviourInChildren<Recorder>(), deep);
  // b keeps its own active flag, but its parent now makes it inactive in the hierarchy, so the
  // plain search passes over it. Passing true includes such objects.
  a->SetActive(false);
  EXPECT_EQ(root->GetBehaviourInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetBehaviourInChildren<Recorder>(true), deep);
}

// Adds a behaviour and destroys another from inside its own Update.
class Spawner : public Behaviour {
 public:
  // The victim is kept as a plain pointer and must still exist when the first Update runs.
  Spawner(std::vector<std::string>* trace, Behaviour* victim) : trace_(trace), victim_(victim) {}

 protected:
  void Update() override {
    // Acts once only: by the second frame the victim has been destroyed and victim_ must not be
    // followed again.
    if (done_) return;
    done_ = true;
    // Adds a behaviour while the loop is going through the Update stage, which must not upset the
    // steps still to come.
    sceneObject()->CreateChild("spawned")->AddBehaviour<Recorder>(trace_, "spawned");
    victim_->sceneObject()->Destroy();
  }

 private:
  std::vector<std::string>* trace_;
  Behaviour* victim_;
  bool done_ = false;
};

TEST_F(Behaviours, BehavioursAddedOrDestroyedDuringUpdateAreHandledSafely) {
  SceneObject* victimObject = scenes.CreateObject("victim");
  auto* victim = victimObject->AddBehaviour<Recorder>(&trace, "victim", 10);
  scenes.CreateObject("spawner")->AddBehaviour<Spawner>(&trace, victim);
  loop.RunFrame();  // Start for both, then the spawner's Update runs first (order 0 < 10)
  loop.RunFrame();
  // The victim was marked during the first frame's Update: it gets no Update or LateUpdate,
  // and its teardown comes at the end of that frame.
  const Strings victimSteps = TraceOf("victim.");
  EXPECT_EQ(victimSteps, (Strings{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
  // One Update and one LateUpdate over two frames: the behaviour added during the first frame's
  // Update takes neither in that frame and gets both in the second.
  const Strings spawnedSteps = TraceOf("spawned.");
  EXPECT_EQ(spawnedSteps, (Strings{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

}  // namespace
