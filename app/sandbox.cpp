/*
 * Builds an engine around its own loop, fills an arena with two tanks and crates, and runs it for
 * a number of frames or until it is told to stop. RunSandbox owns the engine objects and their
 * order of set-up and teardown; SandboxScene adds the content. Two pilots, one fed by stick
 * signals and one by path requests, each steer a TankDriver, whose shots go through the shared
 * Impl to spawn shells and effects from pools. Objects given back during a frame are only queued:
 * the late step returns them to their pools and then places replacement crates.
 */
#include "app/sandbox.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/input/joystick_kit.h"
#include "engine/input/sdl_input.h"
#include "engine/nav/path.h"
#include "engine/nav/path_requester.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider_2d.h"
#include "engine/world/joystick_overlay.h"
#include "engine/world/rigid_body_2d.h"
#include "engine/world/skeleton_animation.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/template.h"
#include "engine/world/text_label_renderer.h"
#include "engine/world/world.h"

using engine::SceneObject;
using engine::Vector2;

namespace {

constexpr const char* kPlayerTank = "Prefabs/tanks/tank_1";
constexpr const char* kBotTank = "Prefabs/tanks/tank_3";
constexpr const char* kShell = "Prefabs/Bullets/bullet_shell_m";
constexpr const char* kShellBoom = "Prefabs/Explosions/boom_2";
constexpr const char* kCrate = "Prefabs/Boxes/box_2";
constexpr const char* kCrateBoom = "Prefabs/Explosions/boom_30";
constexpr const char* kMuzzleFlash = "Prefabs/FirePot/firepot_m";
constexpr int kCrateCount = 30;
constexpr float kShellSpeed = 18.0f;  // units per second
constexpr float kShellLife = 0.8f;    // seconds: about 14 units of range
constexpr float kTankSpeed = 6.0f;    // units per second
constexpr float kReload = 0.45f;      // seconds between shots

// Degrees counter-clockwise from up for a direction.
float HeadingOf(Vector2 v) {
  // Negating x and passing it first puts zero at up: (0, 1) gives 0, (-1, 0) gives 90 and (1, 0)
  // gives -90. Results stay within -180 to 180.
  return std::atan2(-v.x, v.y) * 180.0f / std::numbers::pi_v<float>;
}
// Inverse of HeadingOf. The result has length 1, so callers scale it by a speed or a step.
Vector2 DirectionOf(float degrees) {
  return engine::Rotate({0, 1}, degrees);
}

// Walks up the parents, so an object counts as within itself. A null object or a null root gives
// false.
bool IsWithin(const SceneObject* object, const SceneObject* root) {
  for (const SceneObject* o = object; o != nullptr; o = o->parent()) {
    if (o == root) return true;
  }
  return false;
}

std::string Format(Vector2 p) {
  char buffer[64];
  // snprintf cuts the text at 63 characters instead of running over the buffer; arena coordinates
  // need far fewer.
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(p.x),
                static_cast<double>(p.y));
  return buffer;
}

}  // namespace

class TankDriver;

// Tank and shell behaviours keep a raw pointer to this state. RunSandbox ends the scene before it
// destroys those objects, so their OnDestroy must not touch it.
struct SandboxScene::Impl {
  engine::FrameLoop& loop;
  engine::World& world;
  engine::TemplateLibrary& templates;
  engine::JoystickKit& sticks;
  engine::Random random;
  // Set by SandboxScene's constructor once the Impl exists; Contact counts through it.
  SandboxScene* owner = nullptr;
  // Idle instances by template path. Everything in here is inactive, and Spawn takes from the
  // back.
  std::map<std::string, std::vector<SceneObject*>, std::less<>> pools;
  struct Timed {
    double at;
    SceneObject* object;
  };
  std::vector<Timed> timed;             // objects that go back to their pool at a game time
  std::vector<SceneObject*> releasing;  // objects going back at the end of this frame's late step
  std::vector<engine::FrameLoop::CallbackId> callbacks;
  std::unique_ptr<engine::JoystickOverlay> stickOverlay;
  SceneObject* fpsObject = nullptr;
  engine::TextLabelRenderer* fpsLabel = nullptr;
  // Negative until the first draw opens the measuring window.
  double fpsSince = -1.0;
  std::int64_t fpsFrames = 0;

