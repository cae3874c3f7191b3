/*
 * Turns a snapshot of the battle, taken anew each frame, into steps for the joystick script. See
 * fills the snapshot, Think picks a goal and a way to it a few times a second, Drive follows that
 * way and Fight taps the weapon sticks; when See finds no round in play, LetGo releases the sticks
 * instead. Decisions are timed by the bot's own clock `now_`, but script steps carry the script's
 * time, and the two must not be mixed. The goal, target and waypoints live on between frames, so
 * the methods that drop them rely on the next Think to set them again.
 */
#include "app/bot/auto_play_bot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/bot/menu_presses.h"
#include "engine/ecs/group.h"
#include "engine/input/joystick_kit.h"
#include "engine/nav/path.h"
#include "engine/nav/path_finder.h"
#include "engine/nav/path_requester.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_loader.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_entity.h"
#include "game/entity/game_matcher.h"
#include "game/profile/temp_tank_data.h"
#include "game/profile/user_data.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

namespace {

using engine::Vector2;

constexpr float kSight = 26.0f;          // what a player sees around the tank (world units)
constexpr float kWaypointReach = 1.2f;   // a waypoint counts as reached this close
constexpr float kArrive = 1.5f;          // close enough to a goal to stop
constexpr double kThinkInterval = 0.3;   // seconds between goal choices
constexpr double kReplanInterval = 1.5;  // seconds before the same goal is planned again

float Dist(Vector2 a, Vector2 b) {
  return Vector2::Distance(a, b);
}

// Callers go on to read position()->value, so having a position is part of the test.
bool Alive(const GameEntity* e) {
  return e != nullptr && e->isEnabled() && !e->hasDestroyed() && e->hasPosition();
}

// Icon URLs of the skill chooser, best first: damage and firing speed win fights.
constexpr const char* kSkillPreference[] = {
    "ui://caozuo/jn0005",  // attack
    "ui://caozuo/jn0001",  // attack speed
    "ui://caozuo/jn0003",  // health
    "ui://caozuo/jn0006",  // critical hits
    "ui://caozuo/jn0004",  // range
    "ui://caozuo/jn0002",  // speed
};

}  // namespace

// A pointer stays null when nothing qualifies, and the distance beside it has a meaning only when
// the pointer is set.
struct AutoPlayBot::View {
  Services* services = nullptr;
  GameEntity* me = nullptr;
  Vector2 pos;
  float hp = 1.0f;      // fraction of the maximum
  float range = 10.0f;  // how far the shells go
  bool chaos = false;
  MapBounds bounds;
  GameEntity* enemy = nullptr;  // nearest opponent on screen
  float enemyDist = 0.0f;
  GameEntity* anyEnemy = nullptr;  // nearest opponent anywhere
  GameEntity* crate = nullptr;
  float crateDist = 0.0f;
  GameEntity* powerUp = nullptr;
  float powerUpDist = 0.0f;
  GameEntity* medical = nullptr;
  float medicalDist = 0.0f;
};

// The requester is built on the bot's own finder, so `finder_` has to stay declared before
// `requester_` in the class.
AutoPlayBot::AutoPlayBot(engine::JoystickKit& kit, engine::UIRoot* ui, engine::PathFinder* paths,
                         Options options)
    : kit_(kit),
      gamePaths_(paths),
      options_(options),
      random_(options.seed),
      finder_(std::make_unique<engine::PathFinder>(engine::PathFinderMode::Synchronous)),
      requester_(std::make_unique<engine::PathRequester>(*finder_)) {
  if (ui != nullptr) {
    presser_ = std::make_unique<ScreenPresser>(*ui, options.screenReaction);
    // The chaos skill chooser: one of its three offers.
    presser_->Add({"youxi caozuo_dld",
                   {"n144.n0.skillButton1", "n144.n0.skillButton2", "n144.n0.skillButton3"},
                   &AutoPlayBot::PickSkill});
    // Added after the skill chooser, which therefore gets the first chance at the one press a
    // frame allows.
    AddMenuPresses(*presser_, options.mode);
  }
  nextDistraction_ = random_.Range(15.0f, 30.0f);
}

AutoPlayBot::~AutoPlayBot() {
  requester_.reset();  // before its finder
}

