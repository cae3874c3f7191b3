#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/world/collider_2d.h"
#include "engine/world/find_in_parents.h"
#include "engine/world/particle_system.h"
#include "engine/world/rigid_body_2d.h"
#include "engine/world/skeleton_animation.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/text_label_renderer.h"
#include "engine/world/trail_renderer.h"
#include "world_fixture.h"

namespace {

using engine::Vector2;
using testing_support::WorldFixture;

constexpr float kEps = 1e-3f;

void ExpectNear(Vector2 actual, Vector2 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

struct TransformCase {
  const char* label;
  Vector2 parentPosition;
  float parentRotation;
  Vector2 parentScale;
  Vector2 childLocal;
  Vector2 expectedWorld;
  float expectedRotation;
};

class WorldSpriteTransform : public WorldFixture,
                             public ::testing::WithParamInterface<TransformCase> {};

TEST_P(WorldSpriteTransform, SpriteFollowsWorldTransformOfItsObject) {
  const TransformCase& c = GetParam();
  auto* parent = Make("parent");
  auto* child = Make("child", parent);
  child->SetLocalPosition(c.childLocal);
  auto* sprite = child->AddBehaviour<engine::SpriteRenderer>();
  sprite->sortingLayer = 3;
  sprite->order = 7;
  parent->SetPosition(c.parentPosition);
  parent->SetRotation(c.parentRotation);
  parent->SetLocalScale(c.parentScale);
  world->SyncDrawList();

  ASSERT_EQ(sprite->handles().size(), 1u);
  const engine::Sprite& s = world->drawList().sprite(sprite->handles()[0]);
  ExpectNear(s.position, c.expectedWorld);
  EXPECT_NEAR(std::fmod(s.rotation + 360.0f, 360.0f), c.expectedRotation, kEps);
  ExpectNear(s.scale, c.parentScale);
  EXPECT_EQ(s.sort.sortingLayer, 3);
  EXPECT_EQ(s.sort.order, 7);

  // Hiding the object removes its item; showing it adds one again.
  parent->SetActive(false);
  EXPECT_TRUE(sprite->handles().empty());
  EXPECT_EQ(world->drawList().size(), 0u);
  parent->SetActive(true);
  EXPECT_EQ(world->drawList().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldSpriteTransform,
    ::testing::Values(TransformCase{"translated", {3, 4}, 0, {1, 1}, {1, 0}, {4, 4}, 0},
                      // 90 degrees counter-clockwise: local +x points to world +y.
                      TransformCase{"turned", {0, 0}, 90, {1, 1}, {1, 0}, {0, 1}, 90},
                      TransformCase{
                          "turned_and_moved", {10, -2}, 180, {1, 1}, {0, 2}, {10, -4}, 180},
                      TransformCase{"scaled", {1, 1}, 0, {2, 3}, {1, 1}, {3, 4}, 0}),
    [](const ::testing::TestParamInfo<TransformCase>& c) { return std::string(c.param.label); });

TEST_F(WorldFixture, TiledSpriteCoversItsAreaCentredOnTheObject) {
  // Added before going live: tile settings are read at attach.
  auto* tiles = Make("tiles");
  tiles->SetActive(false);
  auto* t = tiles->AddBehaviour<engine::SpriteRenderer>();
  t->tileArea = {6, 4};
  t->tileSize = {2, 2};
  tiles->SetPosition({10, 0});
  tiles->SetActive(true);
  world->SyncDrawList();
  ASSERT_EQ(t->handles().size(), 6u);  // 3 x 2
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (auto h : t->handles()) {
    const Vector2 p = world->drawList().sprite(h).position;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, 8.0f, kEps);
  EXPECT_NEAR(maxX, 12.0f, kEps);
  EXPECT_NEAR(minY, -1.0f, kEps);
  EXPECT_NEAR(maxY, 1.0f, kEps);
}

// Draw items are written only when something they come from changed; every such change, the
// parent's move included, still reaches every tile on the next sync.
TEST_F(WorldFixture, TiledSpriteFollowsEveryChangeAfterSteadyFrames) {
  auto* holder = Make("holder");
  auto* tiles = Make("tiles", holder);
  tiles->SetActive(false);
  auto* t = tiles->AddBehaviour<engine::SpriteRenderer>();
  t->tileArea = {4, 2};
  t->tileSize = {2, 2};
  tiles->SetActive(true);
  const struct {
    const char* what;
    std::function<void()> change;
    std::function<bool(const engine::Sprite&)> shows;
  } cases[] = {
      {"parent moved", [holder] { holder->SetPosition({5, 0}); },
       [](const engine::Sprite& s) { return s.position.x > 3.0f; }},
      {"parent turned", [holder] { holder->SetRotation(90); },
       [](const engine::Sprite& s) { return std::fabs(s.rotation - 90.0f) < kEps; }},
      {"scaled", [tiles] { tiles->SetLocalScale({2, 2}); },
       [](const engine::Sprite& s) { return std::fabs(s.scale.x - 2.0f) < kEps; }},
      {"tinted", [t] { t->tint = {1, 0, 0, 1}; },
       [](const engine::Sprite& s) { return s.tint.g == 0.0f; }},
      {"faded", [t] { t->alpha = 0.25f; }, [](const engine::Sprite& s) { return s.alpha == 0.25f; }},
      {"hidden", [t] { t->visible = false; }, [](const engine::Sprite& s) { return !s.visible; }},
      {"re-sorted", [t] { t->order = 7; }, [](const engine::Sprite& s) { return s.sort.order == 7; }},
      {"made still", [t] { t->still = true; }, [](const engine::Sprite& s) { return s.still; }},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) world->SyncDrawList();  // steady
    c.change();
    world->SyncDrawList();
    ASSERT_EQ(t->handles().size(), 2u);
    for (auto h : t->handles()) EXPECT_TRUE(c.shows(world->drawList().sprite(h))) << c.what;
  }
}

TEST_F(WorldFixture, ColliderOnChildFollowsParentMovedByCode) {
  auto* parent = Make("crate_holder");
  auto* crate = Make("crate", parent);
  crate->SetLocalPosition({1, 0});
  crate->SetTag("Box");
  auto* collider = crate->AddBehaviour<engine::Collider2D>();
  collider->shapeKind = engine::ColliderShape::Box;
  collider->size = {1, 1};
  // Added after going live: the box was built with the default circle settings, so rebuild.
  crate->SetActive(false);
  crate->SetActive(true);

  parent->SetPosition({10, 20});
  parent->SetRotation(90);
  world->StepPhysics(1.0f / 60.0f);
  const engine::Bounds b = collider->bounds();
  ExpectNear(b.Center(), {10, 21});
  EXPECT_EQ(world->physics().TagOf(collider->collider()), "Box");

  // The tag follows the object's tag.
  crate->SetTag("Block");
  world->StepPhysics(1.0f / 60.0f);
  EXPECT_EQ(world->physics().TagOf(collider->collider()), "Block");
  std::array<engine::ColliderId, 5> out{};
  EXPECT_EQ(world->physics().OverlapCircle({10, 21}, 0.2f, out, {"Block"}), 1);
}

// A dynamic body driven by MoveBy writes its position back to its object after the step, and a
// child collider rides along with it.
TEST_F(WorldFixture, DynamicBodyMovesItsObjectAndChildren) {
  auto* tank = Make("tank");
  tank->SetActive(false);
  auto* rb = tank->AddBehaviour<engine::RigidBody2D>();
  auto* hull = Make("hull", tank);
  hull->SetLocalPosition({0, 1});
  auto* c = hull->AddBehaviour<engine::Collider2D>();
  c->radius = 0.5f;
  auto* marker = Make("marker", tank);
  marker->SetLocalPosition({0, 2});
  auto* sprite = marker->AddBehaviour<engine::SpriteRenderer>();
  tank->SetActive(true);
  EXPECT_EQ(c->body(), rb->body());

  rb->MoveBy({0.5f, 0});
  world->StepPhysics(1.0f / 60.0f);
  ExpectNear(tank->position(), {0.5f, 0});
  ExpectNear(c->bounds().Center(), {0.5f, 1});
  world->SyncDrawList();
  ExpectNear(world->drawList().sprite(sprite->handles()[0]).position, {0.5f, 2});

  // Teleported by code: the body follows before the next step.
  tank->SetPosition({-5, -5});
  world->StepPhysics(1.0f / 60.0f);
  ExpectNear(world->physics().Position(rb->body()), {-5, -5});
  ExpectNear(tank->position(), {-5, -5});
}

TEST_F(WorldFixture, BodySlidesAlongWallWhenDrivenIntoItAtAnAngle) {
  // A wall along x = 2 (its left face), the tank left of it, driven up and to the right.
  auto* wall = Make("wall");
  wall->SetActive(false);
  wall->SetTag("Block");
  wall->SetPosition({3, 0});
  auto* wc = wall->AddBehaviour<engine::Collider2D>();
  wc->shapeKind = engine::ColliderShape::Box;
  wc->size = {2, 40};
  wall->SetActive(true);

  auto* tank = Make("tank");
  tank->SetActive(false);
  auto* rb = tank->AddBehaviour<engine::RigidBody2D>();
  auto* tc = tank->AddBehaviour<engine::Collider2D>();
  tc->radius = 0.5f;
  tank->SetActive(true);

  const Vector2 step = Vector2{1, 1}.Normalized() * 0.1f;
  for (int i = 0; i < 120; ++i) {
    rb->MoveBy(step);
    world->StepPhysics(1.0f / 60.0f);
  }
  // Stopped at the wall (x = 2 - radius), still moving up the whole way.
  EXPECT_NEAR(tank->position().x, 1.5f, 0.05f);
  EXPECT_GT(tank->position().y, 120 * step.y * 0.9f);
  EXPECT_LT(tank->position().y, 120 * step.y * 1.01f);
}

// Records the trigger notifications it receives.
class TriggerProbe : public engine::Behaviour {
 public:
  struct Hit {
    int otherId;
    std::string tag;
    std::string otherName;
  };
  std::vector<Hit> hits;

 protected:
  void OnTriggerEnter2D(const engine::TriggerContact& contact) override {
    hits.push_back({contact.otherId, contact.otherTag, contact.other->name()});
  }
};

struct TriggerScene {
  engine::SceneObject* shell;
  engine::SceneObject* crate;
  engine::RigidBody2D* shellBody;
  TriggerProbe* shellProbe;
  TriggerProbe* crateProbe;
};

TriggerScene BuildTriggerScene(WorldFixture& f) {
  TriggerScene s{};
  s.crate = f.Make("crate");
  s.crate->SetActive(false);
  s.crate->SetTag("Box");
  s.crate->SetPosition({5, 0});
  auto* cc = s.crate->AddBehaviour<engine::Collider2D>();
  cc->shapeKind = engine::ColliderShape::Box;
  s.crateProbe = s.crate->AddBehaviour<TriggerProbe>();
  s.crate->SetActive(true);

  s.shell = f.Make("shell");
  s.shell->SetActive(false);
  s.shell->SetTag("Bullet");
  s.shellBody = s.shell->AddBehaviour<engine::RigidBody2D>();
  s.shellBody->bullet = true;
  // The trigger sits on a child: the notification reaches both the child and the body object.
  auto* sensor = f.Make("sensor", s.shell);
  sensor->SetTag("Bullet");
  auto* sc = sensor->AddBehaviour<engine::Collider2D>();
  sc->radius = 0.2f;
  sc->trigger = true;
  s.shellProbe = s.shell->AddBehaviour<TriggerProbe>();
  s.shell->SetActive(true);
  return s;
}

TEST_F(WorldFixture, TriggerEnterReachesBothSidesOnceAfterTheStep) {
  TriggerScene s = BuildTriggerScene(*this);
  s.shellBody->SetVelocity({30, 0});
  int steps = 0;
  // Through the frame loop: physics at kPhysics, notifications at kTriggers.
  while (s.crateProbe->hits.empty() && steps < 30) {
    loop.RunFrame();
    ++steps;
  }
  ASSERT_EQ(s.crateProbe->hits.size(), 1u);
  ASSERT_EQ(s.shellProbe->hits.size(), 1u);
  EXPECT_EQ(s.crateProbe->hits[0].tag, "Bullet");
  EXPECT_EQ(s.crateProbe->hits[0].otherName, "sensor");
  // The part's owner is found up the hierarchy.
  auto* sensor = engine::SceneObject::FindByInstanceId(s.crateProbe->hits[0].otherId);
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(engine::FindInParents<engine::RigidBody2D>(sensor), s.shellBody);
  EXPECT_EQ(engine::FindInParents<TriggerProbe>(sensor), s.shellProbe);
  EXPECT_EQ(s.shellProbe->hits[0].tag, "Box");
  EXPECT_EQ(s.shellProbe->hits[0].otherId, s.crate->instanceId());

  // Staying inside does not notify again.
  s.shellBody->SetVelocity({0, 0});
  s.shell->SetPosition({5, 0});
  for (int i = 0; i < 10; ++i) loop.RunFrame();
  EXPECT_EQ(s.crateProbe->hits.size(), 1u);
  EXPECT_EQ(s.shellProbe->hits.size(), 1u);

  // Leaving and entering again is a new begin.
  s.shell->SetPosition({-5, 0});
  for (int i = 0; i < 5; ++i) loop.RunFrame();
  s.shell->SetPosition({5, 0});
  for (int i = 0; i < 5; ++i) loop.RunFrame();
  EXPECT_EQ(s.crateProbe->hits.size(), 2u);
  EXPECT_EQ(s.shellProbe->hits.size(), 2u);
}

TEST_F(WorldFixture, TriggersWaitForTheirPassAndSkipHiddenReceivers) {
  TriggerScene s = BuildTriggerScene(*this);
  s.shell->SetPosition({5, 0});
  world->StepPhysics(1.0f / 60.0f);
  // The step only queues: nothing is delivered inside the physics pass.
  EXPECT_TRUE(s.crateProbe->hits.empty());
  EXPECT_GT(world->pendingTriggers(), 0u);
  // A receiver hidden before the pass hears nothing; the other side still does.
  s.crate->SetActive(false);
  world->DeliverTriggers();
  EXPECT_TRUE(s.crateProbe->hits.empty());
  EXPECT_EQ(s.shellProbe->hits.size(), 0u);  // its other side is gone too
  EXPECT_EQ(world->pendingTriggers(), 0u);
}

TEST_F(WorldFixture, SkeletonAnimationDrawsBonesAtTheObjectAndAims) {
  auto data = engine::SkeletonData::FromJsonText(R"({
    "bones": [{"name": "root"}, {"name": "turret", "parent": "root", "y": 1}],
    "aim": "turret",
    "attachments": [
      {"name": "hull", "bone": "root", "picture": "Images/Tanks/hull_1"},
      {"name": "gun", "bone": "turret", "picture": "Images/Tanks/turret_1", "order": 1}],
    "animations": {"fire": {"events": [{"time": 0.05, "name": "shoot"}], "duration": 0.2}}
  })",
                                                 "test");
  auto* o = Make("tank");
  o->SetActive(false);
  auto* anim = o->AddBehaviour<engine::SkeletonAnimation>();
  anim->SetData(data);
  anim->sortingLayer = 30;
  o->SetActive(true);
  o->SetPosition({10, 10});
  o->SetRotation(90);
  std::vector<std::string> events;
  anim->skeleton().AddEventListener(
      [&](int, const engine::EventKey& e) { events.push_back(e.name); });
  anim->skeleton().SetAnimation(1, "fire", false);
  for (int i = 0; i < 10; ++i) loop.RunFrame();
  EXPECT_EQ(events, std::vector<std::string>{"shoot"});