  Impl(engine::FrameLoop& l, engine::World& w, engine::TemplateLibrary& t, engine::JoystickKit& k,
       std::uint64_t seed)
      : loop(l), world(w), templates(t), sticks(k), random(seed) {}

  ~Impl() {
    // The callbacks capture the scene, so they have to leave the loop before it goes, or the next
    // frame would call into a dead object.
    for (auto id : callbacks) loop.Remove(id);
  }

  // A pooled instance of a template (behaviours skipped: the sandbox brings its own), active.
  SceneObject* Spawn(const std::string& path, Vector2 position, float rotation) {
    SceneObject* o = nullptr;
    auto& pool = pools[path];
    if (!pool.empty()) {
      // A reused instance keeps whatever else its last use changed. PlaceCrate, Explode and Fire
      // reset what matters to them after this returns.
      o = pool.back();
      pool.pop_back();
    } else {
      o = templates.Instantiate(path, nullptr, {engine::TemplateBehaviours::Skip});
      // The name doubles as the pool key that Release looks up, so renaming a pooled object would
      // send it to the wrong pool.
      o->SetName(path);
      // Switched off until it is placed, so new and pooled instances both get position and
      // rotation first and are activated last.
      o->SetActive(false);
    }
    o->SetPosition(position);
    o->SetRotation(rotation);
    o->SetActive(true);
    return o;
  }

  void Release(SceneObject* o) {
    // An object can be queued twice, for instance a shell that hits something and then finds its
    // life used up in Update. The second call must do nothing, or the pool would hand one object
    // to two users.
    if (!o->activeSelf()) return;
    o->SetActive(false);
    pools[o->name()].push_back(o);
  }

  // Callers are inside an update or a trigger callback, so the object stays active until LateStep.
  void ReleaseLater(SceneObject* o) { releasing.push_back(o); }
  // The time is a point on the game clock, not a delay: for 0.12 s from now, pass the current time
  // plus 0.12.
  void ReleaseAt(SceneObject* o, double seconds) { timed.push_back({seconds, o}); }

  void Explode(const char* path, Vector2 at) {
    SceneObject* boom = Spawn(path, at, random.Range(0.0f, 360.0f));
    // A pooled explosion has already played its animation, so "hit" is started anew on each use.
    // Explosions with a skeleton stay for 0.5 s, the others for 0.9 s.
    if (auto* anim = boom->GetBehaviour<engine::SkeletonAnimation>()) {
      anim->skeleton().SetAnimation(1, "hit", false);
      ReleaseAt(boom, loop.time().time() + 0.5);
    } else {
      ReleaseAt(boom, loop.time().time() + 0.9);
    }
  }

  // The first hit swaps the intact child for the cracked one, the next blows the crate up. A crate
  // without an intact child goes on the first hit.
  void HitCrate(SceneObject* crate) {
    SceneObject* intact = crate->FindChild("intact");
    SceneObject* cracked = crate->FindChild("cracked");
    if (intact != nullptr && intact->activeSelf()) {
      intact->SetActive(false);
      if (cracked != nullptr) cracked->SetActive(true);
      return;
    }
    Explode(kCrateBoom, crate->position());
    ReleaseLater(crate);
    // A new crate elsewhere, so the field stays full.
    PlaceCrateSoon();
  }

  bool IsFree(Vector2 p, float radius) const {
    engine::OverlapBuffer out{};
    // Only the count is used, so the buffer's contents and size do not matter beyond the first
    // overlap.
    return world.physics().OverlapCircle(p, radius, out) == 0;
  }

  Vector2 RandomFreePoint(float radius) {
    for (int tries = 0; tries < 200; ++tries) {
      // A braced list is evaluated left to right, so x is drawn before y whatever the compiler,
      // and a seed keeps its meaning.
      const Vector2 p{random.Range(-56.0f, 56.0f), random.Range(-56.0f, 56.0f)};
      if (IsFree(p, radius)) return p;
    }
    // After 200 misses the origin is returned without a check: callers always get a point, but not
    // always a free one.
    return {0, 0};
  }

