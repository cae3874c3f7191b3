/*
 * Advances a round by reading the profile's state once per frame and running the step that belongs
 * to it. Steps hand over by writing the next state, directly or through the arena service and the
 * controller, and the new value is acted on in the following frame. BORN_ING and WAIT_BEGIN wait
 * for others: the arena's placement routine ends the first. The interface checks run after the
 * state step, on their own timer.
 */
#include "game/rounds/game_state_system.h"

#include "engine/core/platform.h"
#include "engine/core/time.h"
#include "game/ads/ad_service.h"
#include "game/battle/entity_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/rounds/game_create_service.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

GameStateSystem::GameStateSystem(Contexts* contexts, Services* services)
    : _contexts(contexts), _service(services) {
  if (_service == nullptr && GameControler::GetInstance() != nullptr) {
    _service = GameControler::GetInstance()->service;
  }
  // Handed to the HUD refresh, so it holds only opponents that carry playing data.
  vehicleGroup =
      contexts->game.GetGroup(GameMatcher::AllOf({GameMatcher::AI(), GameMatcher::VehiclePlayingData()}));
}

void GameStateSystem::Execute() {
  CheckPlayer();
  CheckUI();
  // Every frame, in every state: the HUD's listener counts the round clock down.
  if (_service != nullptr && _service->mainEntity != nullptr) {
    _service->mainEntity->ReplaceUpdateGameTime(true);
  }
}

void GameStateSystem::CheckPlayer() {
  UserData& profile = UserData::GetInstance();
  GameCreateService* create = _service != nullptr ? _service->createService : nullptr;
  GameControler* controller = _service != nullptr ? _service->gameControler : nullptr;
  const float dt = engine::Time::Shared().deltaTime();

  switch (profile.state) {
    case PlayerState::CHECK_MAP:
      if (create != nullptr) create->CheckMap();
      break;
    case PlayerState::REQUEST_MAP:
      if (create != nullptr) create->RequestMap();
      break;
    case PlayerState::LoadMAP_SUCCESS:
      // The state moves on before the rescan, so the rescan runs once. The extra state then holds
      // back the objects' start by one more frame.
      profile.state = PlayerState::LoadMAP_SUCCESS_NEXTFRAME;
      if (create != nullptr) create->RescanGrid();
      break;
    case PlayerState::LoadMAP_SUCCESS_NEXTFRAME:
      profile.state = PlayerState::REQUEST_BORN;
      break;
    case PlayerState::REQUEST_BORN:
      if (create != nullptr) create->InitGame();
      // Set after InitGame has started the placement routine, which places nothing until it sees
      // BORN_ING.
      profile.state = PlayerState::BORN_ING;
      break;
    case PlayerState::BORN_SUCCESS:
      // The first playing frame refreshes the HUD at once.
      _TempTime = _IntervalTime;
      profile.state = PlayerState::WAIT_BEGIN;
      if (controller != nullptr) controller->setGameState(GameState::READY_START);
      break;
    case PlayerState::PLAYING:
      profile.playerData.PlayTime += dt;
      _TempTime += dt;
      // The comparison is strict, yet the preset value works: 0.5 plus a frame of 0.02 is 0.52,
      // above the 0.5 interval. The timer then restarts from zero.
      if (_TempTime > _IntervalTime) {
        _TempTime = 0.0f;
        if (_service != nullptr && _service->mainEntity != nullptr) {
          GameEntity* player =
              _service->entityService != nullptr ? _service->entityService->player : nullptr;
          _service->mainEntity->ReplaceUpdateGameViewUI(player, vehicleGroup);
        }
      }
      break;
    case PlayerState::DEAD:
      profile.deadDelay -= dt;
      if (profile.deadDelay <= 0.0f) {
        // Adds the finished life's time to the total. The state must leave DEAD in this step, or
        // the next frame would add the same time again.
        profile.playerData.TotalPlayTime += profile.playerData.PlayTime;
        if (controller != nullptr) {
          controller->setGameState(GameState::OVER);
        } else {
          // Without a controller nobody else would end the death phase, so the state is moved on
          // here.
          profile.state = PlayerState::DEAD_OVER;
        }
      }
      break;
    case PlayerState::IDLE:
    case PlayerState::BORN_ING:
    case PlayerState::WAIT_BEGIN:
    case PlayerState::DEAD_OVER:
      break;
  }
}

void GameStateSystem::CheckUI() {
  // Never reset: after the first second both checks run every frame.
  _TempTime1 += engine::Time::Shared().deltaTime();
  if (_TempTime1 >= _IntervalTime1) {
    CheckNetWork();
    CheckTankLevelupSilence();
  }
}

void GameStateSystem::CheckNetWork() {
  GUIViewBase* disconnect = UIManager::GetUI(UIType::DisconnectView);
  if (!engine::Platform::NetworkReachable()) {
    // While the view is showing, later frames stop here, so leaving the round is decided only in
    // the frame that opens it.
    if (disconnect != nullptr && disconnect->IsShow()) return;
    UIManager::ShowUI(UIType::DisconnectView);
    GameControler* controller = _service != nullptr ? _service->gameControler : nullptr;
    bool adPlaying = _service != nullptr && _service->adService != nullptr &&
                     _service->adService->adPlaying;
    // A running advertisement keeps the round from being abandoned, and at home there is no round
    // to abandon.
    if (!adPlaying && controller != nullptr && controller->gameState() != GameState::HOME) {
      UserData::GetInstance().lifeCount = -1;
      controller->setGameState(GameState::HOME);
    }
    return;
  }
  if (disconnect != nullptr && disconnect->IsShow()) UIManager::HideUI(UIType::DisconnectView);
}

void GameStateSystem::CheckTankLevelupSilence() {
  GUIViewBase* upgrade = UIManager::GetUI(UIType::TankUpgradeView);
  GUIViewBase* home = UIManager::GetUI(UIType::HomePage);
  if (upgrade != nullptr && upgrade->IsShow()) return;
  // A home page that does not exist does not block the upgrade check, but a hidden one does.
  if (home != nullptr && !home->IsShow()) return;
  UserData::GetInstance().TankItemLevelUpSilence();
}