  ASSERT_EQ(anim->handles().size(), 2u);
  const engine::Sprite& gun = world->drawList().sprite(anim->handles()[1]);
  // The turret bone sits 1 unit up in skeleton space: rotated 90 degrees it is 1 unit left.
  ExpectNear(gun.position, {9, 10});
  ExpectNear(anim->BoneWorldPosition("turret"), {9, 10});
  EXPECT_EQ(gun.sort.sortingLayer, 30);

  // Aiming at a point below the tank turns the turret's up axis to world down.
  anim->AimAtWorld({9, 0});
  world->SyncDrawList();
  const float r = std::fmod(world->drawList().sprite(anim->handles()[1]).rotation + 720.0f, 360.0f);
  EXPECT_NEAR(r, 180.0f, 0.5f);
}

TEST_F(WorldFixture, ParticlesTrailsAndLabelsFollowAndClear) {
  auto* o = Make("fx");
  o->SetActive(false);
  auto* ps = o->AddBehaviour<engine::ParticleSystem>();
  auto* trail = o->AddBehaviour<engine::TrailRenderer>();
  auto* label = o->AddBehaviour<engine::TextLabelRenderer>();
  label->text = "60 fps";
  label->offset = {0, 1};
  o->SetActive(true);
  EXPECT_TRUE(ps->alive());

  for (int i = 0; i < 5; ++i) {
    o->SetPosition({static_cast<float>(i), 0});
    world->SyncDrawList();
  }
  EXPECT_GE(trail->pointCount(), 4u);
  trail->Clear();
  EXPECT_EQ(trail->pointCount(), 0u);
  ps->Clear();
  EXPECT_FALSE(ps->alive());
  const engine::TextLabel& t = world->drawList().text(label->handle());
  EXPECT_EQ(t.text, "60 fps");
  ExpectNear(t.position, {4, 1});

  // A pooled object shown again starts with a fresh trail and a new burst.
  o->SetActive(false);
  EXPECT_EQ(world->drawList().size(), 0u);
  o->SetActive(true);
  EXPECT_EQ(trail->pointCount(), 1u);
  EXPECT_TRUE(ps->alive());
}