  void PlaceCrate(Vector2 p) {
    SceneObject* crate = Spawn(kCrate, p, 0.0f);
    // A pooled crate comes back in its cracked state, so both children are set again.
    if (auto* intact = crate->FindChild("intact")) intact->SetActive(true);
    if (auto* cracked = crate->FindChild("cracked")) cracked->SetActive(false);
  }
  int cratesDue = 0;
  void PlaceCrateSoon() { ++cratesDue; }

  void LateStep() {
    for (SceneObject* o : releasing) Release(o);
    releasing.clear();
    const double now = loop.time().time();
    for (std::size_t i = 0; i < timed.size();) {
      if (timed[i].at <= now) {
        Release(timed[i].object);
        // The last entry fills the gap, so i stays put to examine it next. The order of the list
        // carries no meaning.
        timed[i] = timed.back();
        timed.pop_back();
      } else {
        ++i;
      }
    }
    // Comes after the releases, so Spawn can reuse the crates that were just put back.
    for (; cratesDue > 0; --cratesDue) PlaceCrate(RandomFreePoint(1.2f));
  }

  // Defined below SensorShell, because the body needs that class and TankDriver to be complete.
  void Fire(TankDriver& shooter, Vector2 muzzle, float angle);
  void Contact(const std::string& line) {
    // Impl is nested in SandboxScene, which gives it access to this private counter.
    ++owner->contacts_;
    engine::Log::Info(line);
  }
};

// Drives one tank object: hull heading, body steps, turret aim, firing with the skeleton's
// "fire" animation and its "shoot" event.
class TankDriver : public engine::Behaviour {
 public:
  explicit TankDriver(SandboxScene::Impl* scene) : scene_(scene) {}

  float heading() const { return heading_; }
  float aim() const { return aim_; }

  void Drive(Vector2 direction, float dt) {
    // A direction shorter than 0.1 (0.01 squared) counts as rest: the hull keeps its heading
    // instead of jumping to that of a tiny vector.
    if (direction.SqrLength() < 0.01f) return;
    heading_ = HeadingOf(direction);
    // Only the skeleton child turns, not the tank object, so the labels under the tank do not turn
    // with the hull.
    skeletonObject_->SetLocalRotation(heading_);
    const float throttle = std::min(1.0f, direction.Length());
    // Throttle is capped at 1, so a long vector gives no extra speed. A direction of (0.3, 0.4)
    // has length 0.5, which makes 3 units per second or 0.05 units in a 1/60 s frame.
    body_->MoveBy(DirectionOf(heading_) * (kTankSpeed * throttle * dt));
  }
  void Aim(float degrees) { aim_ = degrees; }
  void Fire() {
    // A request during the cooldown is dropped, not queued. PathPilot relies on this: it calls
    // Fire on every update while its target is near.
    if (cooldown_ > 0.0f) return;
    cooldown_ = kReload;
    // No shell leaves yet. The listener from Awake spawns them when this animation reaches its
    // "shoot" event, with the aim of that moment.
    anim_->skeleton().SetAnimation(1, "fire", false);
  }

 protected:
  void Awake() override {
    // The tank template must have a rigid body on its root, a skeleton child with an animation and
    // a fort child; the methods here rely on all of them.
    SceneObject& o = *sceneObject();
    body_ = o.GetBehaviour<engine::RigidBody2D>();
    skeletonObject_ = o.FindChild("skeleton");
    anim_ = skeletonObject_->GetBehaviour<engine::SkeletonAnimation>();
    fort_ = o.FindChild("fort");
    anim_->skeleton().AddEventListener([this](int, const engine::EventKey& e) {
      if (e.name != "shoot") return;
      // Each child of the fort is a muzzle: with two children, one event sends two shells, both
      // along aim_.
      for (std::size_t i = 0; i < fort_->childCount(); ++i) {
        scene_->Fire(*this, fort_->child(i)->position(), aim_);
      }
    });
  }
  void Update() override {
    const float dt = engine::Time::Shared().deltaTime();
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    // The turret turns in the hull's frame: aim relative to the hull heading.
    anim_->skeleton().SetAimRotation(aim_ - heading_);
    // The fort takes the absolute angle, while the skeleton gets the difference: heading 90 with
    // aim 120 gives 30 there and 120 here.
    fort_->SetRotation(aim_);
  }

