// The effect factory: explosions, power-up auras and floating texts, with their sounds.
#include "game/battle/logic_base.h"

#include "game/battle/view_access.h"
#include "game/battle/weapons_fixture.h"

namespace {

using engine::Vector2;

class LogicBaseTest : public WeaponsFixture {};

// One tank serves every case. Types with an asset must give an aura and exactly one sound, while
// ATK and AIRPLANE must give null and silence.
TEST_F(LogicBaseTest, PowerUpAurasFollowTheTankWithTheirSound) {
  struct Case {
    BufferType type;
    const char* asset;  // null: no aura
    const char* sound;
  };
  const Case cases[] = {
      {BufferType::MEDICAL, "buffer_1", "cureSound"},
      {BufferType::LEVELUP, "buffer_2", "levelupSound"},
      {BufferType::ATKSPD, "buffer_5", "levelupSound"},
      {BufferType::ATKRANGE, "buffer_4", "levelupSound"},
      {BufferType::MUTIWEAPON, "buffer_3", "levelupSound"},
      {BufferType::SPEED, "buffer_6", "levelupSound"},
      {BufferType::ATK, nullptr, nullptr},
      {BufferType::AIRPLANE, nullptr, nullptr},
  };
  GameEntity* tank = PlayerTank({4, 4});
  engine::SceneObject* body = tank->view()->instance->viewObject();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // The sound log keeps growing until it is cleared. The checks below compare the whole log, so
    // a clip left from the previous case would fail this one.
    Sounds().ClearEvents();
    GameEntity* aura = LogicBase::CreateBufferEffectEntity(contexts, tank, c.type);
    if (c.asset == nullptr) {
      EXPECT_EQ(aura, nullptr);
      EXPECT_TRUE(PlayedEffects().empty());
      continue;
    }
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->tempAsset()->name, c.asset);
    // The asset name is held twice, in the temporary asset and in the ExplodeAssetName cell of the
    // aura's config row, and the two must agree.
    EXPECT_EQ((*aura->configData()->value)["ExplodeAssetName"], c.asset);
    EXPECT_FALSE(aura->hasPosition());  // it sits on the tank's object
    // The tank's own scene object holds it, so it moves with the tank.
    EXPECT_EQ(aura->viewParent()->value, ViewObjectOf(*tank));
    (void)body;
    EXPECT_EQ(aura->boom()->state, AttackState::START);
    EXPECT_EQ(PlayedEffects(), std::vector<std::string>{c.sound});
  }

  // A tank without a view gets nothing, and nothing sounds.
  GameEntity* viewless = OpponentTank({0, 0});
  // OpponentTank gives its tank a view, so the view has to come off again to reach the viewless
  // case.
  viewless->RemoveView();
  Sounds().ClearEvents();
  EXPECT_EQ(LogicBase::CreateBufferEffectEntity(contexts, viewless, BufferType::MEDICAL), nullptr);
  EXPECT_TRUE(PlayedEffects().empty());
}