// Ranks each button by the place of its icon in kSkillPreference, lower being better. Offers of
// jn0002, jn0001 and jn0004 rank 5, 1 and 4, so the result is index 1. Buttons that are no loader
// or show an unlisted icon are passed over; when none is listed, or the list is empty, the result
// is 0.
std::size_t AutoPlayBot::PickSkill(const std::vector<engine::UIElement*>& buttons) {
  std::size_t best = 0;
  std::size_t bestRank = std::size(kSkillPreference);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const engine::UILoader* loader = buttons[i]->AsLoader();
    if (loader == nullptr) continue;
    for (std::size_t r = 0; r < std::size(kSkillPreference); ++r) {
      if (loader->url() == kSkillPreference[r] && r < bestRank) {
        best = i;
        bestRank = r;
      }
    }
  }
  return best;
}

// The time to stamp on steps added to the script; `now_` is a different clock.
float AutoPlayBot::ScriptTime() const {
  return static_cast<float>(kit_.script().time());
}

void AutoPlayBot::Tick(float dt) {
  now_ += dt;
  TrimScript();  // the kit has played last frame's steps by now
  // Runs before the early return below, so screens are also pressed while no round is being
  // played.
  if (presser_) presser_->Tick(dt);
  View view;
  if (!See(view)) {
    LetGo();
    return;
  }
  // Must come before Think and Drive: a new grid empties the old waypoints, so nobody steers along
  // a way planned on the previous one.
  SyncGrid();
  if (now_ >= nextThink_) {
    nextThink_ = now_ + kThinkInterval;
    Think(view);
  }
  // Drive goes before Fight because Fight reads `wriggleUntil_`, which Drive may just have set, to
  // decide whether a crate is in the way.
  Drive(view, dt);
  Fight(view);
}

// Called every frame outside play, so it adds a release only for a stick that is still pressed.
// Resetting `inRangeSince_` makes the reaction time count from zero when play resumes, and the
// empty waypoints make the next Think plan afresh.
void AutoPlayBot::LetGo() {
  engine::ScriptedInput& script = kit_.script();
  const float t = ScriptTime();
  for (engine::StickId id :
       {engine::StickId::Direction, engine::StickId::Fire, engine::StickId::Missile}) {
    if (kit_.stick(id).pressed()) script.Release(t, id);
  }
  stickDir_ = {};
  goal_ = Goal::None;
  target_ = nullptr;
  waypoints_.clear();
  inRangeSince_ = -1.0;
}

bool AutoPlayBot::See(View& v) {
  GameControler* controller = GameControler::GetInstance();
  if (controller == nullptr || controller->service == nullptr) return false;
  Services* s = controller->service;
  if (s->entityService == nullptr || s->contexts == nullptr) return false;
  UserData& profile = UserData::GetInstance();
  if (profile.state != PlayerState::PLAYING) return false;
  GameEntity* me = s->entityService->player;
  if (!Alive(me) || !me->hasVehiclePlayingData() || me->vehiclePlayingData()->value == nullptr)
    return false;
  // The groups are fetched once and kept for as long as the game uses the same Contexts; another
  // pointer means they have to be fetched again.
  if (contexts_ != s->contexts) {
    contexts_ = s->contexts;
    GameContext& game = contexts_->game;
    opponents_ = game.GetGroup(GameMatcher::AllOf({GameMatcher::AI(), GameMatcher::Position()}));
    crates_ = game.GetGroup(GameMatcher::AllOf({GameMatcher::Box(), GameMatcher::Position()}));
    powerUps_ =
        game.GetGroup(GameMatcher::AllOf({GameMatcher::BufferBox(), GameMatcher::Position()}));
  }
  const TempTankData& record = *me->vehiclePlayingData()->value;
  v.services = s;
  v.me = me;
  v.pos = me->position()->value;
  // A maximum of 0 counts as full health, which also avoids dividing by zero.
  v.hp = record.MaxHp > 0 ? static_cast<float>(record.Hp) / static_cast<float>(record.MaxHp) : 1.0f;
  v.range = record.AtkRange + (me->hasAtkRangeTool() ? me->atkRangeTool()->addValue : 0.0f);
  v.chaos = profile.mode == GameMode::CHAO_MODE;
  if (s->cameraService != nullptr) v.bounds = s->cameraService->mapBounds();

  float anyDist = 1e30f;
  for (engine::ecs::Entity* raw : *opponents_) {
    auto* e = static_cast<GameEntity*>(raw);
    if (!Alive(e)) continue;
    const float d = Dist(v.pos, e->position()->value);
    if (d < anyDist) {
      anyDist = d;
      v.anyEnemy = e;
    }
  }
  // The nearest opponent overall is also the nearest on screen, if it is within sight at all, so
  // one pass serves both fields.
  if (v.anyEnemy != nullptr && anyDist <= kSight) {
    v.enemy = v.anyEnemy;
    v.enemyDist = anyDist;
  }
  // Starting at the sight distance rules out crates farther away without a separate test.
  float best = kSight;
  for (engine::ecs::Entity* raw : *crates_) {
    auto* e = static_cast<GameEntity*>(raw);
    if (!Alive(e)) continue;
    const float d = Dist(v.pos, e->position()->value);
    if (d < best) {
      best = d;
      v.crate = e;
      v.crateDist = d;
    }
  }
  float bestPower = kSight;
  // Medical boxes are noticed from farther off than other things, up to 39 units (26 * 1.5).
  float bestMedical = kSight * 1.5f;
  for (engine::ecs::Entity* raw : *powerUps_) {
    auto* e = static_cast<GameEntity*>(raw);
    if (!Alive(e)) continue;
    const float d = Dist(v.pos, e->position()->value);
    if (e->bufferBox()->type == BufferType::MEDICAL) {
      if (d < bestMedical) {
        bestMedical = d;
        v.medical = e;
        v.medicalDist = d;
      }
    } else if (d < bestPower) {
      bestPower = d;
      v.powerUp = e;
      v.powerUpDist = d;
    }
  }
  return true;
}

