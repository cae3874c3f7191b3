#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/random.h"
#include "engine/input/joystick_kit.h"
#include "engine/scene/scene_object.h"
#include "game/battle/destroy_system.h"
#include "game/battle/fire_system.h"
#include "game/battle/move_system.h"
#include "game/battle/pot_indicator_system.h"
#include "game/input/control_bar_system.h"
#include "game/input/controler_manager.h"
#include "game/input/pc_input_system.h"
#include "game/presentation/i_view_controller.h"
#include "game/presentation/pool_service.h"

// A stand-in for a world view: it shows an entity, remembers the hits it is handed, lets the
// fixture move its entity (as the views do with MoveToPosition) and, for tanks, raises the firing
// animation's "shoot" signal one frame after the shot started waiting for it.
class StubView : public IViewController {
 public:
  explicit StubView(engine::SceneObject* object) : object_(object) {}
  GameEntity* gameEntity() const override { return entity_; }
  void Link(GameEntity* entity) override { entity_ = entity; }
  void UnLink() override { entity_ = nullptr; }
  void AddExpAndScore(int, int, bool) override {}
  void UnderAttack(GameEntity*, int atk) override { hits.push_back(atk); }
  engine::Vector2 Position() const override {
    return entity_ != nullptr && entity_->hasPosition() ? entity_->position()->value
                                                        : engine::Vector2{};
  }
  void SetPosition(engine::Vector2 value) override {
    if (object_ != nullptr) object_->SetPosition(value);
  }
  engine::SceneObject* viewObject() const override { return object_; }

  bool raisesShoot = true;
  std::vector<int> hits;

 private:
  engine::SceneObject* object_;
  GameEntity* entity_ = nullptr;
};