 private:
  SandboxScene::Impl* scene_;
  engine::RigidBody2D* body_ = nullptr;
  SceneObject* skeletonObject_ = nullptr;
  engine::SkeletonAnimation* anim_ = nullptr;
  SceneObject* fort_ = nullptr;
  // Both angles are degrees as HeadingOf gives them. Turning the hull leaves aim_ alone until a
  // pilot sets it again.
  float heading_ = 0.0f;
  float aim_ = 0.0f;
  float cooldown_ = 0.0f;
};

// The player's tank: the direction stick steers, the fire stick aims and fires on release.
class StickPilot : public engine::Behaviour {
 public:
  StickPilot(engine::JoystickKit& sticks, TankDriver* driver) : sticks_(sticks), driver_(driver) {}

 protected:
  void Awake() override {
    // A connection id does not say which signal it came from, so each is stored with a number that
    // OnDestroy switches on. A new connection needs a new case there.
    ids_.push_back({0, sticks_.direction().moveSpeed.Connect([this](Vector2 v) { move_ = v; })});
    // Without this reset the last stick vector would stay in move_ and the tank would drive on.
    ids_.push_back({1, sticks_.direction().moveEnd.Connect([this] { move_ = {}; })});
    ids_.push_back({2, sticks_.fire().moveSpeed.Connect([this](Vector2 v) {
                      // Below a deflection of 0.2 (0.04 squared) the aim stays, so a stick near
                      // its centre does not swing the turret about.
                      if (v.SqrLength() > 0.04f) driver_->Aim(HeadingOf(v));
                    })});
    ids_.push_back({3, sticks_.fire().touchUp.Connect([this] { driver_->Fire(); })});
  }
  void OnDestroy() override {
    // The handlers capture this object and the sticks live longer than the tank, so each
    // connection has to be cut here.
    for (auto [signal, id] : ids_) {
      switch (signal) {
        case 0:
          sticks_.direction().moveSpeed.Disconnect(id);
          break;
        case 1:
          sticks_.direction().moveEnd.Disconnect(id);
          break;
        case 2:
          sticks_.fire().moveSpeed.Disconnect(id);
          break;
        default:
          sticks_.fire().touchUp.Disconnect(id);
          break;
      }
    }
  }
  void Update() override {
    // The signals only store a vector; the movement happens here, once per update, scaled by that
    // frame's time.
    driver_->Drive(move_, engine::Time::Shared().deltaTime());
    // Without an aim of its own the turret looks where the tank drives.
    if (!sticks_.fire().pressed() && move_.SqrLength() > 0.01f) driver_->Aim(driver_->heading());
  }

 private:
  engine::JoystickKit& sticks_;
  TankDriver* driver_;
  Vector2 move_;
  std::vector<std::pair<int, int>> ids_;
};

// The other tank: asks the path finder for a way to a random walkable point, drives along it,
// and shoots at the player when it is close.
class PathPilot : public engine::Behaviour {
 public:
  PathPilot(SandboxScene::Impl* scene, TankDriver* driver, SceneObject* target)
      : scene_(scene), driver_(driver), target_(target), requester_(scene->world.paths()) {}