// The first branch that fits wins, so their order is the bot's priority. At health 0.25 with an
// opponent in sight it goes for a medical box if it sees one and flees if not; at 0.4 without a
// box it fights. `target_` is set only for an opponent or a crate.
void AutoPlayBot::Think(const View& v) {
  const Goal before = goal_;
  target_ = nullptr;
  if (v.medical != nullptr && v.hp < 0.5f) {
    goal_ = Goal::Medical;
    goalPos_ = v.medical->position()->value;
  } else if (v.enemy != nullptr && v.hp < 0.3f) {
    goal_ = Goal::Flee;
    Vector2 away = (v.pos - v.enemy->position()->value).Normalized();
    // Worked out again at each think from the current positions, so the flight goes on for as long
    // as the opponent stays in sight.
    goalPos_ = v.pos + away * 12.0f;
  } else if (v.enemy != nullptr) {
    goal_ = Goal::Opponent;
    target_ = v.enemy;
    goalPos_ = v.enemy->position()->value;
  } else if (v.powerUp != nullptr && v.powerUpDist < 18.0f) {
    goal_ = Goal::PowerUp;
    goalPos_ = v.powerUp->position()->value;
  } else if (v.crate != nullptr) {
    goal_ = Goal::Crate;
    target_ = v.crate;
    goalPos_ = v.crate->position()->value;
  } else if (v.anyEnemy != nullptr) {
    goal_ = Goal::Roam;
    goalPos_ = v.anyEnemy->position()->value;
  } else {
    goal_ = Goal::Roam;
    // The random place is kept until the tank is within 3 units of it; otherwise each think would
    // draw a new one and the tank would dither.
    if (before != Goal::Roam || Dist(v.pos, goalPos_) < kArrive * 2.0f) {
      goalPos_ = {random_.Range(v.bounds.min.x, v.bounds.max.x),
                  random_.Range(v.bounds.min.y, v.bounds.max.y)};
    }
  }
  // Keep goals inside the arena.
  if (v.bounds.max.x > v.bounds.min.x) {
    // In an arena from -50 to 50, a goal at 57 is pulled back to 48.
    goalPos_.x = std::clamp(goalPos_.x, v.bounds.min.x + 2.0f, v.bounds.max.x - 2.0f);
    goalPos_.y = std::clamp(goalPos_.y, v.bounds.min.y + 2.0f, v.bounds.max.y - 2.0f);
  }
  // Measured from the goal last planned for, not from the last think, so small moves add up: an
  // opponent drifting 1 unit per think in a straight line causes a new plan at the fourth.
  const bool moved = Dist(goalPos_, plannedTo_) > 3.0f;
  if (goal_ != before || moved || waypoints_.empty() || now_ - lastPlan_ > kReplanInterval) {
    PlanTo(v.pos, goalPos_);
  }
}