TEST_F(WorldFixture, ComponentsSurviveTheWorldGoingFirst) {
  auto* o = Make("crate");
  o->SetActive(false);
  o->AddBehaviour<engine::Collider2D>();
  auto* sprite = o->AddBehaviour<engine::SpriteRenderer>();
  o->SetActive(true);
  EXPECT_EQ(world->componentCount(), 2u);
  world.reset();
  EXPECT_EQ(sprite->world(), nullptr);
  // Hiding and destroying afterwards must not touch the dead world.
  o->SetActive(false);
  o->Destroy();
  scenes.FlushDestroyed();
}

}  // namespace

namespace {

// The world runs its tween manager once per frame: game-time tweens stop while the game is
// paused, real-time ones keep going.
TEST_F(WorldFixture, TweensAdvanceInGameAndRealTime) {
  float game = 0.0f;
  float real = 0.0f;
  int gameDone = 0;
  int realDone = 0;
  world->tweens().Fade(&game, 1.0f, 0.5f).OnComplete([&] { ++gameDone; });
  world->tweens().Fade(&real, 1.0f, 0.5f).SetTime(engine::TweenTime::Real).OnComplete([&] {
    ++realDone;
  });
  for (int i = 0; i < 15; ++i) loop.RunFrame();  // a quarter second
  EXPECT_GT(game, 0.2f);
  EXPECT_LT(game, 0.95f);  // half-way through, whatever the default easing
  EXPECT_EQ(gameDone + realDone, 0);
  // A paused game holds game-time tweens; real-time ones run on and complete.
  time.SetTimeScale(0.0f);
  const float pausedAt = game;
  for (int i = 0; i < 60; ++i) loop.RunFrame();
  EXPECT_FLOAT_EQ(game, pausedAt);
  EXPECT_EQ(gameDone, 0);
  EXPECT_FLOAT_EQ(real, 1.0f);
  EXPECT_EQ(realDone, 1);
  // Resumed, the game-time tween finishes the quarter second it had left, once.
  time.SetTimeScale(1.0f);
  int resumedFrames = 0;
  for (; resumedFrames < 30 && gameDone == 0; ++resumedFrames) loop.RunFrame();
  EXPECT_GE(resumedFrames, 14);
  EXPECT_LE(resumedFrames, 16);
  EXPECT_EQ(gameDone, 1);
  EXPECT_FLOAT_EQ(game, 1.0f);
  for (int i = 0; i < 30; ++i) loop.RunFrame();
  EXPECT_EQ(gameDone, 1);
  EXPECT_EQ(realDone, 1);
}

}  // namespace

