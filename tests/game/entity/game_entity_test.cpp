/*
 * Drives entities and contexts through their typed accessors and checks what comes back:
 * components added, replaced and removed, flags switched, listeners registered, and the one
 * services entity of the meta context. The fixture drops the shared contexts around each test, so
 * entity numbers, component pools and counts start from zero. Collectors on the game context show
 * which writes count as a change, while instance pointers and pool counts show when a removed
 * component is used again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/error.h"
#include "engine/ecs/collector.h"
#include "engine/ecs/group.h"
#include "game/entity/contexts.h"
#include "game/entity/game_components_lookup.h"
#include "game/entity/game_matcher.h"

namespace {

class GameEntityTest : public ::testing::Test {
 protected:
  // Resetting before the test as well as after it keeps out state from tests without this fixture;
  // the "#0" in an error text and the exact pool counts below depend on that.
  void SetUp() override { Contexts::ResetSharedInstance(); }
  void TearDown() override { Contexts::ResetSharedInstance(); }
  GameContext& game() { return Contexts::sharedInstance().game; }
};

TEST_F(GameEntityTest, DataAccessorsFillEveryFieldInOrder) {
  GameEntity* e = game().CreateEntity();
  EXPECT_FALSE(e->hasAttackProp());
  EXPECT_EQ(e->attackProp(), nullptr);
  // The two floats differ, so swapping attackDist and atk inside the accessor would fail here.
  e->AddAttackProp(7, 2.5f, 3.0f, true);
  ASSERT_TRUE(e->hasAttackProp());
  EXPECT_EQ(e->attackProp()->hashCode, 7);
  EXPECT_EQ(e->attackProp()->attackDist, 2.5f);
  EXPECT_EQ(e->attackProp()->atk, 3.0f);
  EXPECT_TRUE(e->attackProp()->isPlayer);
  e->ReplaceAttackProp(8, 1.0f, 0.5f, false);
  EXPECT_EQ(e->attackProp()->hashCode, 8);
  EXPECT_FALSE(e->attackProp()->isPlayer);
  e->RemoveAttackProp();
  EXPECT_FALSE(e->hasAttackProp());

  e->AddPosition({1.5f, -2.0f});
  EXPECT_EQ(e->position()->value, engine::Vector2(1.5f, -2.0f));
  e->AddAnimalName("attack", true);
  EXPECT_EQ(e->animalName()->value, "attack");
  EXPECT_TRUE(e->animalName()->isLoop);
}

TEST_F(GameEntityTest, ReusedInstanceGetsAllFieldsOverwritten) {
  GameEntity* a = game().CreateEntity();
  // Leaves one entity and two positions in the record, so leftovers would show when it is used
  // again.
  a->AddCollisionList({a}, {{1, 1}, {2, 2}});
  auto* instance = a->collisionList();
  a->RemoveCollisionList();
  GameEntity* b = game().CreateEntity();
  b->AddCollisionList({}, {{3, 3}});
  EXPECT_EQ(b->collisionList(), instance);  // the pooled record
  // The record last held {a}. An empty argument must overwrite that too, or the new owner would
  // inherit another entity's collisions.
  EXPECT_TRUE(b->collisionList()->list.empty());
  EXPECT_EQ(b->collisionList()->posList.size(), 1u);
}

TEST_F(GameEntityTest, AddingTwiceNamesGameContextAndComponent) {
  GameEntity* e = game().CreateEntity();
  e->AddSpeed(1);
  try {
    e->AddSpeed(2);
    // FAIL() returns from the test, so a missing exception can't slip past the catch block
    // unnoticed.
    FAIL() << "expected engine::Error";
  } catch (const engine::Error& err) {
    const std::string message = err.what();
    EXPECT_NE(message.find("Game entity #0"), std::string::npos) << message;
    EXPECT_NE(message.find("'Speed'"), std::string::npos) << message;
  }
  EXPECT_THROW(e->RemovePosition(), engine::Error);
}

TEST_F(GameEntityTest, ReplaceAddsWhenAbsentAndAlwaysSignals) {
  auto collector = game().CreateCollector(GameMatcher::Angle());
  GameEntity* e = game().CreateEntity();
  e->ReplaceAngle(10);
  EXPECT_TRUE(e->hasAngle());
  EXPECT_TRUE(collector->Contains(e));
  // Without this, the first replacement would still be in the collector and the last check would
  // prove nothing.
  collector->ClearCollectedEntities();
  e->ReplaceAngle(10);  // equal value: still a replacement
  EXPECT_TRUE(collector->Contains(e));
}

TEST_F(GameEntityTest, FlagsUseTheSharedInstanceUntilThePoolHasOne) {
  GameEntity* a = game().CreateEntity();
  GameEntity* b = game().CreateEntity();
  EXPECT_FALSE(a->isVehicle());
  a->setIsVehicle(true);
  b->setIsVehicle(true);
  const int index = GameComponentsLookup::Vehicle;
  EXPECT_EQ(a->GetComponent(index), GameEntity::sharedVehicleComponent());
  EXPECT_EQ(b->GetComponent(index), GameEntity::sharedVehicleComponent());
  // Removal puts the instance into the pool although b still holds its flag; a flag has no data,
  // so sharing one object does no harm.
  a->setIsVehicle(false);
  EXPECT_FALSE(a->isVehicle());
  EXPECT_EQ(game().componentPoolCount(index), 1);
  GameEntity* c = game().CreateEntity();
  c->setIsVehicle(true);  // takes the pooled instance
  EXPECT_EQ(game().componentPoolCount(index), 0);
  EXPECT_TRUE(c->isVehicle());
}

TEST_F(GameEntityTest, WritingAFlagsCurrentValueSignalsNothing) {
  // Listening for removals as well means that a needless remove on writing false would also be
  // caught.
  auto collector =
      game().CreateCollector(GameMatcher::PlayerVehicle(), engine::ecs::GroupEvent::AddedOrRemoved);
  GameEntity* e = game().CreateEntity();
  e->setIsPlayerVehicle(false);
  EXPECT_EQ(collector->count(), 0);
  e->setIsPlayerVehicle(true);
  EXPECT_EQ(collector->count(), 1);
  collector->ClearCollectedEntities();
  e->setIsPlayerVehicle(true);
  EXPECT_EQ(collector->count(), 0);
  EXPECT_TRUE(e->isPlayerVehicle());
}

// Does nothing when called: the list test compares only the addresses of its listeners.
struct NullAngleListener : IAngleListener {
  void OnAngle(GameEntity*, float) override {}
};

TEST_F(GameEntityTest, ListenerListOperations) {
  NullAngleListener one, two, three;
  GameEntity* e = game().CreateEntity();
  e->AddAngleListener(&one);
  e->AddAngleListener(&two);
  e->AddAngleListener(&three);
  EXPECT_EQ(e->angleListener()->value, (std::vector<IAngleListener*>{&one, &two, &three}));
  e->RemoveAngleListener(&two, true);
  EXPECT_EQ(e->angleListener()->value, (std::vector<IAngleListener*>{&one, &three}));
  e->RemoveAngleListener(&two, true);  // not registered: list unchanged
  EXPECT_EQ(e->angleListener()->value.size(), 2u);
  // The flag is false for both removals, so even the second, which empties the list, must leave
  // the component in place.
  e->RemoveAngleListener(&one, false);
  e->RemoveAngleListener(&three, false);
  // The last one removed without removeComponentWhenEmpty: an empty component stays.
  ASSERT_TRUE(e->hasAngleListener());
  EXPECT_TRUE(e->angleListener()->value.empty());
  // Adding to the empty component that stayed must work like adding to a new one; the removal with
  // true then drops the component.
  e->AddAngleListener(&one);
  e->RemoveAngleListener(&one, true);
  EXPECT_FALSE(e->hasAngleListener());
  e->RemoveAngleListener(&one, true);  // absent component: nothing to do
  EXPECT_FALSE(e->hasAngleListener());
}

TEST_F(GameEntityTest, SharedContextsAreCreatedOnceAndNamed) {
  Contexts& shared = Contexts::sharedInstance();
  EXPECT_EQ(&shared, &Contexts::sharedInstance());
  EXPECT_EQ(shared.game.name(), "Game");
  EXPECT_EQ(shared.input.name(), "Input");
  EXPECT_EQ(shared.meta.name(), "Meta");
  EXPECT_EQ(shared.game.totalComponents(), 75);
  EXPECT_EQ(shared.input.totalComponents(), 0);
  EXPECT_EQ(shared.meta.totalComponents(), 1);
  // One entity makes the final count of 0 meaningful: it can only come from a context renewed by
  // the reset.
  shared.game.CreateEntity();
  Contexts::ResetSharedInstance();
  EXPECT_EQ(Contexts::sharedInstance().game.count(), 0);
}

TEST_F(GameEntityTest, ServicesAreSetOnceAndReplaceable) {
  MetaContext& meta = Contexts::sharedInstance().meta;
  // Made-up addresses are enough, because the test only compares the pointers and never
  // dereferences them.
  auto* first = reinterpret_cast<Services*>(0x10);
  auto* second = reinterpret_cast<Services*>(0x20);
  EXPECT_FALSE(meta.hasServices());
  EXPECT_EQ(meta.servicesEntity(), nullptr);
  MetaEntity* entity = meta.SetServices(first);
  EXPECT_EQ(meta.servicesEntity(), entity);
  EXPECT_EQ(meta.services()->instance, first);
  try {
    meta.SetServices(second);
    FAIL() << "expected engine::Error";
  } catch (const engine::Error& err) {
    EXPECT_STREQ(err.what(),
                 "Could not set Services!\nMeta already has an entity with ServicesComponent!");
    EXPECT_EQ(err.hint(),
              "You should check if the context already has a servicesEntity before setting it or "
              "use context.ReplaceServices().");
  }
  // Replacing writes to the entity that already carries the component, so pointers to that entity
  // stay valid.
  meta.ReplaceServices(second);
  EXPECT_EQ(meta.servicesEntity(), entity);
  EXPECT_EQ(meta.services()->instance, second);
  meta.RemoveServices();
  EXPECT_FALSE(meta.hasServices());
  // Removing the services takes their entity along, leaving no empty entity behind.
  EXPECT_EQ(meta.count(), 0);
  meta.ReplaceServices(first);  // none present: sets
  EXPECT_EQ(meta.services()->instance, first);
  EXPECT_EQ(MetaMatcher::Services().ToString(), "AllOf(Services)");
}

TEST_F(GameEntityTest, TwoServicesEntitiesAreASingleEntityError) {
  MetaContext& meta = Contexts::sharedInstance().meta;
  // Adds the component directly on two entities, which goes round the check in SetServices. The
  // null instance doesn't matter: having the component is what counts.
  meta.CreateEntity()->AddServices(nullptr);
  meta.CreateEntity()->AddServices(nullptr);
  EXPECT_THROW(meta.servicesEntity(), engine::Error);
}

}  // namespace