void AutoPlayBot::SyncGrid() {
  if (gamePaths_ == nullptr) return;
  std::shared_ptr<const engine::WalkableGrid> grid = gamePaths_->Grid();
  // Grids are told apart by address. Holding `gridSeen_` keeps the old grid alive, so a new one
  // cannot turn up at the same address and be missed.
  if (grid == gridSeen_) return;
  gridSeen_ = grid;
  if (grid) finder_->SetGrid(*grid);
  waypoints_.clear();
}

// Leaves `waypoints_` and `nextWaypoint_` ready for Drive. Without a grid the way is just the two
// end points.
void AutoPlayBot::PlanTo(Vector2 from, Vector2 to) {
  lastPlan_ = now_;
  plannedTo_ = to;
  if (!gridSeen_) {
    waypoints_ = {from, to};  // no grid: straight at it
    nextWaypoint_ = 1;
    return;
  }
  requester_->StartPath(from, to, [this](engine::Path* p) {
    // After a failed search the previous waypoints stay in use.
    if (p->Failed()) return;
    waypoints_ = p->Waypoints();
    // The first waypoint is taken to be the start, where the tank already stands, so driving
    // begins at the second if there is one.
    nextWaypoint_ = waypoints_.size() > 1 ? 1 : 0;
  });
  finder_->DeliverCompleted();
}

// The cases are tried in order and each one that applies steers and returns: wriggling free,
// circling an opponent, standing before a crate, and last following the waypoints.
void AutoPlayBot::Drive(const View& v, float dt) {
  (void)dt;
  // Stuck against something: wriggle off in a random direction for a moment, then plan again.
  if (stickDir_.SqrLength() > 0.0f) {
    // The tank counts as stuck when it has stayed within 0.6 units of its last mark for more than
    // a second with the stick held.
    if (Dist(v.pos, progressFrom_) > 0.6f) {
      progressFrom_ = v.pos;
      progressSince_ = now_;
    } else if (now_ - progressSince_ > 1.0) {
      const float a = random_.Range(0.0f, 6.2831853f);
      wriggleDir_ = {std::cos(a), std::sin(a)};
      wriggleUntil_ = now_ + 0.6;
      progressSince_ = now_;
      waypoints_.clear();
      // Together with the emptied waypoints this makes the next Think plan again, whatever the
      // goal.
      lastPlan_ = -10.0;
    }
  } else {
    // With the stick released the mark follows the tank, so standing still on purpose never counts
    // as being stuck.
    progressFrom_ = v.pos;
    progressSince_ = now_;
  }
  if (now_ < wriggleUntil_) {
    Steer(wriggleDir_);
    return;
  }

  // In a fight, close in to a little inside the range, then circle the opponent.
  if (goal_ == Goal::Opponent && target_ != nullptr && Alive(target_)) {
    const Vector2 to = target_->position()->value - v.pos;
    const float d = to.Length();
    // With a range of 10 the tank follows its way until 7.5 units from the opponent, then circles,
    // and drifts outward when closer than 4.
    if (d < v.range * 0.75f) {
      if (now_ >= strafeSwitch_) {
        strafeSide_ = random_.Value() < 0.5f ? -1.0f : 1.0f;
        strafeSwitch_ = now_ + random_.Range(1.0f, 2.5f);
      }
      const Vector2 n = to.Normalized();
      // The direction to the opponent turned by a right angle: (1, 0) gives (0, 1) or (0, -1),
      // depending on `strafeSide_`.
      Vector2 side{-n.y * strafeSide_, n.x * strafeSide_};
      // Drift outward when too close, so the circle does not shrink onto the opponent.
      if (d < v.range * 0.4f) side = (side - n).Normalized();
      Steer(side);
      return;
    }
  }
  if (goal_ == Goal::Crate && target_ != nullptr && Alive(target_) &&
      Dist(v.pos, target_->position()->value) < v.range * 0.6f) {
    Steer({});  // stand and shoot
    return;
  }

  // Along the planned way.
  while (nextWaypoint_ < waypoints_.size() &&
         Dist(v.pos, waypoints_[nextWaypoint_]) < kWaypointReach &&
         nextWaypoint_ + 1 < waypoints_.size()) {
    // Several close waypoints can be passed in one frame, but the last one is never passed, so the
    // index stays valid.
    ++nextWaypoint_;
  }
  if (nextWaypoint_ >= waypoints_.size() || Dist(v.pos, goalPos_) < kArrive) {
    Steer({});
    return;
  }
  Steer((waypoints_[nextWaypoint_] - v.pos).Normalized());
}