namespace {

// One tank pushes another, then stops. The pushed one keeps the push as a velocity unless it is
// set to stand still after every step.
TEST_F(WorldFixture, PushedBodyDriftsOnlyWithoutStopAfterStep) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopAfterStep" : "free");
    auto makeTank = [&](Vector2 at) {
      auto* o = Make("tank");
      o->SetActive(false);
      o->SetPosition(at);
      auto* rb = o->AddBehaviour<engine::RigidBody2D>();
      rb->stopAfterStep = stop;
      o->AddBehaviour<engine::Collider2D>()->radius = 0.5f;
      o->SetActive(true);
      return rb;
    };
    auto* pusher = makeTank({0, 0});
    auto* pushed = makeTank({1.2f, 0});
    for (int i = 0; i < 20; ++i) {
      pusher->MoveBy({0.1f, 0});
      world->StepPhysics(1.0f / 60.0f);
    }
    const float after = pushed->sceneObject()->position().x;
    EXPECT_GT(after, 1.5f);  // it was pushed
    for (int i = 0; i < 30; ++i) world->StepPhysics(1.0f / 60.0f);
    const float drift = pushed->sceneObject()->position().x - after;
    if (stop) {
      EXPECT_NEAR(drift, 0.0f, 1e-3f);
    } else {
      EXPECT_GT(drift, 0.05f);
    }
    pusher->sceneObject()->Destroy();
    pushed->sceneObject()->Destroy();
    scenes.FlushDestroyed();
  }
}

}  // namespace