 protected:
  // The path callback captures this object, so a pending request must not survive it.
  void OnDestroy() override { requester_.CancelCurrentRequest(); }
  void Update() override {
    const float dt = engine::Time::Shared().deltaTime();
    const Vector2 p = sceneObject()->position();
    // One request at a time. A failed path leaves the waypoints empty, so the next update asks
    // again with a new goal.
    if (waypoints_.empty() && requester_.IsDone()) Request(p);
    if (!waypoints_.empty()) {
      Vector2 to = waypoints_[next_] - p;
      // At full speed a 1/60 s frame covers 0.1 units, so a radius of 0.6 catches the waypoint
      // without the tank jumping over it.
      if (to.Length() < 0.6f) {
        if (++next_ >= waypoints_.size()) {
          waypoints_.clear();
          next_ = 0;
        }
      } else {
        driver_->Drive(to.Normalized(), dt);
      }
      // A wall or a crate in the way for too long: go somewhere else.
      stuck_ = Vector2::Distance(p, last_) < 0.01f ? stuck_ + dt : 0.0f;
      // A moving tank covers about 0.1 units per frame at 60 frames a second, so less than 0.01
      // means it is blocked, and any real movement restarts the count. Clearing the waypoints
      // makes a later update request another path.
      if (stuck_ > 1.5f) {
        waypoints_.clear();
        stuck_ = 0.0f;
      }
    }
    // Stored with or without a path, so the stuck check compares two neighbouring updates.
    last_ = p;
    const Vector2 toTarget = target_->position() - p;
    // A shell flies 18 units per second for 0.8 s, or 14.4 units, so a target within 12 is in
    // reach.
    if (toTarget.Length() < 12.0f) {
      driver_->Aim(HeadingOf(toTarget));
      driver_->Fire();
    } else if (!waypoints_.empty()) {
      driver_->Aim(driver_->heading());
    }
  }

 private:
  void Request(Vector2 from) {
    const Vector2 goal = scene_->RandomFreePoint(1.5f);
    requester_.StartPath(from, goal, [this](engine::Path* path) {
      if (path->Failed()) return;
      waypoints_ = path->Waypoints();
      next_ = 1;
    });
  }

  SandboxScene::Impl* scene_;
  TankDriver* driver_;
  SceneObject* target_;
  engine::PathRequester requester_;
  std::vector<Vector2> waypoints_;
  std::size_t next_ = 0;
  Vector2 last_;
  float stuck_ = 0.0f;
};

// A sensor shell: flies straight, reports the first wall, crate or other tank it touches.
class SensorShell : public engine::Behaviour {
 public:
  explicit SensorShell(SandboxScene::Impl* scene) : scene_(scene) {}
  // Set anew by Fire for each shot, since pooled shells change hands.
  SceneObject* shooter = nullptr;
  // Seconds left. Zero or less also marks a spent shell, which ignores contacts until the late
  // step removes it.
  float life = 0.0f;

 protected:
  void Update() override {
    life -= engine::Time::Shared().deltaTime();
    if (life <= 0.0f) scene_->ReleaseLater(sceneObject());
  }
  void OnTriggerEnter2D(const engine::TriggerContact& contact) override {
    // A shell that touches a wall and a crate in the same step counts once: the first contact sets
    // life to zero and the second stops here.
    if (life <= 0.0f) return;
    const std::string& tag = contact.otherTag;
    if (tag != "Block" && tag != "Box" && tag != "Tank") return;
    // The shell starts at its own tank's muzzle, so contacts with that tank or its children are
    // passed over and the shell flies on.
    if (tag == "Tank" && IsWithin(contact.other, shooter)) return;
    SceneObject& self = *sceneObject();
    SceneObject* struck = contact.other;
    // Climbs while the parent has the same tag, so the log names the whole tank or crate instead
    // of the child that was touched. The result serves the log only.
    while (struck->parent() != nullptr && struck->tag() == struck->parent()->tag()) {
      struck = struck->parent();
    }
    scene_->Contact("sandbox: shell from '" + shooter->name() + "' hit " + tag + " '" +
                    struck->name() + "' at " + Format(self.position()));
    life = 0.0f;
    scene_->Explode(kShellBoom, self.position());
    if (tag == "Box") scene_->HitCrate(contact.other);
    scene_->ReleaseLater(&self);
  }

 private:
  SandboxScene::Impl* scene_;
};

void SandboxScene::Impl::Fire(TankDriver& shooter, Vector2 muzzle, float angle) {
  SceneObject* shell = Spawn(kShell, muzzle, angle);
  auto* sensor = shell->GetBehaviour<SensorShell>();
  // Spawn leaves out template behaviours, so a new shell gets its sensor here; a pooled one still
  // has it.
  if (sensor == nullptr) sensor = shell->AddBehaviour<SensorShell>(this);
  sensor->shooter = shooter.sceneObject();
  // A pooled shell comes back with its life used up and would ignore contacts without this.
  sensor->life = kShellLife;
  shell->GetBehaviour<engine::RigidBody2D>()->SetVelocity(DirectionOf(angle) * kShellSpeed);
  SceneObject* flash = Spawn(kMuzzleFlash, muzzle, angle);
  ReleaseAt(flash, loop.time().time() + 0.12);
}