// Takes a direction of length 1, or zero to let go. Steps are added only when something changes,
// which keeps the script short.
void AutoPlayBot::Steer(Vector2 dir) {
  engine::VirtualJoystick& stick = kit_.direction();
  engine::ScriptedInput& script = kit_.script();
  const float t = ScriptTime();
  if (dir.SqrLength() < 1e-6f) {
    if (stick.pressed()) script.Release(t, engine::StickId::Direction);
    stickDir_ = {};
    return;
  }
  if (!stick.pressed()) {
    if (now_ < nextPressTry_) return;  // a stick that refused the press (switched off)
    // The kit plays the press later, so without this wait a second press could be queued before
    // the first one shows.
    nextPressTry_ = now_ + 0.5;
    script.Press(t, engine::StickId::Direction, dir);
    stickDir_ = dir;
    return;
  }
  // A player's thumb moves only when the way bends noticeably.
  if (stickDir_.x * dir.x + stickDir_.y * dir.y < 0.998f) {
    // For two directions of length 1 the product is the cosine of the angle between them, and
    // 0.998 is about 3.6 degrees. `stickDir_` keeps the last direction sent, so slow turns add up
    // until they pass that.
    script.Move(t, engine::StickId::Direction, dir);
    stickDir_ = dir;
  }
}

void AutoPlayBot::Fight(const View& v) {
  engine::ScriptedInput& script = kit_.script();
  const float t = ScriptTime();
  // Now and then a player looks away for a moment.
  if (now_ >= nextDistraction_) {
    distractedUntil_ = now_ + random_.Range(0.8f, 2.0f);
    nextDistraction_ = distractedUntil_ + random_.Range(12.0f, 30.0f);
  }
  // Only shooting pauses; Drive has already steered this frame. The reaction timer is left as it
  // was.
  if (now_ < distractedUntil_) return;

  const float reach = v.range + 3.5f;  // the aim assist looks 4 units past the range
  GameEntity* shootAt = nullptr;
  if (v.enemy != nullptr && v.enemyDist <= reach) {
    shootAt = v.enemy;
  } else if (v.crate != nullptr && v.crateDist <= reach &&
             (goal_ == Goal::Crate || now_ < wriggleUntil_ + 1.0)) {
    shootAt = v.crate;  // its goal, or what it just got stuck on
  }
  if (shootAt == nullptr) {
    inRangeSince_ = -1.0;
  } else {
    // The timer runs for having a target at all, not for a certain one, so changing from a crate
    // to an opponent does not restart it.
    if (inRangeSince_ < 0.0) inRangeSince_ = now_;
    const bool reacted = now_ - inRangeSince_ >= options_.reactionTime;
    if (reacted && now_ >= nextTap_ && !v.me->hasFire() && kit_.fire().active() &&
        !kit_.fire().pressed()) {
      script.Tap(t, engine::StickId::Fire);
      ++taps_;
      // Drawn anew after each tap, so the rhythm is uneven.
      nextTap_ = now_ + random_.Range(options_.tapIntervalMin, options_.tapIntervalMax);
    }
  }
  // The missile plane, where the mode shows its button: at an opponent on screen.
  if (v.chaos && v.enemy != nullptr && now_ >= nextMissile_ && !v.me->hasMissileFire() &&
      kit_.missile().active() && !kit_.missile().pressed()) {
    script.Tap(t, engine::StickId::Missile);
    ++missileCalls_;
    // With the default options, calls are at least 3 to 5 seconds apart.
    nextMissile_ = now_ + options_.missileInterval + random_.Range(0.0f, 2.0f);
  }
}

void AutoPlayBot::TrimScript() {
  // The script only grows; once everything in it has been played, start it afresh.
  engine::ScriptedInput& script = kit_.script();
  // Tick calls this before adding steps of its own, and only a finished script is cleared, so no
  // waiting step is lost.
  if (script.finished() && script.steps().size() > 512) script.Clear();
}
