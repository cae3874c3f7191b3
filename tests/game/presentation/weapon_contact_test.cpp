/*
 * Tests which weapon contacts count as hits and what a counted hit leaves behind. Most tests build
 * the weapon and its targets by hand and pass contacts straight to OnWeaponCollisionCheck, then
 * read the result from two places: the hits noted by the target's SpyView and the collision list
 * on the shell entity. The last test uses real views and lets the physics pass produce the
 * contact, so the weapon's rule and the crate's own rule run one after the other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "game/entity/game_entity.h"
#include "game/presentation/box_view.h"
#include "game/presentation/view_controler.h"
#include "game/presentation/view_math.h"
#include "view_fixture.h"

namespace {

// A struck view that records its hits instead of applying the hit rules.
class SpyView : public ViewControler {
 public:
  struct Hit {
    GameEntity* attacker;
    int atk;
  };
  // The base version is not called, so a struck target keeps its state and the test sees exactly
  // the arguments the weapon passed.
  void UnderAttack(GameEntity* attacker, int atk) override { hits.push_back({attacker, atk}); }
  std::vector<Hit> hits;
};

// The shooter, the crate and the weapon object last for the whole test, while FreshShot swaps in a
// new victim and shell.
class WeaponContactTest : public ViewFixture {
 public:
  void SetUp() override {
    ViewFixture::SetUp();
    shooter = Target("Shooter", {0, -4}, true);
    crate = Target("Crate", {3, 0}, false);
    weaponObject = scenes.CreateObject("Shell");
    weaponObject->SetPosition({0, 1});
    weapon = weaponObject->AddBehaviour<ViewControler>();
    weapon->SetServices(services);
    // This comes last because it needs the shooter's object id and the weapon view.
    FreshShot();
  }

  // A new victim tank and a new shell from the shooter.
  void FreshShot() {
    victim = Target("Victim", {0, 4}, true);
    // On a repeated call the weapon view still belongs to the previous shell, so it is released
    // before being linked to the new one. On the first call there is nothing to release.
    if (weapon->gameEntity() != nullptr) weapon->UnLink();
    shell = contexts().game.CreateEntity();
    shell->AddPosition({0, 1});
    shell->AddAngle(90.0f);  // heading left
    // The shell knows its shooter only by the id of the shooter's scene object. The attack of 7.9
    // has a fraction so that a test can see it cut to 7.
    shell->AddAttackProp(ObjectOf(shooter)->instanceId(), 10.0f, 7.9f, false);
    // The lists start empty but must exist: a weapon without this component registers no hits.
    shell->AddCollisionList(GameEntityList{}, Vector2List{});
    shell->setIsHurtWeapon(true);
    weapon->Link(shell);
  }

  // A tank (Active, Vehicle, with a view) or a crate, shown by a SpyView.
  GameEntity* Target(const char* name, engine::Vector2 at, bool tank) {
    engine::SceneObject* o = scenes.CreateObject(name);
    o->SetPosition(at);
    auto* spy = o->AddBehaviour<SpyView>();
    spy->SetServices(services);
    GameEntity* e = contexts().game.CreateEntity();
    e->AddPosition(at);
    if (tank) {
      e->setIsVehicle(true);
      e->AddActive(true);
    }
    // The link is needed in both directions: the component leads from entity to view, and Link
    // leads from view to entity.
    e->AddView(spy);
    spy->Link(e);
    return e;
  }
  static SpyView* Spy(GameEntity* e) { return dynamic_cast<SpyView*>(e->view()->instance); }
  static engine::SceneObject* ObjectOf(GameEntity* e) { return e->view()->instance->viewObject(); }

  // The tag comes from the caller and not from the object, so a test can present the same target
  // as a tank, a bee box or a pickup.
  void Touch(GameEntity* target, const std::string& tag) {
    engine::SceneObject* other = ObjectOf(target);
    weapon->OnWeaponCollisionCheck({other, tag, other->instanceId()});
  }
  // A wall contact carries no object, so it cannot lead to an entity.
  void TouchWall() { weapon->OnWeaponCollisionCheck({nullptr, "Block", 0}); }
  // This list and the one below are parallel: the point at an index belongs to the target at the
  // same index.
  const GameEntityList& hitList() const { return shell->collisionList()->list; }
  const Vector2List& hitPoints() const { return shell->collisionList()->posList; }

  GameEntity* shooter = nullptr;
  GameEntity* victim = nullptr;
  GameEntity* crate = nullptr;
  GameEntity* shell = nullptr;
  engine::SceneObject* weaponObject = nullptr;
  ViewControler* weapon = nullptr;
};

TEST_F(WeaponContactTest, AnotherTankIsHitOnceByTheFiringTankWithTheTruncatedAttack) {
  Touch(victim, "Tank");
  ASSERT_EQ(Spy(victim)->hits.size(), 1u);
  EXPECT_EQ(Spy(victim)->hits[0].attacker, shooter);
  EXPECT_EQ(Spy(victim)->hits[0].atk, 7);
  ASSERT_EQ(hitList().size(), 1u);
  EXPECT_EQ(hitList()[0], victim);
  // Hit point: half the distance between the two objects along the weapon's heading.
  const engine::Vector2 expected = engine::Vector2{0, 1} + view_math::UpRotated(90.0f) * 1.5f;
  // The weapon is at (0, 1) and the victim at (0, 4), 3 apart, so the point lies 1.5 from the
  // weapon. Heading left, that is about (-1.5, 1) and not the midpoint between the two.
  EXPECT_NEAR(hitPoints()[0].x, expected.x, 1e-4f);
  EXPECT_NEAR(hitPoints()[0].y, expected.y, 1e-4f);

  Touch(victim, "Tank");  // the same target again (its second collider, say)
  EXPECT_EQ(Spy(victim)->hits.size(), 1u);
  EXPECT_EQ(hitList().size(), 1u);

  Touch(crate, "Box");  // a different target still counts
  EXPECT_EQ(Spy(crate)->hits.size(), 1u);
  EXPECT_EQ(hitList().size(), 2u);
}

TEST_F(WeaponContactTest, ContactsThatDoNotCount) {
  struct Case {
    const char* what;
    std::function<void(WeaponContactTest&)> prepare;
    const char* tag;
    bool touchShooter;
  };
  const Case cases[] = {
      {"the firing tank's own object", [](WeaponContactTest&) {}, "Tank", true},
      {"a bee box tag", [](WeaponContactTest&) {}, "Bee", false},
      {"a pickup tag", [](WeaponContactTest&) {}, "Buffer", false},
      {"a victim marked UnderAttack", [](WeaponContactTest& t) { t.victim->AddUnderAttack(0, 0); },
       "Tank", false},
      {"a destroyed victim", [](WeaponContactTest& t) { t.victim->AddDestroyed(true); }, "Tank",
       false},
      {"a destroyed weapon", [](WeaponContactTest& t) { t.shell->AddDestroyed(true); }, "Tank",
       false},
      {"a weapon without a collision list",
       [](WeaponContactTest& t) { t.shell->RemoveCollisionList(); }, "Tank", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a new victim and shell, because marks such as Destroyed from an earlier row
    // would otherwise block the contact and hide a wrong result.
    FreshShot();
    c.prepare(*this);
    Touch(c.touchShooter ? shooter : victim, c.tag);
    EXPECT_TRUE(Spy(victim)->hits.empty());
    EXPECT_TRUE(Spy(shooter)->hits.empty());
    // One row removes the component, and hitList would then read through a component that is not
    // there.
    if (shell->hasCollisionList()) {
      EXPECT_TRUE(hitList().empty());
    }
  }
}

TEST_F(WeaponContactTest, AWeaponWithoutHurtWeaponRecordsTheTargetButDealsNoDamage) {
  // The flag controls only the damage; the target still goes on the list.
  shell->setIsHurtWeapon(false);
  Touch(victim, "Tank");
  EXPECT_TRUE(Spy(victim)->hits.empty());
  ASSERT_EQ(hitList().size(), 1u);
  EXPECT_EQ(hitList()[0], victim);
}

TEST_F(WeaponContactTest, AShellWhoseTankIsGoneStillHitsWithNoAttacker) {
  // The attacker is looked up at the moment of contact, so marking the shooter is enough and no
  // frame has to run first.
  shooter->AddDestroyed(true);
  Touch(victim, "Tank");
  ASSERT_EQ(Spy(victim)->hits.size(), 1u);
  EXPECT_EQ(Spy(victim)->hits[0].attacker, nullptr);
}

TEST_F(WeaponContactTest, AWallIsRecordedOnceAsAnEmptyEntryAtTheWeaponsPosition) {
  TouchWall();
  // The shell moves between the two contacts to show that the entry keeps the first position, (0,
  // 1), and is not updated to (2, 2).
  shell->ReplacePosition({2, 2});
  TouchWall();
  ASSERT_EQ(hitList().size(), 1u);
  EXPECT_EQ(hitList()[0], nullptr);
  ASSERT_EQ(hitPoints().size(), 1u);
  EXPECT_FLOAT_EQ(hitPoints()[0].x, 0.0f);
  EXPECT_FLOAT_EQ(hitPoints()[0].y, 1.0f);
  Touch(victim, "Tank");  // a tank after the wall still counts
  EXPECT_EQ(hitList().size(), 2u);
}

}  // namespace

namespace {

using ShellContactTest = ViewFixture;

// The whole path: the physics pass reports the shell's trigger touching a crate, the shell view
// applies the contact rule, and the crate view the crate rules.
TEST_F(ShellContactTest, AShellPlacedOnACrateCracksItThroughThePhysicsPass) {
  // The player is parked far from the crate, so the shell overlaps the crate and not the tank that
  // fired it.
  GameEntity* player = Player({-20, -20});
  GameEntity* crate = entities->CreateBoxEntiy({10, 10});
  RunFrames(1);
  GameEntity* shell = entities->CreateBulletEntity();
  shell->AddPosition({10, 10.3f});
  shell->AddAngle(0.0f);
  shell->AddAttackProp(ViewOf(player)->viewObject()->instanceId(), 10.0f, 4.0f, true);
  shell->AddCollisionList(GameEntityList{}, Vector2List{});
  shell->setIsHurtWeapon(true);
  // This names the template for the shell's view. The view, and with it the trigger, appears only
  // once frames run.
  shell->AddTempAsset("bullet_shell_s");
  RunFrames(3);
  ASSERT_NE(ViewOf(shell), nullptr);
  EXPECT_EQ(ViewOf(shell)->viewObject()->tag(), "Bullet");
  // Three frames ran with the shell on the crate, yet the crate is listed once.
  ASSERT_EQ(shell->collisionList()->list.size(), 1u);
  EXPECT_EQ(shell->collisionList()->list[0], crate);
  EXPECT_EQ(crate->box()->hp, 1);
  EXPECT_TRUE(ViewOf<BoxView>(crate)->cracked());
}

}  // namespace
