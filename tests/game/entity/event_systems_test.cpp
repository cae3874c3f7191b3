/*
 * Drives GameEventSystems through its whole cycle: a listener is added to an entity, a component
 * of that entity is replaced, and the next Execute delivers the current value to the listeners.
 * Changes gather between two calls of Execute, and each entity is delivered once per round and
 * event, however often it changed. Recorder and NamedAngleListener write calls down as text, so
 * one comparison covers who was called, how often, in which order and with which value. The
 * fixture resets the shared contexts around each test, so entities do not carry over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/ecs/group.h"
#include "game/entity/contexts.h"
#include "game/entity/game_event_systems.h"
#include "game/entity/game_matcher.h"

namespace {

// Listens to all twelve events and writes one line per call.
struct Recorder : IAngleListener,
                  IAnimalNameListener,
                  IBoneAngleListener,
                  IConfigDataListener,
                  ILevelUpListener,
                  IMoveToPositionListener,
                  IMoveTowardAngleListener,
                  IRotateToAngleListener,
                  ISkinNameListener,
                  IUpdateGameTimeListener,
                  IUpdateGameViewUIListener,
                  IUpdateVehicleUIListener {
  // In call order, the event name followed by its values, for example "MoveToPosition 4,5 6".
  std::vector<std::string> calls;
  std::function<void(GameEntity*)> during;  // runs inside every call

  // The text is stored before during runs. A callback therefore finds its own call already in
  // calls (size 1 inside the first one), and a call whose callback throws is still recorded.
  void Note(GameEntity* e, const std::string& text) {
    calls.push_back(text);
    if (during) during(e);
  }
  // Cuts the fraction off, so 4.9 would be logged as "4". Tests need whole numbers for a wrong
  // value to show.
  static std::string F(float v) { return std::to_string(static_cast<int>(v)); }

  void OnAngle(GameEntity* e, float v) override { Note(e, "Angle " + F(v)); }
  void OnAnimalName(GameEntity* e, const std::string& v, bool loop) override {
    Note(e, "AnimalName " + v + (loop ? " loop" : " once"));
  }
  void OnBoneAngle(GameEntity* e, float v) override { Note(e, "BoneAngle " + F(v)); }
  // Records whether a row arrived, not which one.
  void OnConfigData(GameEntity* e, ConfigRow v) override {
    Note(e, std::string("ConfigData ") + (v == nullptr ? "null" : "row"));
  }
  void OnLevelUp(GameEntity* e, int v) override { Note(e, "LevelUp " + std::to_string(v)); }
  void OnMoveToPosition(GameEntity* e, engine::Vector2 v, float s) override {
    Note(e, "MoveToPosition " + F(v.x) + "," + F(v.y) + " " + F(s));
  }
  void OnMoveTowardAngle(GameEntity* e, float a, float s) override {
    Note(e, "MoveTowardAngle " + F(a) + " " + F(s));
  }
  void OnRotateToAngle(GameEntity* e, float a) override { Note(e, "RotateToAngle " + F(a)); }
  void OnSkinName(GameEntity* e, const std::string& v) override { Note(e, "SkinName " + v); }
  void OnUpdateGameTime(GameEntity* e, bool v) override {
    Note(e, std::string("UpdateGameTime ") + (v ? "true" : "false"));
  }
  // The group is counted at the moment of delivery, not when the component was replaced.
  void OnUpdateGameViewUI(GameEntity* e, GameEntity* player, engine::ecs::Group* g) override {
    Note(e, std::string("UpdateGameViewUI ") + (player == e ? "self" : "other") + " " +
                std::to_string(g->count()));
  }
  void OnUpdateVehicleUI(GameEntity* e, bool hit) override {
    Note(e, std::string("UpdateVehicleUI ") + (hit ? "hit" : "no"));
  }
};

class EventSystemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Contexts::ResetSharedInstance();
    // Built after the reset, because the systems attach to the contexts they are given and would
    // otherwise be tied to the discarded ones.
    systems = std::make_unique<GameEventSystems>(Contexts::sharedInstance());
  }
  void TearDown() override {
    // The reverse of SetUp: the systems go first, while the contexts they were built on still
    // exist.
    systems.reset();
    Contexts::ResetSharedInstance();
  }
  // Fetched on each call and not kept, since a reset replaces the instance behind it.
  GameContext& game() { return Contexts::sharedInstance().game; }

  std::unique_ptr<GameEventSystems> systems;
};

TEST_F(EventSystemsTest, TwelveSystemsInTableOrder) {
  // Pointers, because std::type_info cannot be copied. The order matters beyond this test: it is
  // the order in which Execute runs the systems, and the listener error test relies on Angle
  // coming before BoneAngle.
  const std::type_info* expected[] = {
      &typeid(AngleEventSystem),
      &typeid(AnimalNameEventSystem),
      &typeid(BoneAngleEventSystem),
      &typeid(ConfigDataEventSystem),
      &typeid(LevelUpEventSystem),
      &typeid(MoveToPositionEventSystem),
      &typeid(MoveTowardAngleEventSystem),
      &typeid(RotateToAngleEventSystem),
      &typeid(SkinNameEventSystem),
      &typeid(UpdateGameTimeEventSystem),
      &typeid(UpdateGameViewUIEventSystem),
      &typeid(UpdateVehicleUIEventSystem),
  };
  // ASSERT, so that a shorter list ends the test before the loop asks for a system that is not
  // there.
  ASSERT_EQ(systems->size(), 12);
  // Applied to the dereferenced object, typeid gives the type it was created with, not the type of
  // the base.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(typeid(*systems->system(i)), *expected[i]) << i;
}

TEST_F(EventSystemsTest, EachEventDeliversItsFieldsToItsListeners) {
  // One event per case: how to register for it, how to trigger it, and the single line Recorder
  // must then hold.
  struct Case {
    std::function<void(GameEntity*, Recorder*)> registerListener;
    std::function<void(GameEntity*)> change;
    const char* expected;
  };
  // Fetched while no vehicle exists. The group keeps itself up to date, so after setIsVehicle
  // below it holds that one entity, which gives the 1 in "UpdateGameViewUI self 1".
  engine::ecs::Group* tanks = game().GetGroup(GameMatcher::Vehicle());
  const Case cases[] = {
      {[](GameEntity* e, Recorder* r) { e->AddAngleListener(r); },
       [](GameEntity* e) { e->ReplaceAngle(30); }, "Angle 30"},
      {[](GameEntity* e, Recorder* r) { e->AddAnimalNameListener(r); },
       [](GameEntity* e) { e->ReplaceAnimalName("fire", false); }, "AnimalName fire once"},
      {[](GameEntity* e, Recorder* r) { e->AddBoneAngleListener(r); },
       [](GameEntity* e) { e->ReplaceBoneAngle(45); }, "BoneAngle 45"},
      {[](GameEntity* e, Recorder* r) { e->AddConfigDataListener(r); },
       [](GameEntity* e) { e->ReplaceConfigData(nullptr); }, "ConfigData null"},
      {[](GameEntity* e, Recorder* r) { e->AddLevelUpListener(r); },
       [](GameEntity* e) { e->ReplaceLevelUp(3); }, "LevelUp 3"},
      {[](GameEntity* e, Recorder* r) { e->AddMoveToPositionListener(r); },
       [](GameEntity* e) {
         e->ReplaceMoveToPosition({4, 5}, 6);
       },
       "MoveToPosition 4,5 6"},
      {[](GameEntity* e, Recorder* r) { e->AddMoveTowardAngleListener(r); },
       [](GameEntity* e) { e->ReplaceMoveTowardAngle(90, 2); }, "MoveTowardAngle 90 2"},
      {[](GameEntity* e, Recorder* r) { e->AddRotateToAngleListener(r); },
       [](GameEntity* e) { e->ReplaceRotateToAngle(12); }, "RotateToAngle 12"},
      {[](GameEntity* e, Recorder* r) { e->AddSkinNameListener(r); },
       [](GameEntity* e) { e->ReplaceSkinName("desert"); }, "SkinName desert"},
      {[](GameEntity* e, Recorder* r) { e->AddUpdateGameTimeListener(r); },
       [](GameEntity* e) { e->ReplaceUpdateGameTime(true); }, "UpdateGameTime true"},
      {[](GameEntity* e, Recorder* r) { e->AddUpdateGameViewUIListener(r); },
       [tanks](GameEntity* e) {
         e->setIsVehicle(true);
         e->ReplaceUpdateGameViewUI(e, tanks);
       },
       "UpdateGameViewUI self 1"},
      {[](GameEntity* e, Recorder* r) { e->AddUpdateVehicleUIListener(r); },
       [](GameEntity* e) { e->ReplaceUpdateVehicleUI(true); }, "UpdateVehicleUI hit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Recorder recorder;
    GameEntity* e = game().CreateEntity();
    c.registerListener(e, &recorder);
    c.change(e);
    systems->Execute();
    // Comparing the whole list also shows that adding the listener component causes no call of its
    // own: one line, from the event that was changed.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{c.expected}));
    systems->Execute();  // nothing changed: nothing delivered
    EXPECT_EQ(recorder.calls.size(), 1u);
    // Ends the entity while recorder is still alive, so no later case runs with an entity that
    // points to a dead listener.
    e->Destroy();
  }
}

TEST_F(EventSystemsTest, SeveralChangesInAFrameGiveOneCallWithTheLastValue) {
  Recorder a, b;
  GameEntity* e = game().CreateEntity();
  e->AddRotateToAngleListener(&a);
  e->AddRotateToAngleListener(&b);
  // The entity is noted once and its value is read at delivery, so 10 and 20 are never seen by a
  // listener.
  e->ReplaceRotateToAngle(10);
  e->ReplaceRotateToAngle(20);
  e->ReplaceRotateToAngle(30);
  systems->Execute();
  EXPECT_EQ(a.calls, (std::vector<std::string>{"RotateToAngle 30"}));
  EXPECT_EQ(b.calls, (std::vector<std::string>{"RotateToAngle 30"}));
}

TEST_F(EventSystemsTest, EntitiesAreDeliveredInTheOrderOfTheirFirstChange) {
  Recorder r;
  GameEntity* first = game().CreateEntity();
  GameEntity* second = game().CreateEntity();
  first->AddAngleListener(&r);
  second->AddAngleListener(&r);
  second->ReplaceAngle(2);
  first->ReplaceAngle(1);
  // Changes the value delivered for second but not its place: it was noted first with 2, so it
  // still comes before first, now with 3.
  second->ReplaceAngle(3);
  systems->Execute();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"Angle 3", "Angle 1"}));
}

TEST_F(EventSystemsTest, SourceWithoutListenerComponentIsSkipped) {
  Recorder r;
  GameEntity* silent = game().CreateEntity();
  GameEntity* heard = game().CreateEntity();
  heard->AddAngleListener(&r);
  // silent changes first and so comes up first. If the missing listener component raised an error,
  // the call for heard would be lost with it.
  silent->ReplaceAngle(5);
  heard->ReplaceAngle(6);
  EXPECT_NO_THROW(systems->Execute());
  EXPECT_EQ(r.calls, (std::vector<std::string>{"Angle 6"}));
}

TEST_F(EventSystemsTest, RemovedSourceGivesNoCall) {
  Recorder r;
  GameEntity* e = game().CreateEntity();
  e->AddAngleListener(&r);
  e->ReplaceAngle(5);
  // Comes after the change was noted, so Execute has to look again whether the entity still has
  // its Angle before it delivers.
  e->RemoveAngle();
  systems->Execute();
  EXPECT_TRUE(r.calls.empty());
}

TEST_F(EventSystemsTest, ListenerRemovingItselfIsCalledOnceAndNotAgain) {
  Recorder self, other;
  GameEntity* e = game().CreateEntity();
  e->AddAngleListener(&self);
  e->AddAngleListener(&other);
  // With false the listener component stays on the entity even if its list becomes empty.
  self.during = [&](GameEntity* x) { x->RemoveAngleListener(&self, false); };
  e->ReplaceAngle(1);
  systems->Execute();
  EXPECT_EQ(self.calls.size(), 1u);
  // other stands right behind self in the list. In a walk over the live list it would move into
  // the freed place and be passed over.
  EXPECT_EQ(other.calls.size(), 1u);  // the round in progress was not disturbed
  e->ReplaceAngle(2);
  systems->Execute();
  EXPECT_EQ(self.calls.size(), 1u);
  EXPECT_EQ(other.calls, (std::vector<std::string>{"Angle 1", "Angle 2"}));
}

TEST_F(EventSystemsTest, ListenerAddedDuringARoundWaitsForTheNextOne) {
  Recorder first, late;
  GameEntity* e = game().CreateEntity();
  e->AddAngleListener(&first);
  first.during = [&](GameEntity* x) {
    x->AddAngleListener(&late);
    first.during = nullptr;
  };
  e->ReplaceAngle(1);
  systems->Execute();
  EXPECT_TRUE(late.calls.empty());
  e->ReplaceAngle(2);
  systems->Execute();
  EXPECT_EQ(late.calls, (std::vector<std::string>{"Angle 2"}));
}

// Writes "<name> <angle>" into a log shared by several listeners, so that the log shows who was
// called, in which order and with which value. `once` runs inside the first call only.
struct NamedAngleListener : IAngleListener {
  NamedAngleListener(std::string listenerName, std::vector<std::string>* sharedLog)
      : name(std::move(listenerName)), log(sharedLog) {}
  void OnAngle(GameEntity* e, float value) override {
    log->push_back(name + " " + std::to_string(static_cast<int>(value)));
    if (once) {
      // Moved to a local and cleared before it runs, so the action happens once even if it leads
      // to another call of this listener. The explicit null is needed because a moved-from
      // std::function has no guaranteed state.
      auto action = std::move(once);
      once = nullptr;
      action(e);
    }
  }
  std::string name;
  // Not owned: the log has to outlive the listener.
  std::vector<std::string>* log;
  std::function<void(GameEntity*)> once;
};

// A delivery round works on a copy of the listener list taken when the round starts: edits made
// by a listener (adding, removing earlier or later ones, itself, or the whole component) and a
// new value of the source show only from the next round on. Each case registers the first
// `registered` of a, b, c (d is spare), lets `actor` run `edit` inside its first call, and checks
// the calls of the round in progress and of the next one. The cases marked (*) catch a round
// that walks the live list instead of the copy, by index or by iterator: a new listener is
// called at once, or a listener that moved down the list is skipped or called twice.
TEST_F(EventSystemsTest, ListenerEditsDuringARoundApplyFromTheNextRound) {
  // Handed to the edits as an argument because the cases are built before the listeners of a run
  // exist. Indexes 0 to 3 are a, b, c and d.
  struct Listeners {
    NamedAngleListener* byName[4];
  };
  struct Case {
    const char* what;
    int registered;
    int actor;
    std::function<void(GameEntity*, Listeners&)> edit;
    std::vector<std::string> thisRound;
    std::vector<std::string> nextRound;
  };
  // How a walk by index over the live list would go wrong: when a at index 0 removes b, c moves to
  // index 1 and b gets no call, leaving "a 1", "c 1". When b at index 1 removes a, the list
  // becomes b, c, index 2 is past its end, and c is skipped, leaving "a 1", "b 1". The expected
  // lists differ from both.
  const Case cases[] = {
      {"(*) adds a listener",
       2,
       0,
       [](GameEntity* e, Listeners& l) { e->AddAngleListener(l.byName[3]); },
       {"a 1", "b 1"},
       {"a 2", "b 2", "d 2"}},
      {"(*) removes a later listener",
       3,
       0,
       [](GameEntity* e, Listeners& l) { e->RemoveAngleListener(l.byName[1], false); },
       {"a 1", "b 1", "c 1"},
       {"a 2", "c 2"}},
      {"(*) removes an earlier listener",
       3,
       1,
       [](GameEntity* e, Listeners& l) { e->RemoveAngleListener(l.byName[0], false); },
       {"a 1", "b 1", "c 1"},
       {"b 2", "c 2"}},
      {"(*) removes itself and adds another",
       2,
       0,
       [](GameEntity* e, Listeners& l) {
         e->RemoveAngleListener(l.byName[0], false);
         e->AddAngleListener(l.byName[3]);
       },
       {"a 1", "b 1"},
       {"b 2", "d 2"}},
      {"removes every listener and the component",
       2,
       0,
       [](GameEntity* e, Listeners& l) {
         // true lets the component go together with its last listener. The first call still leaves
         // a in the list; the second empties it. The next round then finds an entity without the
         // component and calls nobody.
         e->RemoveAngleListener(l.byName[1], true);
         e->RemoveAngleListener(l.byName[0], true);
       },
       {"a 1", "b 1"},
       {}},
      {"replaces the source",
       2,
       0,
       [](GameEntity* e, Listeners&) { e->ReplaceAngle(99); },
       {"a 1", "b 1"},
       {"a 2", "b 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    // The third listener is called cc because c is the loop variable; it still logs as "c".
    NamedAngleListener a("a", &log), b("b", &log), cc("c", &log), d("d", &log);
    Listeners listeners{{&a, &b, &cc, &d}};
    GameEntity* e = game().CreateEntity();
    for (int i = 0; i < c.registered; ++i) e->AddAngleListener(listeners.byName[i]);
    // Room for the edits, so that a fault that delivers from the live list shows as wrong calls
    // and not as a read of freed storage.
    e->angleListener()->value.reserve(8);
    // Set on one listener, so the edit falls at a known point of the round: actor 1 acts after a
    // has been called and before c.
    listeners.byName[c.actor]->once = [&](GameEntity* x) { c.edit(x, listeners); };
    e->ReplaceAngle(1);
    systems->Execute();
    EXPECT_EQ(log, c.thisRound);
    log.clear();
    // In the case that sets 99 inside the round, this overwrites it before the next Execute, so
    // the listeners receive 2 and 99 is not delivered.
    e->ReplaceAngle(2);
    systems->Execute();
    EXPECT_EQ(log, c.nextRound);
    e->Destroy();
  }
}

TEST_F(EventSystemsTest, ChangesMadeDuringDeliveryArriveNextFrame) {
  Recorder r;
  GameEntity* e = game().CreateEntity();
  e->AddAngleListener(&r);
  r.during = [&](GameEntity* x) {
    // The size is 1 during the first call alone. Without the check each delivery would cause
    // another one in the following frame.
    if (r.calls.size() == 1) x->ReplaceAngle(99);
  };
  e->ReplaceAngle(1);
  systems->Execute();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"Angle 1"}));
  // The test itself changes nothing here: this delivery comes from the value set inside the first
  // one.
  systems->Execute();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"Angle 1", "Angle 99"}));
}

TEST_F(EventSystemsTest, AListenerErrorPropagatesAndDropsTheRestOfThatSystem) {
  Recorder thrower, after, nextEntity, laterSystem;
  GameEntity* a = game().CreateEntity();
  GameEntity* b = game().CreateEntity();
  // Without an error the calls would run thrower, after, nextEntity, then laterSystem: both
  // listeners of a come before b, because a changes first, and the Angle system runs ahead of
  // BoneAngle. The throw in the first call therefore puts the other three at stake.
  a->AddAngleListener(&thrower);
  a->AddAngleListener(&after);
  b->AddAngleListener(&nextEntity);
  a->AddBoneAngleListener(&laterSystem);
  thrower.during = [](GameEntity*) { throw std::runtime_error("view failed"); };
  a->ReplaceAngle(1);
  b->ReplaceAngle(2);
  a->ReplaceBoneAngle(3);
  // The exception leaves Execute before the BoneAngle system has had its turn, so that system's
  // noted change is kept.
  EXPECT_THROW(systems->Execute(), std::runtime_error);
  EXPECT_EQ(thrower.calls.size(), 1u);
  EXPECT_TRUE(after.calls.empty());
  EXPECT_TRUE(nextEntity.calls.empty());
  // Disarmed, so that a retry would show up as a second recorded call and not as another
  // exception.
  thrower.during = nullptr;
  systems->Execute();  // the dropped Angle deliveries are not retried
  EXPECT_EQ(thrower.calls.size(), 1u);
  EXPECT_TRUE(after.calls.empty());
  EXPECT_TRUE(nextEntity.calls.empty());
  // The systems after the failing one simply run on the next frame.
  EXPECT_EQ(laterSystem.calls, (std::vector<std::string>{"BoneAngle 3"}));
}

}  // namespace
