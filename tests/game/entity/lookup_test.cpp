/*
 * Pins the numbering of the game components, on which entities and matchers both rely. One test
 * checks that names and types are complete and unique; the next compares constant, name, type and
 * cached matcher of each component with a table written out by hand. The remaining two cover how
 * matchers are cached, combined and printed, and the defaults and enum numbers of some records.
 * Adding, removing or renaming a component therefore means editing this table and the totals along
 * with the lookup.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "game/entity/game_components.h"
#include "game/entity/game_components_lookup.h"
#include "game/entity/game_matcher.h"

namespace {

// Guards the size of the lookup from three sides: the constant, the list of names and the list of
// types. All three must move together when a component is added, and so must the total of 75
// expected from the shared game context in the entity tests.
TEST(GameComponentsLookupTest, HasSeventyFiveUniquelyNamedComponents) {
  EXPECT_EQ(GameComponentsLookup::TotalComponents, 75);
  const auto& names = GameComponentsLookup::componentNames();
  // A fatal check, since comparing the number of distinct names says little once the list itself
  // has the wrong length.
  ASSERT_EQ(names.size(), 75u);
  // A set drops duplicates, so 75 entries prove that no name occurs twice; one name pasted over
  // another would leave 74.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 75u);
  const auto& types = GameComponentsLookup::componentTypes();
  ASSERT_EQ(types.size(), 75u);
  // std::type_index can be ordered and copied, which std::type_info can't, so it is what a set can
  // hold. A smaller set would mean that two indices stand for the same component class.
  EXPECT_EQ(std::set<std::type_index>(types.begin(), types.end()).size(), 75u);
}

// Rows are sorted by type name, ignoring case. That is why AI, as AIComponent, follows
// AIBrainLogic, and why AIState comes after AirSanPlane. A new component goes in at its sorted
// place and shifts everything behind it: one placed between Speed (58) and SpeedTool (59) would
// turn SpeedTool into 60, ViewParent into 75 and the total into 76.
TEST(GameComponentsLookupTest, IndicesNamesTypesAndMatchersMatchTheComponentTable) {
  // One row holds everything that must agree for a component. The index is written as a literal
  // beside the constant on purpose: comparing the constant only with values taken from the lookup
  // would let both drift together.
  struct Case {
    int constant;
    int index;
    const char* name;
    // Built from the typeid in the row, so the class must exist and be complete where the table is
    // compiled.
    std::type_index type;
    // A pointer to the accessor, not its result: the matcher is fetched inside the loop, under the
    // trace that names the row. It returns a reference, so calling it repeatedly for one row makes
    // no copies.
    const engine::ecs::Matcher& (*matcher)();
  };
  // Every row, in index order: a reordered, missing or renamed row fails here.
  const Case cases[] = {
      {GameComponentsLookup::Active, 0, "Active", typeid(ActiveComponent), &GameMatcher::Active},
      {GameComponentsLookup::AIAttackLogic, 1, "AIAttackLogic", typeid(AIAttackLogicComponent),
       &GameMatcher::AIAttackLogic},
      {GameComponentsLookup::AIBrainLogic, 2, "AIBrainLogic", typeid(AIBrainLogicComponent),
       &GameMatcher::AIBrainLogic},
      {GameComponentsLookup::AI, 3, "AI", typeid(AIComponent), &GameMatcher::AI},
      {GameComponentsLookup::AIObject, 4, "AIObject", typeid(AIObjectComponent),
       &GameMatcher::AIObject},
      {GameComponentsLookup::AirDropPlane, 5, "AirDropPlane", typeid(AirDropPlaneComponent),
       &GameMatcher::AirDropPlane},
      {GameComponentsLookup::AirMissilePlane, 6, "AirMissilePlane",
       typeid(AirMissilePlaneComponent), &GameMatcher::AirMissilePlane},
      {GameComponentsLookup::AirSanPlane, 7, "AirSanPlane", typeid(AirSanPlaneComponent),
       &GameMatcher::AirSanPlane},
      {GameComponentsLookup::AIState, 8, "AIState", typeid(AIStateComponent),
       &GameMatcher::AIState},
      {GameComponentsLookup::Angle, 9, "Angle", typeid(AngleComponent), &GameMatcher::Angle},
      {GameComponentsLookup::AngleListener, 10, "AngleListener", typeid(AngleListenerComponent),
       &GameMatcher::AngleListener},
      {GameComponentsLookup::Angry, 11, "Angry", typeid(AngryComponent), &GameMatcher::Angry},
      {GameComponentsLookup::AnimalName, 12, "AnimalName", typeid(AnimalNameComponent),
       &GameMatcher::AnimalName},
      {GameComponentsLookup::AnimalNameListener, 13, "AnimalNameListener",
       typeid(AnimalNameListenerComponent), &GameMatcher::AnimalNameListener},
      {GameComponentsLookup::AtkRangeTool, 14, "AtkRangeTool", typeid(AtkRangeToolComponent),
       &GameMatcher::AtkRangeTool},
      {GameComponentsLookup::AtkSpeedTool, 15, "AtkSpeedTool", typeid(AtkSpeedToolComponent),
       &GameMatcher::AtkSpeedTool},
      {GameComponentsLookup::AttackProp, 16, "AttackProp", typeid(AttackPropComponent),
       &GameMatcher::AttackProp},
      {GameComponentsLookup::BattleEnemies, 17, "BattleEnemies", typeid(BattleEnemiesComponent),
       &GameMatcher::BattleEnemies},
      {GameComponentsLookup::BeeBox, 18, "BeeBox", typeid(BeeBoxComponent), &GameMatcher::BeeBox},
      {GameComponentsLookup::BoneAngle, 19, "BoneAngle", typeid(BoneAngleComponent),
       &GameMatcher::BoneAngle},
      {GameComponentsLookup::BoneAngleListener, 20, "BoneAngleListener",
       typeid(BoneAngleListenerComponent), &GameMatcher::BoneAngleListener},
      {GameComponentsLookup::Boom, 21, "Boom", typeid(BoomComponent), &GameMatcher::Boom},
      {GameComponentsLookup::Box, 22, "Box", typeid(BoxComponent), &GameMatcher::Box},
      {GameComponentsLookup::BufferBox, 23, "BufferBox", typeid(BufferBoxComponent),
       &GameMatcher::BufferBox},
      {GameComponentsLookup::BufferEffect, 24, "BufferEffect", typeid(BufferEffectComponent),
       &GameMatcher::BufferEffect},
      {GameComponentsLookup::Bullet, 25, "Bullet", typeid(BulletComponent), &GameMatcher::Bullet},
      {GameComponentsLookup::BulletData, 26, "BulletData", typeid(BulletDataComponent),
       &GameMatcher::BulletData},
      {GameComponentsLookup::CollisionList, 27, "CollisionList", typeid(CollisionListComponent),
       &GameMatcher::CollisionList},
      {GameComponentsLookup::ConfigData, 28, "ConfigData", typeid(ConfigDataComponent),
       &GameMatcher::ConfigData},
      {GameComponentsLookup::ConfigDataListener, 29, "ConfigDataListener",
       typeid(ConfigDataListenerComponent), &GameMatcher::ConfigDataListener},
      {GameComponentsLookup::Destroyed, 30, "Destroyed", typeid(DestroyedComponent),
       &GameMatcher::Destroyed},
      {GameComponentsLookup::Direction, 31, "Direction", typeid(DirectionComponent),
       &GameMatcher::Direction},
      {GameComponentsLookup::Distance, 32, "Distance", typeid(DistanceComponent),
       &GameMatcher::Distance},
      {GameComponentsLookup::Fire, 33, "Fire", typeid(FireComponent), &GameMatcher::Fire},
      {GameComponentsLookup::Fort, 34, "Fort", typeid(FortComponent), &GameMatcher::Fort},
      {GameComponentsLookup::HurtWeapon, 35, "HurtWeapon", typeid(HurtWeaponComponent),
       &GameMatcher::HurtWeapon},
      {GameComponentsLookup::LevelUp, 36, "LevelUp", typeid(LevelUpComponent),
       &GameMatcher::LevelUp},
      {GameComponentsLookup::LevelUpListener, 37, "LevelUpListener",
       typeid(LevelUpListenerComponent), &GameMatcher::LevelUpListener},
      {GameComponentsLookup::MainEntity, 38, "MainEntity", typeid(MainEntityComponent),
       &GameMatcher::MainEntity},
      {GameComponentsLookup::MissileFire, 39, "MissileFire", typeid(MissileFireComponent),
       &GameMatcher::MissileFire},
      {GameComponentsLookup::MoveToPosition, 40, "MoveToPosition", typeid(MoveToPositionComponent),
       &GameMatcher::MoveToPosition},
      {GameComponentsLookup::MoveToPositionListener, 41, "MoveToPositionListener",
       typeid(MoveToPositionListenerComponent), &GameMatcher::MoveToPositionListener},
      {GameComponentsLookup::MoveTowardAngle, 42, "MoveTowardAngle",
       typeid(MoveTowardAngleComponent), &GameMatcher::MoveTowardAngle},
      {GameComponentsLookup::MoveTowardAngleListener, 43, "MoveTowardAngleListener",
       typeid(MoveTowardAngleListenerComponent), &GameMatcher::MoveTowardAngleListener},
      {GameComponentsLookup::MutiWeaponTool, 44, "MutiWeaponTool", typeid(MutiWeaponToolComponent),
       &GameMatcher::MutiWeaponTool},
      {GameComponentsLookup::NearestBox, 45, "NearestBox", typeid(NearestBoxComponent),
       &GameMatcher::NearestBox},
      {GameComponentsLookup::NearestVehicle, 46, "NearestVehicle", typeid(NearestVehicleComponent),
       &GameMatcher::NearestVehicle},
      {GameComponentsLookup::Owner, 47, "Owner", typeid(OwnerComponent), &GameMatcher::Owner},
      {GameComponentsLookup::PlayerVehicle, 48, "PlayerVehicle", typeid(PlayerVehicleComponent),
       &GameMatcher::PlayerVehicle},
      {GameComponentsLookup::Position, 49, "Position", typeid(PositionComponent),
       &GameMatcher::Position},
      {GameComponentsLookup::Pot, 50, "Pot", typeid(PotComponent), &GameMatcher::Pot},
      {GameComponentsLookup::PotIndicator, 51, "PotIndicator", typeid(PotIndicatorComponent),
       &GameMatcher::PotIndicator},
      {GameComponentsLookup::PotIndicatorTarget, 52, "PotIndicatorTarget",
       typeid(PotIndicatorTargetComponent), &GameMatcher::PotIndicatorTarget},
      {GameComponentsLookup::RotateToAngle, 53, "RotateToAngle", typeid(RotateToAngleComponent),
       &GameMatcher::RotateToAngle},
      {GameComponentsLookup::RotateToAngleListener, 54, "RotateToAngleListener",
       typeid(RotateToAngleListenerComponent), &GameMatcher::RotateToAngleListener},
      {GameComponentsLookup::Rotation, 55, "Rotation", typeid(RotationComponent),
       &GameMatcher::Rotation},
      {GameComponentsLookup::SkinName, 56, "SkinName", typeid(SkinNameComponent),
       &GameMatcher::SkinName},
      {GameComponentsLookup::SkinNameListener, 57, "SkinNameListener",
       typeid(SkinNameListenerComponent), &GameMatcher::SkinNameListener},
      {GameComponentsLookup::Speed, 58, "Speed", typeid(SpeedComponent), &GameMatcher::Speed},
      {GameComponentsLookup::SpeedTool, 59, "SpeedTool", typeid(SpeedToolComponent),
       &GameMatcher::SpeedTool},
      {GameComponentsLookup::Target, 60, "Target", typeid(TargetComponent), &GameMatcher::Target},
      {GameComponentsLookup::TempAsset, 61, "TempAsset", typeid(TempAssetComponent),
       &GameMatcher::TempAsset},
      {GameComponentsLookup::Trail, 62, "Trail", typeid(TrailComponent), &GameMatcher::Trail},
      {GameComponentsLookup::TrailType, 63, "TrailType", typeid(TrailTypeComponent),
       &GameMatcher::TrailType},
      {GameComponentsLookup::UnderAttack, 64, "UnderAttack", typeid(UnderAttackComponent),
       &GameMatcher::UnderAttack},
      {GameComponentsLookup::UpdateGameTime, 65, "UpdateGameTime", typeid(UpdateGameTimeComponent),
       &GameMatcher::UpdateGameTime},
      {GameComponentsLookup::UpdateGameTimeListener, 66, "UpdateGameTimeListener",
       typeid(UpdateGameTimeListenerComponent), &GameMatcher::UpdateGameTimeListener},
      {GameComponentsLookup::UpdateGameViewUI, 67, "UpdateGameViewUI",
       typeid(UpdateGameViewUIComponent), &GameMatcher::UpdateGameViewUI},
      {GameComponentsLookup::UpdateGameViewUIListener, 68, "UpdateGameViewUIListener",
       typeid(UpdateGameViewUIListenerComponent), &GameMatcher::UpdateGameViewUIListener},
      {GameComponentsLookup::UpdateVehicleUI, 69, "UpdateVehicleUI",
       typeid(UpdateVehicleUIComponent), &GameMatcher::UpdateVehicleUI},
      {GameComponentsLookup::UpdateVehicleUIListener, 70, "UpdateVehicleUIListener",
       typeid(UpdateVehicleUIListenerComponent), &GameMatcher::UpdateVehicleUIListener},
      {GameComponentsLookup::Vehicle, 71, "Vehicle", typeid(VehicleComponent),
       &GameMatcher::Vehicle},
      {GameComponentsLookup::VehiclePlayingData, 72, "VehiclePlayingData",
       typeid(VehiclePlayingDataComponent), &GameMatcher::VehiclePlayingData},
      {GameComponentsLookup::View, 73, "View", typeid(ViewComponent), &GameMatcher::View},
      {GameComponentsLookup::ViewParent, 74, "ViewParent", typeid(ViewParentComponent),
       &GameMatcher::ViewParent},
  };
  // Counts the rows of the table itself. The loop runs over the table and not over the lookup, so
  // without this check a component left out at the end would go unnoticed.
  ASSERT_EQ(std::size(cases), 75u);
  for (std::size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    // The expectations below are shared by all rows; the trace adds the component's name to a
    // failure, which would otherwise show only the differing values.
    SCOPED_TRACE(c.name);
    // Ties the literal to the row's position, so a skipped or doubled number in the table is
    // caught before it is blamed on the lookup. The cast avoids comparing signed with unsigned.
    EXPECT_EQ(c.index, static_cast<int>(row));
    // After this the literal stands for the constant too, and the checks that follow can use it as
    // the subscript.
    EXPECT_EQ(c.constant, c.index);
    EXPECT_EQ(GameComponentsLookup::componentNames()[static_cast<std::size_t>(c.index)], c.name);
    // Names and types are separate lists; checking both at the same subscript shows that neither
    // has slipped against the other.
    EXPECT_EQ(GameComponentsLookup::componentTypes()[static_cast<std::size_t>(c.index)], c.type);
    // The cached matcher of the row: all-of on its own index, named after it.
    EXPECT_EQ(c.matcher().allOfIndices(), (std::vector<int>{c.index}));
    // Starts from a std::string because two character pointers can't be joined with +. For row 58
    // the expected text is "AllOf(Speed)".
    EXPECT_EQ(c.matcher().ToString(), std::string("AllOf(") + c.name + ")");
  }
}

// Takes Position as the example and repeats its index as a plain 49, so this number has to be
// updated as well when a component is inserted before it.
TEST(GameMatcherTest, CachedPerComponentAndNamed) {
  const auto& position = GameMatcher::Position();
  // Compares addresses, not contents: a second call must hand out the same object, so a reference
  // taken earlier stays usable.
  EXPECT_EQ(&position, &GameMatcher::Position());
  EXPECT_EQ(position.allOfIndices(), (std::vector<int>{49}));
  EXPECT_EQ(position.ToString(), "AllOf(Position)");
  // Speed (58) is passed first but Position (49) is printed first: a combined matcher lists its
  // components by index, whatever the order of the arguments.
  EXPECT_EQ(GameMatcher::AllOf({GameMatcher::Speed(), GameMatcher::Position()}).ToString(),
            "AllOf(Position, Speed)");
  // This form takes bare indices instead of matchers, and the text must still show names, here for
  // 22 and 71.
  EXPECT_EQ(
      GameMatcher::AnyOf({GameComponentsLookup::Box, GameComponentsLookup::Vehicle}).ToString(),
      "AnyOf(Box, Vehicle)");
}

TEST(GameComponentsTest, RecordsHaveTheirFieldsInDeclaredOrderWithZeroDefaults) {
  // Declared without an initializer, so the zeros have to come from the record itself. If a field
  // lost its default, reading it here would give an indeterminate value, and the check might pass
  // or fail by chance.
  AttackPropComponent attack;
  EXPECT_EQ(attack.hashCode, 0);
  EXPECT_EQ(attack.attackDist, 0.0f);
  EXPECT_FALSE(attack.isPlayer);
  TrailComponent trail;
  // The default state is a named enumerator and the pointer is null, so a new record refers to no
  // logic until one is set.
  EXPECT_EQ(trail.state, AILogicState::INIT);
  EXPECT_EQ(trail.logic, nullptr);
  // Fixes the numeric values of three enumerators. Inserting a new one in front of them without
  // explicit numbers would shift them and fail here; code that stores or casts the numbers would
  // be affected in the same way.
  EXPECT_EQ(static_cast<int>(AttackState::OVER), 4);
  EXPECT_EQ(static_cast<int>(BufferType::SPEED), 7);
  EXPECT_EQ(static_cast<int>(AILogicState::BRAKE), 2);
}

}  // namespace