SandboxScene::SandboxScene(engine::FrameLoop& loop, engine::World& world,
                           engine::TemplateLibrary& templates, engine::JoystickKit& sticks,
                           std::uint64_t seed, std::string arena)
    : impl_(std::make_unique<Impl>(loop, world, templates, sticks, seed)),
      arenaPath_(std::move(arena)) {
  impl_->owner = this;
}

// Defaulted here and not in the header, because unique_ptr needs the complete Impl to delete it.
SandboxScene::~SandboxScene() = default;

void SandboxScene::Build() {
  Impl& s = *impl_;
  engine::World& world = s.world;
  // Tanks and crates are created only after the grid scan below, so the grid reflects the arena's
  // own colliders and not what is placed later.
  arena_ = s.templates.Instantiate(arenaPath_, nullptr, {engine::TemplateBehaviours::Skip});
  // The colliders exist once the arena is live: scan the grid from them.
  world.ScanWalkableGrid(*arena_);

  auto makeTank = [&](const char* path, Vector2 at, const char* label, engine::Color colour) {
    SceneObject* tank = s.templates.Instantiate(path, nullptr, {engine::TemplateBehaviours::Skip});
    tank->SetPosition(at);
    tank->FindChild("ui/name")->GetBehaviour<engine::TextLabelRenderer>()->text = label;
    tank->FindChild("ui/name")->GetBehaviour<engine::TextLabelRenderer>()->color = colour;
    // The text is fixed: hits are logged and counted, but no hit points are kept.
    tank->FindChild("ui/hp")->GetBehaviour<engine::TextLabelRenderer>()->text = "100 / 100";
    return tank;
  };
  player_ = makeTank(kPlayerTank, {-4, -5}, "Player", engine::Color::Hex(0x4cff5a));
  bot_ = makeTank(kBotTank, {7, 3}, "PathBot", engine::Color::Hex(0xff5a4c));
  bot_->FindChild("ghuan")->SetActive(false);

  // The driver is added first because the pilot takes a pointer to it; both stay on the same tank.
  auto* playerDriver = player_->AddBehaviour<TankDriver>(impl_.get());
  player_->AddBehaviour<StickPilot>(s.sticks, playerDriver);
  auto* botDriver = bot_->AddBehaviour<TankDriver>(impl_.get());
  bot_->AddBehaviour<PathPilot>(impl_.get(), botDriver, player_);

  // A few crates in sight of the start, the rest anywhere free.
  for (Vector2 p : {Vector2{-9, 1}, Vector2{2, -10}, Vector2{-10, -8}, Vector2{1, 5}}) {
    s.PlaceCrate(p);
  }
  // Starts at 4 for the fixed crates above, so 26 random ones bring the total to 30.
  for (int i = 4; i < kCrateCount; ++i) s.PlaceCrate(s.RandomFreePoint(1.2f));

  // The frame-rate label sits in the top-left corner of the view.
  s.fpsObject = arena_->CreateChild("FrameRate");
  s.fpsLabel = s.fpsObject->AddBehaviour<engine::TextLabelRenderer>();
  s.fpsLabel->text = "-- fps";
  s.fpsLabel->height = 0.55f;
  s.fpsLabel->sortingLayer = 90;
  s.stickOverlay =
      std::make_unique<engine::JoystickOverlay>(s.world, s.sticks, *arena_->CreateChild("Sticks"));

  // Late in the frame, so queued releases wait until the behaviours have updated and the camera
  // gets the player's newest position.
  s.callbacks.push_back(s.loop.Add(engine::FrameStage::LateUpdate, 100, [this] {
    Impl& i = *impl_;
    i.LateStep();
    // The camera follows the player, kept inside the arena.
    engine::Camera& cam = i.world.camera();
    const float hw = cam.viewWidth() * 0.5f;
    const float hh = cam.viewHeight() * 0.5f;
    Vector2 p = player_->position();
    // Half the view is taken off so that its edge, not its centre, stops at 61: a view 32 units
    // wide keeps x within -45 to 45. std::clamp needs ordered bounds, so the view must not be
    // larger than 122 units.
    p.x = std::clamp(p.x, -61.0f + hw, 61.0f - hw);
    p.y = std::clamp(p.y, -61.0f + hh, 61.0f - hh);
    cam.SetPosition(p);
  }));
  s.callbacks.push_back(
      s.loop.Add(engine::FrameStage::Draw, engine::world_order::kSync - 1, [this] {
        Impl& i = *impl_;
        // Real time, because game time would show the length of the steps and not how fast they
        // are drawn.
        const double now = i.loop.time().RealNow();
        if (i.fpsSince < 0.0) i.fpsSince = now;
        ++i.fpsFrames;
        // Every half second of real time, or every 30 frames when frames run faster than that.
        if (now - i.fpsSince >= 0.5 || (i.fpsFrames >= 30 && now > i.fpsSince)) {
          // Both conditions above leave now later than fpsSince, so the divisor is positive. 30
          // frames in 0.25 s give 120, and adding 0.5 rounds to the nearest whole number.
          const double fps = static_cast<double>(i.fpsFrames) / (now - i.fpsSince);
          i.fpsLabel->text = std::to_string(static_cast<int>(fps + 0.5)) + " fps";
          i.fpsSince = now;
          i.fpsFrames = 0;
        }
        const engine::Camera& cam = i.world.camera();
        // The label lives in the world, so its place is worked out from a fixed pixel on each draw
        // to hold it still on screen.
        i.fpsObject->SetPosition(cam.PixelToWorld({70.0f, 24.0f}));
      }));
}

