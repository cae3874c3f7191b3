/*
 * Connects the sticks to handlers that translate their events into ControlerManager calls on the
 * player's tank. The constructor takes the sticks, Subscribe connects them, Execute retries while
 * none has been found, and the destructor disconnects whatever was recorded. The handlers and
 * Execute share two things: the stick states in the ControlerManager singleton, and _dir, which
 * the driving handlers write and the idle turret follows.
 */
#include "game/input/stick_input_system.h"

#include "engine/core/time.h"
#include "engine/input/virtual_joystick.h"
#include "game/battle/entity_service.h"
#include "game/battle/i_pot_logic.h"
#include "game/entity/contexts.h"
#include "game/input/controler_manager.h"
#include "game/presentation/pool_service.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_manager.h"
#include "game/shell/services.h"

namespace {

// Values for Connection::signal; the destructor needs them to pick the signal an id belongs to.
enum SignalIndex { kTouchStart = 0, kMoveStart, kMoveSpeed, kMoveEnd, kTouchUp };

ControlerManager& Manager() {
  return ControlerManager::GetInstance();
}

}  // namespace

StickInputSystem::StickInputSystem(Contexts* contexts, Services* services)
    : _contexts(contexts), _services(services) {
  if (_services == nullptr && _contexts != nullptr && _contexts->meta.hasServices())
    _services = _contexts->meta.services()->instance;
  TakeSticks();
}

void StickInputSystem::TakeSticks() {
  // Leaves the pointers null when there is no screen manager, which Subscribe reads as sticks not
  // attached yet.
  if (_services == nullptr || _services->uiManager == nullptr) return;
  _dirJoystic = _services->uiManager->joystic;
  _fireJoystic = _services->uiManager->fireJoyStic;
  _fireJoystic1 = _services->uiManager->fireJoyStic1;
}

StickInputSystem::~StickInputSystem() {
  // The connected lambdas capture this, so they must not stay connected after the system is gone.
  // The recorded stick pointers are used here, so the sticks have to outlive the system.
  for (const Connection& c : connections_) {
    switch (c.signal) {
      case kTouchStart:
        c.stick->touchStart.Disconnect(c.id);
        break;
      case kMoveStart:
        c.stick->moveStart.Disconnect(c.id);
        break;
      case kMoveSpeed:
        c.stick->moveSpeed.Disconnect(c.id);
        break;
      case kMoveEnd:
        c.stick->moveEnd.Disconnect(c.id);
        break;
      default:
        c.stick->touchUp.Disconnect(c.id);
        break;
    }
  }
}

void StickInputSystem::Connect(engine::VirtualJoystick* stick, int signal, int id) {
  connections_.push_back({stick, signal, id});
}

void StickInputSystem::Subscribe(bool dirMoveStartOnTouch) {
  dirMoveStartOnTouch_ = dirMoveStartOnTouch;
  // Set before the sticks are looked for, so that an attempt that finds none is repeated by
  // Execute.
  wantSticks_ = true;
  if (_dirJoystic == nullptr && _fireJoystic == nullptr && _fireJoystic1 == nullptr) TakeSticks();
  if (_dirJoystic == nullptr && _fireJoystic == nullptr && _fireJoystic1 == nullptr) return;
  // One stick is enough to end the retries; a stick that is still null at this point is not
  // connected later. Each call that gets this far adds a full set of connections, so call it once.
  subscribed_ = true;
  if (engine::VirtualJoystick* s = _dirJoystic) {
    // With the flag set, one touch records TOUCH_DOWN and then TOUCH_START at once, so TOUCH_START
    // is what remains.
    Connect(s, kTouchStart, s->touchStart.Connect([this] {
      DirJoysticPressDown();
      if (dirMoveStartOnTouch_) DirJoysticOnMoveStart();
    }));
    // Left out when touch start already runs the handler, which would otherwise run for both
    // events.
    if (!dirMoveStartOnTouch)
      Connect(s, kMoveStart, s->moveStart.Connect([this] { DirJoysticOnMoveStart(); }));
    Connect(s, kMoveSpeed,
            s->moveSpeed.Connect([this](engine::Vector2 v) { DirJoysticOnMoveSpeed(v); }));
    Connect(s, kTouchUp, s->touchUp.Connect([this] { DirJoysticPressUp(); }));
    Connect(s, kMoveEnd, s->moveEnd.Connect([this] { DirJoysticOnMoveEnd(); }));
  }
  // The missile stick reacts to its release only.
  if (engine::VirtualJoystick* s = _fireJoystic1) {
    Connect(s, kMoveEnd, s->moveEnd.Connect([this] { FireJoysticOnMoveEnd1(); }));
  }
  if (engine::VirtualJoystick* s = _fireJoystic) {
    Connect(s, kMoveStart, s->moveStart.Connect([this] { FireJoysticOnMoveStart(); }));
    Connect(s, kMoveSpeed,
            s->moveSpeed.Connect([this](engine::Vector2 v) { FireJoysticOnMoveSpeed(v); }));
    Connect(s, kMoveEnd, s->moveEnd.Connect([this] { FireJoysticOnMoveEnd(); }));
    Connect(s, kTouchStart, s->touchStart.Connect([this] { FireJoysticPressDown(); }));
    Connect(s, kTouchUp, s->touchUp.Connect([this] { FireJoysticPressUp(); }));
  }
}

