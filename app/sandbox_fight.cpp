/*
 * Starts a fight inside the game proper: it waits for the game to initialise, applies the chosen
 * tank and shell, loads the arena, fills it and hands over to the round states. Tick moves through
 * these stages, at most one per call, and returns false once a failure has set an exit code.
 * OnStateEntered feeds it: INIT allows the start, and the first PLAYING state of the fight
 * launches the optional stick script. Populate relies on the profile and arena that Start
 * prepared.
 */
#include "app/sandbox_fight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/input/joystick_kit.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/world/world.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/config/game_config.h"
#include "game/entity/game_entity.h"
#include "game/profile/user_data.h"
#include "game/rounds/game_create_service.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_controler.h"
#include "game/shell/game_trace.h"
#include "game/shell/services.h"

namespace {

// Clearance used when looking for a free spot, in world units.
constexpr float kTankRadius = 1.6f;
constexpr float kBoxRadius = 1.0f;
// Opponents start out of the player's first screen, so the fight opens with a search.
constexpr float kOpponentDistance = 15.0f;
constexpr float kNearOpponents = 26.0f;
constexpr float kNearCrates = 15.0f;
// Stands for no upper limit on the distance.
constexpr float kFar = 1.0e6f;

// Lists a table's keys for the error messages, as in "1, 2, 3"; an empty table gives an empty
// string.
template <typename Dict>
std::string Kinds(const Dict& dict) {
  std::string list;
  for (const auto& [key, row] : dict) {
    (void)row;
    if (!list.empty()) list += ", ";
    list += std::to_string(key);
  }
  return list;
}

}  // namespace

SandboxFight::SandboxFight(SandboxFightOptions options, engine::JoystickKit* sticks,
                           std::ostream& out, std::ostream& err)
    : options_(options), sticks_(sticks), out_(out), err_(err) {}

void SandboxFight::OnStateEntered(GameState state) {
  // Only noted here; the start itself waits for the next Tick.
  if (state == GameState::INIT) initEntered_ = true;
  // PLAYING can be entered more than once; playing_ makes sure that the script is queued a single
  // time.
  if (state == GameState::PLAYING && stage_ == Stage::Fighting && !playing_) {
    playing_ = true;
    if (options_.scripted && sticks_ != nullptr) Script(0.0f, 3600.0f);
  }
}

// Always returns false, so Start can return the result straight through Tick. Code 2 stands for a
// bad option, 1 for a failed set-up.
bool SandboxFight::Fail(int code, const std::string& message) {
  err_ << "tankarena: " << message << "\n";
  exitCode_ = code;
  stage_ = Stage::Done;
  return false;
}

bool SandboxFight::Tick() {
  GameControler* controller = GameControler::GetInstance();
  switch (stage_) {
    case Stage::WaitForStart:
      // True means carry on: until the game is ready, each call just waits.
      if (!initEntered_ || controller == nullptr || controller->service == nullptr) return true;
      return Start(*controller);
    case Stage::Populate:
      Populate(*controller->service);
      // Set before the state change below, because OnStateEntered checks the stage when PLAYING
      // arrives.
      stage_ = Stage::Fighting;
      // The player's tank stands; the round starts as the round lifecycle would start it.
      UserData::GetInstance().state = PlayerState::WAIT_BEGIN;
      controller->setGameState(GameState::READY_START);
      return true;
    case Stage::Fighting:
    case Stage::Done:
      // Done is reached only through Fail, whose codes are not zero, so it ends the run; a fight
      // goes on.
      return exitCode_ == 0;
  }
  return true;
}

bool SandboxFight::Start(GameControler& controller) {
  Services& services = *controller.service;
  const GameConfig& config = *services.config;
  UserData& profile = UserData::GetInstance();
  int tank = options_.tank.value_or(profile.playerData.ID);
  int shell = options_.shell.value_or(profile.playerData.BulletID);
  // Both kinds are checked before the profile is written, so a bad option leaves it untouched.
  if (config.tankDataDict.TryGet(tank) == nullptr) {
    return Fail(2, "--tank " + std::to_string(tank) + ": no such tank kind (the tank table has " +
                       Kinds(config.tankDataDict) + ")");
  }
  if (config.bulletDataDict.TryGet(shell) == nullptr) {
    return Fail(2, "--shell " + std::to_string(shell) +
                       ": no such shell kind (the shell table has " +
                       Kinds(config.bulletDataDict) + ")");
  }

  profile.mode = GameMode::CLASSIC_MODE;
  profile.playerData.ID = tank;
  profile.playerData.BulletID = shell;
  profile.lifeCount = 1;
  profile.NewPlay();
  // The highest key is searched for, so the table needs no particular order. If it is 8,
  // InitGameData gets 1 and 9.
  int maxTank = 1;
  for (const auto& [id, row] : config.tankDataDict) {
    (void)row;
    maxTank = std::max(maxTank, id);
  }
  profile.InitGameData(options_.opponents, 1, maxTank + 1);

  UIManager::HideUI(UIType::HomePage);
  GameCreateService* create = services.createService;
  if (create == nullptr) return Fail(1, "the sandbox needs the arena service");
  create->RequestMap();
  if (create->lastError()) return Fail(1, *create->lastError());
  // The arena is ours to fill: the classic placement routine does not run.
  profile.state = PlayerState::IDLE;
  // Works on the arena that RequestMap loaded, so it follows the error check.
  create->RescanGrid();
  services.cameraService->LookAtCenter();
  stage_ = Stage::Populate;
  return true;
}