void SandboxScene::ScriptDrive(float seconds) {
  engine::ScriptedInput& script = impl_->sticks.script();
  using engine::StickId;
  const Vector2 route[] = {{0.2f, 1}, {1, 0.15f}, {0.3f, -1}, {-1, -0.2f}, {-0.4f, 1}};
  script.Press(0.2f, StickId::Direction, route[0]);
  // Entry 0 is used by the press above. Later legs follow every 2 s and wrap round after the
  // fifth.
  int leg = 1;
  for (float t = 2.2f; t < seconds; t += 2.0f, ++leg) {
    script.Move(t, StickId::Direction, route[leg % 5]);
  }
  script.Release(seconds, StickId::Direction);
  const Vector2 aims[] = {{-1, 0.3f}, {0.2f, -1}, {1, 0.5f}, {-0.6f, -1}, {0.1f, 1}, {1, -0.2f}};
  int shot = 0;
  // Shots come 0.8 s apart, longer than the 0.45 s reload. The 0.3 s margin lets each 0.2 s drag
  // finish before the end: 10 seconds hold 12 shots.
  for (float t = 0.5f; t + 0.3f < seconds; t += 0.8f, ++shot) {
    script.Drag(t, StickId::Fire, aims[shot % 6], 0.2f);
  }
}

