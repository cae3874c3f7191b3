#include <gtest/gtest.h>

#include <set>
#include <typeindex>

#include "game/entity/game_components.h"
#include "game/entity/game_components_lookup.h"
#include "game/entity/game_matcher.h"

namespace {

TEST(GameComponentsLookupTest, HasSeventyFiveUniquelyNamedComponents) {
  EXPECT_EQ(GameComponentsLookup::TotalComponents, 75);
  const auto& names = GameComponentsLookup::componentNames();
  ASSERT_EQ(names.size(), 75u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 75u);
  const auto& types = GameComponentsLookup::componentTypes();
  ASSERT_EQ(types.size(), 75u);
  EXPECT_EQ(std::set<std::type_index>(types.begin(), types.end()).size(), 75u);
}

TEST(GameComponentsLookupTest, IndicesNamesAndTypesMatchTheComponentTable) {
  struct Case {
    int constant;
    int index;
    const char* name;
    std::type_index type;
  };
  const Case cases[] = {
      {GameComponentsLookup::Active, 0, "Active", typeid(ActiveComponent)},
      {GameComponentsLookup::AI, 3, "AI", typeid(AIComponent)},
      {GameComponentsLookup::AIState, 8, "AIState", typeid(AIStateComponent)},
      {GameComponentsLookup::Angle, 9, "Angle", typeid(AngleComponent)},
      {GameComponentsLookup::AngleListener, 10, "AngleListener", typeid(AngleListenerComponent)},
      {GameComponentsLookup::AttackProp, 16, "AttackProp", typeid(AttackPropComponent)},
      {GameComponentsLookup::ConfigData, 28, "ConfigData", typeid(ConfigDataComponent)},
      {GameComponentsLookup::Destroyed, 30, "Destroyed", typeid(DestroyedComponent)},
      {GameComponentsLookup::HurtWeapon, 35, "HurtWeapon", typeid(HurtWeaponComponent)},
      {GameComponentsLookup::MainEntity, 38, "MainEntity", typeid(MainEntityComponent)},
      {GameComponentsLookup::Owner, 47, "Owner", typeid(OwnerComponent)},
      {GameComponentsLookup::PlayerVehicle, 48, "PlayerVehicle", typeid(PlayerVehicleComponent)},
      {GameComponentsLookup::Position, 49, "Position", typeid(PositionComponent)},
      {GameComponentsLookup::RotateToAngle, 53, "RotateToAngle", typeid(RotateToAngleComponent)},
      {GameComponentsLookup::Speed, 58, "Speed", typeid(SpeedComponent)},
      {GameComponentsLookup::TrailType, 63, "TrailType", typeid(TrailTypeComponent)},
      {GameComponentsLookup::UnderAttack, 64, "UnderAttack", typeid(UnderAttackComponent)},
      {GameComponentsLookup::UpdateGameViewUI, 67, "UpdateGameViewUI",
       typeid(UpdateGameViewUIComponent)},
      {GameComponentsLookup::UpdateVehicleUIListener, 70, "UpdateVehicleUIListener",
       typeid(UpdateVehicleUIListenerComponent)},
      {GameComponentsLookup::Vehicle, 71, "Vehicle", typeid(VehicleComponent)},
      {GameComponentsLookup::View, 73, "View", typeid(ViewComponent)},
      {GameComponentsLookup::ViewParent, 74, "ViewParent", typeid(ViewParentComponent)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.constant, c.index);
    EXPECT_EQ(GameComponentsLookup::componentNames()[static_cast<std::size_t>(c.index)], c.name);
    EXPECT_EQ(GameComponentsLookup::componentTypes()[static_cast<std::size_t>(c.index)], c.type);
  }
}

TEST(GameMatcherTest, CachedPerComponentAndNamed) {
  const auto& position = GameMatcher::Position();
  EXPECT_EQ(&position, &GameMatcher::Position());
  EXPECT_EQ(position.allOfIndices(), (std::vector<int>{49}));
  EXPECT_EQ(position.ToString(), "AllOf(Position)");
  EXPECT_EQ(GameMatcher::AllOf({GameMatcher::Speed(), GameMatcher::Position()}).ToString(),
            "AllOf(Position, Speed)");
  EXPECT_EQ(
      GameMatcher::AnyOf({GameComponentsLookup::Box, GameComponentsLookup::Vehicle}).ToString(),
      "AnyOf(Box, Vehicle)");
}

TEST(GameComponentsTest, RecordsHaveTheirFieldsInDeclaredOrderWithZeroDefaults) {
  AttackPropComponent attack;
  EXPECT_EQ(attack.hashCode, 0);
  EXPECT_EQ(attack.attackDist, 0.0f);
  EXPECT_FALSE(attack.isPlayer);
  TrailComponent trail;
  EXPECT_EQ(trail.state, AILogicState::INIT);
  EXPECT_EQ(trail.logic, nullptr);
  EXPECT_EQ(static_cast<int>(AttackState::OVER), 4);
  EXPECT_EQ(static_cast<int>(BufferType::SPEED), 7);
  EXPECT_EQ(static_cast<int>(AILogicState::BRAKE), 2);
}

}  // namespace