engine::Vector2 SandboxFight::FreePoint(Services& services, float radius, float minDistance,
                                        float maxDistance, const engine::Vector2* around) const {
  CameraService& camera = *services.cameraService;
  // Stays null when there is no arena object or world; the overlap test is then skipped.
  engine::PhysicsWorld* physics = nullptr;
  if (engine::SceneObject* arena = services.createService->arenaObject()) {
    if (engine::World* world = engine::World::Of(*arena)) physics = &world->physics();
  }
  std::array<engine::ColliderId, 4> hits{};
  engine::Vector2 p;
  // If none of the 400 candidates passes, the last one is returned although it failed a test.
  // Callers always get a point, but not always a free one.
  for (int attempt = 0; attempt < 400; ++attempt) {
    p = camera.Getposition();
    if (!camera.CheckInMap(p)) continue;
    if (around != nullptr) {
      float d = engine::Vector2::Distance(p, *around);
      // Both limits are allowed distances. Without a centre point they are ignored.
      if (d < minDistance || d > maxDistance) continue;
    }
    if (physics != nullptr && physics->OverlapCircle(p, radius, hits) > 0) continue;
    break;
  }
  return p;
}

void SandboxFight::Populate(Services& services) {
  EntityService& entities = *services.entityService;
  engine::Random& random = engine::Random::Shared();
  // The player goes first, because the distances of everything below are measured from this point.
  engine::Vector2 start = FreePoint(services, kTankRadius, 0.0f, kFar, nullptr);
  entities.CreatePlayerEntity(start);
  // A few opponents wait just off the first screen, the others anywhere in the arena.
  for (int i = 0; i < options_.opponents && !UserData::GetInstance().aiDataList.empty(); ++i) {
    // The first three stand 15 to 26 units from the player, the rest 15 or more.
    float far = i < 3 ? kNearOpponents : kFar;
    engine::Vector2 p = FreePoint(services, kTankRadius, kOpponentDistance, far, &start);
    entities.CreateAIEntity(p, random.Range(1, 4), random.Range(1, 4));
  }
  for (int i = 0; i < options_.crates; ++i) {
    // Even numbers land 4 to 15 units from the player, odd ones anywhere from 4 units on.
    float far = i % 2 == 0 ? kNearCrates : kFar;
    entities.CreateBoxEntiy(FreePoint(services, kBoxRadius, 4.0f, far, &start));
  }
  for (int i = 0; i < options_.powerUps; ++i) {
    // One of each kind first: medical, speed, shell speed, range, then the multi-weapon box.
    int per = 1 + (i % 5) * 10;
    // The kind number runs 1, 11, 21, 31, 41 and starts again with the sixth box.
    entities.CreateBufferBoxEntiy(FreePoint(services, kBoxRadius, 3.0f, kNearCrates, &start), per);
  }
}

void SandboxFight::Script(float from, float seconds) {
  engine::ScriptedInput& script = sticks_->script();
  // Script times count on the script's own clock, so its current time is added. The sticks must
  // exist; OnStateEntered checks that before it calls.
  const float base = static_cast<float>(script.time()) + from;
  // Rounds of 2.5 s: drive a stretch in a new direction, tap the fire stick every 0.4 s (the aim
  // assist picks the nearest target in range), now and then aim by hand, call the missile.
  for (int k = 0; base + 2.5f * static_cast<float>(k) < base + seconds; ++k) {
    float t = base + 2.5f * static_cast<float>(k);
    // Steps of 137 degrees give 0, 137, 274, 51, 188 and so on: scattered directions that are the
    // same on each run.
    float angle = static_cast<float>((k * 137) % 360);
    engine::Vector2 dir = engine::Rotate(engine::Vector2{0.0f, 1.0f}, angle);
    script.Drag(t, engine::StickId::Direction, dir, 2.1f);
    for (int s = 0; s < 5; ++s) {
      // In every third round the third tap becomes a drag 40 degrees off the driving direction. It
      // lasts from 0.9 to 1.2 s, clear of the next tap at 1.4 s.
      if (k % 3 == 2 && s == 2) {
        engine::Vector2 aim = engine::Rotate(dir, 40.0f);
        script.Drag(t + 0.4f * static_cast<float>(s) + 0.1f, engine::StickId::Fire, aim, 0.3f);
      } else {
        script.Tap(t + 0.4f * static_cast<float>(s) + 0.2f, engine::StickId::Fire);
      }
    }
    // Rounds 1, 5, 9 and so on. At 2.3 s the last fire tap (1.8 s) and the drive (2.1 s) are over.
    if (k % 4 == 1) script.Tap(t + 2.3f, engine::StickId::Missile);
  }
  scriptedUntil_ = base + seconds;
}

void SandboxFight::Report(double seconds) const {
  // Still false when PLAYING was never entered during the fight, for example after a failed start.
  if (!playing_) {
    out_ << "sandbox: the fight did not start\n";
    return;
  }
  const TempTankData& me = UserData::GetInstance().playerData;
  out_ << "sandbox: " << std::fixed;
  out_.precision(1);
  out_ << seconds << " s, tank " << me.ID << " shell " << me.BulletID << ", level " << me.Level
       << ", kills " << me.Kill << ", score " << me.Score << ", hp " << me.Hp << "/" << me.MaxHp
       << ", shots " << me.ShotCount << "\n";
  // Takes back the fixed notation, so it does not carry over to later output on this stream.
  out_.unsetf(std::ios::floatfield);
}