int RunSandbox(const SandboxOptions& options) {
  engine::Time time;
  const auto mode =
      options.headless ? engine::FrameLoop::Mode::Headless : engine::FrameLoop::Mode::Windowed;
  engine::FrameLoop loop(time, mode);
  engine::Time* previousTime = &engine::Time::Shared();
  // The behaviours read their frame time from Time::Shared(), so this run's clock must be in place
  // before they update.
  engine::Time::InstallShared(&time);
  engine::RoutineScheduler routines(time);
  routines.Attach(loop);
  engine::SceneManager scenes(routines);
  scenes.Attach(loop);
  engine::Resources resources(options.assetRoot);

  engine::RendererOptions ro;
  ro.resolver = engine::ResourcesResolver(resources);
  ro.fontFile = options.assetRoot / "Fonts" / "DejaVuSans-Bold.ttf";
  std::unique_ptr<engine::Renderer> renderer;
  try {
    renderer = options.headless
                   ? engine::Renderer::CreateHeadless(options.width, options.height, ro)
                   : engine::Renderer::CreateWindowed("tankarena sandbox", options.width,
                                                      options.height, ro);
  } catch (const engine::Error& e) {
    engine::Log::Error(std::string("sandbox: ") + e.what() + " (" + e.hint() + ")");
    return 1;
  }

  int exitCode = 0;
  {
    // The inner block makes the world, templates and sticks end before the renderer, scenes and
    // loop they were built on.
    engine::World world(loop);
    world.SetRenderer(renderer.get());
    engine::TemplateLibrary templates(resources, scenes);
    engine::JoystickKit sticks(
        {static_cast<float>(renderer->width()), static_cast<float>(renderer->height())});

    std::vector<engine::FrameLoop::CallbackId> callbacks;
    if (!options.headless) {
      engine::InitSdlGamepads();
      callbacks.push_back(
          loop.Add(engine::FrameStage::Input, engine::frame_order::kPlatformEvents, [&] {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
              if (event.type == SDL_QUIT) loop.RequestStop();
              if (engine::HandleSdlGamepadDevice(event)) continue;
              const Vector2 size{static_cast<float>(renderer->width()),
                                 static_cast<float>(renderer->height())};
              // Checked for each event, so a touch or click after a resize is translated and
              // handled with the same size.
              if (size.x != sticks.screenSize().x || size.y != sticks.screenSize().y) {
                sticks.SetScreenSize(size);
              }
              if (auto e = engine::TranslateSdlEvent(event, size)) {
                sticks.HandleEvent(*e);
              }
            }
          }));
    }
    // Added in both modes, unlike the event pump, because scripted input goes through the same
    // sticks.
    callbacks.push_back(loop.Add(engine::FrameStage::Input, engine::frame_order::kInputPolling,
                                 [&] { sticks.Update(time.deltaTime()); }));

    std::unique_ptr<engine::ScreenshotAt> screenshot;
    if (options.screenshot) {
      screenshot = std::make_unique<engine::ScreenshotAt>(loop, *renderer, *options.screenshot);
    }

    try {
      // The scene ends with this try block, after an error too, which takes its callbacks off the
      // loop. The objects it created remain until they are destroyed further down.
      SandboxScene scene(loop, world, templates, sticks, options.seed, options.arena);
      scene.Build();
      std::int64_t frames = options.frames;
      if (options.headless && frames < 0) {
        frames = 600;
        if (options.screenshot) {
          // Sixty frames per second of game time and two to spare: a screenshot at 5 s gives 302
          // frames.
          frames = static_cast<std::int64_t>(options.screenshot->seconds * 60.0) + 2;
        }
      }
      if (options.headless || options.scriptedDrive) {
        // Frames can be negative here only in a windowed run, which gets 600 s of script; 600
        // frames give 10 s.
        scene.ScriptDrive(frames < 0 ? 600.0f : static_cast<float>(frames) / 60.0f);
      }
      const double start = time.RealNow();
      const std::int64_t ran = loop.Run(frames);
      const double seconds = time.RealNow() - start;
      engine::Log::Info("sandbox: " + std::to_string(ran) + " frames in " +
                        std::to_string(seconds) + " s real time, " +
                        std::to_string(scene.contacts()) + " shell contacts");
      // A run that stops before the requested moment has no picture, and that alone makes the exit
      // code 1.
      if (screenshot && !screenshot->saved()) {
        engine::Log::Error("sandbox: the screenshot was not written");
        exitCode = 1;
      }
    } catch (const engine::Error& e) {
      engine::Log::Error(std::string("sandbox: ") + e.what());
      exitCode = 1;
    }
    screenshot.reset();
    for (auto id : callbacks) loop.Remove(id);
    world.SetRenderer(nullptr);
    // The objects go before the world: their path requesters belong to its path finder.
    engine::Scene& active = scenes.activeScene();
    for (std::size_t i = 0; i < active.rootCount(); ++i) active.root(i)->Destroy();
    // This has to happen inside the block: StickPilot disconnects from the sticks as it is
    // destroyed, and the sticks end with the block.
    scenes.FlushDestroyed();
  }
  // The local clock ends with this function, so the shared pointer goes back to the earlier one
  // here.
  engine::Time::InstallShared(previousTime);
  return exitCode;
}