GameEntity* StickInputSystem::Player() const {
  if (_services == nullptr || _services->entityService == nullptr) return nullptr;
  return _services->entityService->player;
}

bool StickInputSystem::Alive(GameEntity* e) {
  return e != nullptr && !e->hasDestroyed();
}

void StickInputSystem::Execute() {
  // Sticks attached to the screen manager after this system was built are taken up now.
  if (wantSticks_ && !subscribed_) Subscribe(dirMoveStartOnTouch_);
  GameEntity* player = Player();
  if (UserData::GetInstance().state != PlayerState::PLAYING || !Alive(player)) return;
  ControlerManager& manager = Manager();
  // TOUCH_UP is cleared before the idle test below, so the turret can start swinging back in this
  // same frame. TOUCH_END is not cleared here and keeps the turret where it is until another event
  // changes the state.
  if (manager.attackJoyState == JoySticControlState::TOUCH_UP)
    manager.attackJoyState = JoySticControlState::NO_TOUCH;
  if (manager.hasPressEmptyStage) return;
  // The idle turret swings back toward the last driving direction.
  if (manager.attackJoyState == JoySticControlState::NO_TOUCH && !player->hasFire())
    manager.RotationPot(_dir, player, engine::Time::Shared().deltaTime());
}

void StickInputSystem::DirJoysticPressDown() {
  Manager().dirJoyState = JoySticControlState::TOUCH_DOWN;
}

void StickInputSystem::DirJoysticOnMoveStart() {
  Manager().dirJoyState = JoySticControlState::TOUCH_START;
}

void StickInputSystem::DirJoysticOnMoveSpeed(engine::Vector2 v) {
  GameEntity* player = Player();
  if (!Alive(player)) return;
  // Kept after the stick is released, because the idle turret goes on turning toward it.
  _dir = v;
  // This overload ignores the length of v: a slight push drives at full MoveSpeed just as a full
  // one does.
  Manager().RotationDir(v, player);
  AttachTrail(player);
}

void StickInputSystem::DirJoysticOnMoveEnd() {
  Manager().dirJoyState = JoySticControlState::TOUCH_END;
  GameEntity* player = Player();
  if (!Alive(player)) return;
  StopDriving(player);
}

void StickInputSystem::AttachTrail(GameEntity* player) {
  // Move events keep coming during a drive, so only the first one spawns the track marks. Without
  // a pool service the Trail is still added, with null logic, which StopDriving allows for.
  if (player->hasTrail()) return;
  IPotLogic* logic = nullptr;
  if (_services != nullptr && _services->poolService != nullptr)
    logic = _services->poolService->Spawn<IPotLogic>("TrailLogic1");
  player->AddTrail(AILogicState::INIT, logic);
}

void StickInputSystem::StopDriving(GameEntity* player) {
  if (player->hasSpeed()) player->RemoveSpeed();
  if (player->hasTrail()) {
    // Read before RemoveTrail, since the component must not be used once it is removed.
    IPotLogic* logic = player->trail()->logic;
    player->RemoveTrail();
    // The track-mark behaviour goes back to the pool with its component.
    if (logic != nullptr && _services != nullptr && _services->poolService != nullptr)
      _services->poolService->Destroy(logic);
  }
}

void StickInputSystem::DirJoysticPressUp() {
  Manager().dirJoyState = JoySticControlState::TOUCH_UP;
}

void StickInputSystem::FireJoysticPressDown() {
  Manager().attackJoyState = JoySticControlState::TOUCH_DOWN;
}

void StickInputSystem::FireJoysticOnMoveStart() {
  Manager().attackJoyState = JoySticControlState::TOUCH_START;
  GameEntity* player = Player();
  // The aiming line is added once per drag and taken away in FireJoysticOnMoveEnd.
  if (Alive(player) && !player->hasPotIndicator()) player->AddPotIndicator(true);
}

void StickInputSystem::FireJoysticOnMoveSpeed(engine::Vector2 v) {
  GameEntity* player = Player();
  // A delta time of 1 lets each event turn the turret by up to AngleSpeed degrees, much faster
  // than the idle swing, which is scaled by the frame time.
  if (Alive(player) && !player->hasFire()) Manager().RotationPot(v, player, 1.0f);
}

void StickInputSystem::FireJoysticOnMoveEnd() {
  ControlerManager& manager = Manager();
  // Saved before it is overwritten, because the tap test below needs the state from before the
  // release. TOUCH_DOWN here means that no move start came in between; a touch-up event arriving
  // first would hide the tap.
  const JoySticControlState previous = manager.attackJoyState;
  manager.attackJoyState = JoySticControlState::TOUCH_END;
  GameEntity* player = Player();
  if (!Alive(player)) return;
  if (player->hasPotIndicator()) player->RemovePotIndicator();
  // Released without a drag: a tap, which aims by itself.
  if (previous == JoySticControlState::TOUCH_DOWN) manager.AutoAimTarget(player);
  // Comes after the aiming, because a Fire component in its START state makes RotationPot refuse
  // to turn. The shot is requested even when the aim assist found no target.
  manager.OpenFire(player);
}

void StickInputSystem::FireJoysticPressUp() {
  Manager().attackJoyState = JoySticControlState::TOUCH_UP;
}

void StickInputSystem::FireJoysticOnMoveEnd1() {
  // Player() may be null here; OpenMissileFire ignores that.
  Manager().OpenMissileFire(Player());
}