// The weapons on a started game, run frame by frame by hand in the order of the machine group
// (stick input, aiming line, movement, weapons, recycling), with stub views in place of the
// world views and a joystick kit attached to the screen manager. Seeded; 1/60 s frames.
class WeaponsFixture : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    engine::Random::Shared().Seed(20261224);
    contexts = &Contexts::sharedInstance();
    services->uiManager->AttachSticks(kit);
    services->uiManager->SetJoySticEnabled(true);
    controller->setGameState(GameState::PLAYING);
    auto touch = std::make_unique<ControlBarSystem>(contexts, services);
    touch->Initialize();
    input = std::move(touch);
    pots = std::make_unique<PotIndicatorSystem>(contexts, services);
    move = std::make_unique<MoveSystem>(contexts, services);
    fire = std::make_unique<FireSystem>(contexts, services);
    destroy = std::make_unique<DestroySystem>(contexts, services);
    Sounds().ClearEvents();
  }

  engine::SilentAudioBackend& Sounds() {
    return static_cast<engine::SilentAudioBackend&>(audio.backend());
  }
  // Effect clips played since set-up, by name ("Sounds/" taken off).
  std::vector<std::string> PlayedEffects() {
    std::vector<std::string> names;
    for (const engine::AudioEvent& e : Sounds().events()) {
      if (e.kind == engine::AudioEventKind::OneShot) names.push_back(e.clip.substr(7));
    }
    return names;
  }

  // A view for `e`; tanks get a scene object (their identity in attacks, their muzzles).
  StubView* GiveView(GameEntity* e, bool withObject) {
    engine::SceneObject* object = nullptr;
    if (withObject) {
      object = scenes.activeScene().CreateObject("stub");
      if (e->hasPosition()) object->SetPosition(e->position()->value);
    }
    views.emplace_back(object);
    StubView* view = &views.back();
    e->ReplaceView(view);
    view->Link(e);
    return view;
  }

  // Round figures of the fixture's tanks: range 10, shells at 20 units/s, turret 90 deg/s.
  static void Figures(TempTankData& r) {
    r.ID = 1;
    r.BulletID = 1;
    r.AngleSpeed = 90.0f;
    r.MoveSpeed = 6.0f;
    r.AtkRange = 10.0f;
    r.AttackDelay = 0.5f;
    r.CallMissilePlaneDelay = 5.0f;
    r.AtkSpd = 20.0f;
    r.Atk = 30;
    r.Hp = r.MaxHp = 300;
  }

  // The player's tank at `pos`, turret and hull pointing up, active, with a view.
  GameEntity* PlayerTank(engine::Vector2 pos = {}) {
    GameEntity* e = entities->CreatePlayerEntity(pos);
    if (e->hasLevelUp()) e->RemoveLevelUp();  // figures are set here, not by the level tables
    Figures(profile().playerData);
    e->ReplaceAngle(0.0f);
    e->ReplaceBoneAngle(0.0f);
    e->ReplaceActive(true);
    GiveView(e, true);
    return e;
  }

  // A computer tank at `pos` with a record of its own.
  GameEntity* OpponentTank(engine::Vector2 pos, int bulletId = 1) {
    records.emplace_back();
    TempTankData& r = records.back();
    Figures(r);
    r.BulletID = bulletId;
    GameEntity* e = entities->CreateEmptyEntity();
    e->setIsVehicle(true);
    e->AddVehiclePlayingData(&r);
    e->AddPosition(pos);
    e->AddAngle(0.0f);
    e->AddBoneAngle(0.0f);
    GiveView(e, true);
    return e;
  }

  // Marks `e` for recycling. A fixture opponent's record is the fixture's own: it is taken off
  // first so that recycling does not hand it to the profile's opponent pool.
  void Discard(GameEntity* e) {
    if (e->hasVehiclePlayingData() && !e->isPlayerVehicle()) e->RemoveVehiclePlayingData();
    if (!e->hasDestroyed()) e->AddDestroyed(true);
  }

  // A crate at `pos` (no view needed: weapons only record it).
  GameEntity* Crate(engine::Vector2 pos) {
    GameEntity* e = entities->CreateEmptyEntity();
    e->AddBox(10, 2);
    e->AddPosition(pos);
    return e;
  }

  // The weapon contact rule as the views apply it: a tank or crate struck, with its hit point.
  static void Strike(GameEntity* weapon, GameEntity* target) {
    ASSERT_TRUE(weapon->hasCollisionList());
    weapon->collisionList()->list.push_back(target);
    weapon->collisionList()->posList.push_back(target->position()->value);
  }
  static void StrikeWall(GameEntity* weapon) {
    ASSERT_TRUE(weapon->hasCollisionList());
    weapon->collisionList()->list.push_back(nullptr);
    weapon->collisionList()->posList.push_back(weapon->position()->value);
  }

  // One frame in the game's order: the kit, the stick input system, views for new weapons (the
  // view system's slot), the aiming line, movement, the weapons, recycling; then the views' own
  // step: they move to where movement sent them and raise "shoot".
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      time.BeginFrame(engine::Time::kHeadlessFrameDelta);
      kit.Update(engine::Time::kHeadlessFrameDelta);
      input->Execute();
      ShowNewWeapons();
      pots->Execute();
      move->Execute();
      fire->Execute();
      destroy->Execute();
      ApplyViews();
    }
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // Every live entity of the game context that has all of `components` (by matcher).
  std::vector<GameEntity*> With(const engine::ecs::Matcher& matcher) {
    std::vector<GameEntity*> out;
    contexts->game.GetGroup(matcher)->GetEntities(out);
    std::erase_if(out, [](GameEntity* e) { return e->hasDestroyed(); });
    return out;
  }
  std::vector<GameEntity*> Shells() { return With(GameMatcher::Bullet()); }
  std::vector<GameEntity*> Booms() { return With(GameMatcher::Boom()); }
  std::vector<GameEntity*> Flashes() { return With(GameMatcher::Pot()); }

  // Gives every new shell, flash and explosion a view, as AddViewSystem would.
  void ShowNewWeapons() {
    for (auto* matcher : {&GameMatcher::Bullet(), &GameMatcher::Pot(), &GameMatcher::Boom()}) {
      for (GameEntity* e : With(*matcher)) {
        if (!e->hasView()) GiveView(e, false);
      }
    }
  }

  Contexts* contexts = nullptr;
  engine::JoystickKit kit{{1280, 720}};
  std::unique_ptr<StickInputSystem> input;  // the touch-device system unless a test swaps it
  std::unique_ptr<PotIndicatorSystem> pots;
  std::unique_ptr<MoveSystem> move;
  std::unique_ptr<FireSystem> fire;
  std::unique_ptr<DestroySystem> destroy;
  std::deque<StubView> views;
  std::deque<TempTankData> records;

 private:
  void ApplyViews() {
    for (GameEntity* e : With(GameMatcher::MoveToPosition())) {
      if (e->hasView()) e->ReplacePosition(e->moveToPosition()->value);
    }
    for (GameEntity* e : With(GameMatcher::Fire())) {
      auto* view = e->hasView() ? dynamic_cast<StubView*>(e->view()->instance) : nullptr;
      if (view != nullptr && view->raisesShoot && e->fire()->state == AttackState::WAIT_SHOOT)
        e->fire()->state = AttackState::SHOOT;
    }
  }
};