// Each pass makes four explosions from one shell, one per way of choosing the place, then checks
// that they share the shell's row and attack figures wherever they stand.
TEST_F(LogicBaseTest, ShellExplosionsCopyTheAttackAndSoundOnlyForThePlayer) {
  const TableRow* row = services->config->bulletDataDict.TryGet(5);  // boom_2, boom_big
  ASSERT_NE(row, nullptr);
  for (bool isPlayer : {true, false}) {
    SCOPED_TRACE(isPlayer);
    Sounds().ClearEvents();
    GameEntity* shell = entities->CreateBulletEntity();
    shell->AddConfigData(row);
    shell->AddPosition({1, 1});
    // 77 and 40 must come back as hashCode and atk on each explosion; the 12 is not compared here.
    shell->AddAttackProp(77, 12.0f, 40.0f, isPlayer);
    GameEntity* struck = Crate({5, 5});
    GameEntity* atShell = LogicBase::CreateBulletBoom(contexts, shell);
    GameEntity* atPoint = LogicBase::CreateBulletBoom(contexts, shell, Vector2{2, 3});
    GameEntity* atStruck = LogicBase::CreateBulletBoom(contexts, shell, struck);
    // Must follow the atStruck call, which needs the crate's place. Without a Position on the
    // crate, the next call falls back to the shell at {1, 1}.
    struck->RemovePosition();
    GameEntity* atNowhere = LogicBase::CreateBulletBoom(contexts, shell, struck);
    EXPECT_EQ(atShell->position()->value, (Vector2{1, 1}));
    EXPECT_EQ(atPoint->position()->value, (Vector2{2, 3}));
    EXPECT_EQ(atStruck->position()->value, (Vector2{5, 5}));
    EXPECT_EQ(atNowhere->position()->value, (Vector2{1, 1}));  // a struck thing without a place
    for (GameEntity* b : {atShell, atPoint, atStruck, atNowhere}) {
      EXPECT_EQ(b->tempAsset()->name, "boom_2");
      // Compared by pointer: the explosion refers to the same table row as the shell, not to a
      // copy.
      EXPECT_EQ(b->configData()->value, row);
      EXPECT_EQ(b->attackProp()->hashCode, 77);
      EXPECT_EQ(b->attackProp()->atk, 40.0f);
      EXPECT_EQ(b->attackProp()->isPlayer, isPlayer);
      EXPECT_TRUE(b->active()->value);
      EXPECT_NE(b->boom()->logic, nullptr);
    }
    // One sound per explosion, so four for the player's shell. The log was cleared at the top of
    // the pass, so the opponent's pass must end at zero.
    EXPECT_EQ(PlayedEffects().size(), isPlayer ? 4u : 0u);
    if (isPlayer) {
      EXPECT_EQ(PlayedEffects().front(), "boom_big");
    }
  }
}

// Having no AttackProp is what marks these as harmless. The crate's explosion still carries a
// config row, whereas the tank's has none, so code reading ConfigData must check for it first.
TEST_F(LogicBaseTest, CrateAndTankExplosionsDealNoDamage) {
  GameEntity* box = LogicBase::CreateBoxBoom(contexts, {3, 3});
  EXPECT_EQ(box->tempAsset()->name, "boom_30");
  EXPECT_FALSE(box->hasAttackProp());
  EXPECT_EQ((*box->configData()->value)["ExplodeAssetName"], "boom_30");

  GameEntity* tank = OpponentTank({7, 8});
  GameEntity* dead = LogicBase::CreateDeadBoom(contexts, tank);
  EXPECT_EQ(dead->tempAsset()->name, "boom_31");
  EXPECT_EQ(dead->position()->value, (Vector2{7, 8}));
  EXPECT_FALSE(dead->hasAttackProp());
  EXPECT_FALSE(dead->hasConfigData());

  GameEntity* text = LogicBase::CreateFlyScoreEntity(contexts, {1, 2}, "+100 exp");
  EXPECT_EQ(text->skinName()->value, "+100 exp");
  EXPECT_EQ(text->tempAsset()->name, "FlyScore");
  // Unlike an aura, the text is not attached to another object.
  EXPECT_FALSE(text->hasViewParent());
}

// The missile is owned by the player's tank, yet its explosion must carry isPlayer false, so code
// reading that flag cannot use it to tell whose missile it was.
TEST_F(LogicBaseTest, ThePlayersMissilePlaneStillCountsAsNoPlayer) {
  GameEntity* player = PlayerTank({0, 0});
  GameEntity* missile = entities->CreateBulletEntity();
  missile->AddPosition({2, 2});
  missile->AddOwner(player, player->view()->instance->viewObject());
  GameEntity* boom = LogicBase::CreateMissileBoom(contexts, missile, "boom_19");
  ASSERT_NE(boom, nullptr);
  EXPECT_FALSE(boom->attackProp()->isPlayer);
  // Three times the owner's Atk: the fixture sets the player's to 30, giving 90.
  EXPECT_EQ(boom->attackProp()->atk, 90.0f);

  // The Owner component stays on the missile with both pointers null. The factory must then return
  // null instead of an explosion, so callers have to check the result.
  missile->ReplaceOwner(nullptr, nullptr);
  EXPECT_EQ(LogicBase::CreateMissileBoom(contexts, missile, "boom_19"), nullptr);
}

}  // namespace
