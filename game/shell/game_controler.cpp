/*
 * Starts the game, steps its entity systems each frame and moves it between top-level states.
 * Start builds the services, the profile and the system tree in a strict order and ends by
 * entering INIT. From then on control runs through setGameState, which records the state,
 * announces it and acts on the screens, the music, the camera and the shared UserData profile. The
 * OVER action may enter RESULT from inside itself, once the lives left and the reward ads have
 * decided between payout and revival. An application pause joins the same path by entering HOME.
 */
#include "game/shell/game_controler.h"

#include <cmath>

#include "engine/core/error.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "game/ads/ad_service.h"
#include "game/ads/app_rating.h"
#include "game/ads/zuv_log_event_manager.h"
#include "game/battle/battle_effects.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/config/table_row.h"
#include "game/entity/contexts.h"
#include "game/entity/game_event_systems.h"
#include "game/input/controler_manager.h"
#include "game/presentation/sound_service.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_trace.h"
#include "game/shell/system_groups.h"

using ZUVUtility::ZUVLogEventManager;

GameControler* GameControler::_instance = nullptr;

// The root controller runs the entity systems before every other behaviour's step.
GameControler::GameControler(Setup setup) : engine::Behaviour(-1000), setup_(std::move(setup)) {}

GameControler::~GameControler() {
  // Only the registered controller clears the pointer, so destroying another instance leaves the
  // current one reachable.
  if (_instance == this) _instance = nullptr;
  // The container belongs to services_, which is destroyed after this body has run. Withdrawing it
  // first keeps the meta context from holding a dangling pointer.
  if (contexts != nullptr && contexts->meta.hasServices()) contexts->meta.RemoveServices();
}

// Null until Start has run, because the constructor does not register the instance.
GameControler* GameControler::GetInstance() {
  return _instance;
}

void GameControler::Start() {
  // 1. The instance.
  _instance = this;
  // Points into setup_. That member is declared before services_, so it is destroyed later and the
  // services never outlive the configuration they point to.
  config = &setup_.config;
  uiManager = setup_.uiManager;

  // 2. Device settings. The desktop is "PC" and no phone, but the touch-stick input system is
  // the one installed on every device.
  engine::Time::Shared().SetTargetFrameRate(60);
  GameConfig::IsMobile = true;

  // 3. The in-game debug console is not provided; debug mode shows debug log lines instead.

  // 4. The service container, published in the meta context.
  contexts = &Contexts::sharedInstance();
  // While this constructor runs, GetInstance() already answers but `service` is still null, so
  // code called from it must use the pointers it is handed. It also loads the data tables into the
  // configuration, which the profile and the preload below rely on.
  services_ = std::make_unique<Services>(config, contexts, this, uiManager, *setup_.resources);
  service = services_.get();
  contexts->meta.SetServices(service);

  // 5. Start-up overrides of the stored configuration.
  config->ChaosModeUnlockLevel = 7;
  // Set after the tables are loaded and before profile.Load receives the configuration, so loading
  // the profile already sees both overrides.
  config->TeamModeUnlockLevel = -1;

  // 6. The shared steering and firing operations get the contexts; then the profile.
  ControlerManager::GetInstance().setContexts(contexts);
  UserData& profile = UserData::GetInstance();
  profile.nameid = config->NameID;
  profile.Load(*config, *setup_.preferences);

  // 7. Platform facts.
  ZUVLogEventManager::LogEvent("GameInfo", "AppType", engine::Platform::PlatformText());
  ZUVLogEventManager::LogEvent("GameInfo", "Version", engine::Platform::AppVersion());

  // 8. The systems, in their fixed order.
  auto root = std::make_unique<engine::ecs::Feature>();
  root->Add(std::make_unique<InputSystems>(contexts));
  root->Add(std::make_unique<MachineSystems>(contexts));
  root->Add(std::make_unique<GameEventSystems>(*contexts));

  // 9. The main entity.
  GameEntity* mainEntity = contexts->game.CreateEntity();
  // The main entity is marked and handed to the services before Initialize, so it is in place when
  // the systems first run.
  mainEntity->setIsMainEntity(true);
  service->mainEntity = mainEntity;

  // 10. Initialise every system, in order.
  _systems = std::move(root);
  _systems->Initialize();

  // 11. The shell-icon preload, one step per frame.
  StartRoutine(OnPreload());

  // 12.
  setGameState(GameState::INIT);
}

void GameControler::Update() {
  // Nothing is stepped until Start has handed over the system tree.
  if (!_systems) return;
  _systems->Execute();
  _systems->Cleanup();
}

engine::Routine GameControler::OnPreload() {
  // The loop keeps its place in the dictionary across frames, so entries must not be removed or
  // replaced while the routine is suspended. With 20 rows the preload spreads over 20 frames.
  for (const auto& [key, row] : config->bulletShopDataDict) {
    std::string path = "Prefabs/BulletUI/" + TableRead::Text(row, "Icon");
    std::string preloadKey = "UI_" + TableRead::TextForm(row, "UID");
    if (setup_.preloadAsset) setup_.preloadAsset(path, preloadKey);
    // Counts the rows passed, even when no preload hook is installed.
    ++preloadedCount_;
    co_await engine::EndOfFrame{};
  }
}

GameEntity* GameControler::Player() const {
  // Null both before the services exist and while there is no player tank, so callers test the
  // result.
  return service != nullptr && service->entityService != nullptr ? service->entityService->player
                                                                 : nullptr;
}

void GameControler::ShowDisconnect() {
  GUIViewBase* screen = UIManager::GetUI(UIType::DisconnectView);
  // A screen that GetUI does not return counts as hidden. One already showing is left alone, so
  // repeated failed starts do not show it again.
  if (screen == nullptr || !screen->IsShow()) UIManager::ShowUI(UIType::DisconnectView);
}

// Shared by HOME and the four page states. It does not touch _gameState, which the caller has
// already stored, and it needs `service` to be set.
void GameControler::ReturnHome() {
  UserData& profile = UserData::GetInstance();
  service->soundService->PlayBgm(false);
  UIManager::HideUI(UIType::LevelUpView);
  UIManager::HideUI(UIType::GameView);
  UIManager::ShowUI(UIType::HomePage);
  UIManager::HideUI(UIType::ResultView);
  UIManager::HideUI(UIType::ReLifeView);
  UIManager::HideUI(UIType::GameLoadingView);
  UIManager::HideUI(UIType::TimeOverView);
  profile.state = PlayerState::IDLE;
}

void GameControler::setGameState(GameState state) {
  // Stored before the hook and the entry action, so both read the new state from gameState().
  // Entry actions may call this method again: a round that pays out at once goes OVER, then RESULT
  // inside it, and gameState() is RESULT when the outer call returns.
  _gameState = state;
  if (setup_.onStateEntered) setup_.onStateEntered(state);
  GameTrace::State(GameStateName(state));
  UserData& profile = UserData::GetInstance();

  switch (state) {
    case GameState::INIT:
      UIManager::ShowUI(UIType::HomePage);
      // Opens the gate in OnApplicationPause; before this, pauses are ignored.
      IsInited = true;
      break;

    case GameState::NEWPLAY: {
      // Without a network the entry action ends here: no lives are set, no loading screen appears
      // and the profile state stays as it was. NEWPLAY itself remains the stored state.
      if (!engine::Platform::NetworkReachable()) {
        ShowDisconnect();
        break;
      }
      // Lives are refilled only here, not in REPLAY. RoundOver later branches on what is left of
      // them.
      profile.lifeCount = profile.mode == GameMode::CHAO_MODE ? 3 : 1;
      ZUVLogEventManager::LogEvent("GameInfo", profile.IsTryTankPlay ? "TryTank" : "PlayTank",
                                   profile.playerData.ID);
      ZUVLogEventManager::LogEvent("GameInfo", profile.IsTryBulletPlay ? "TryBullet" : "PlayBullet",
                                   profile.playerData.BulletID);
      UIManager::ShowUI(UIType::GameLoadingView);
      UIManager::HideUI(UIType::HomePage);
      UIManager::HideUI(UIType::ResultView);
      service->cameraService->LookAtCenter();
      profile.state = PlayerState::CHECK_MAP;
      break;
    }

    case GameState::REPLAY:
      if (!engine::Platform::NetworkReachable()) {
        ShowDisconnect();
        break;
      }
      profile.Replay();
      UIManager::ShowUI(UIType::GameLoadingView);
      UIManager::HideUI(UIType::GameView);
      UIManager::HideUI(UIType::ReLifeView);
      // A replay goes straight to requesting a birth, whereas a new play starts at CHECK_MAP.
      profile.state = PlayerState::REQUEST_BORN;
      break;

    case GameState::READY_START:
      UIManager::HideUI(UIType::GameLoadingView);
      // The camera move is skipped when the player or its position is missing, and the round still
      // goes on.
      if (GameEntity* player = Player(); player != nullptr && player->hasPosition()) {
        service->cameraService->TweenFollow(player->position()->value);
      }
      break;

    case GameState::READY_END:
    case GameState::PAUSE:
    case GameState::RESUME:
      break;

    case GameState::PLAYING: {
      service->soundService->PlayBgm(true);
      GameEntity* player = Player();
      // Replace, which adds when absent: a player that is already active (a revive of a living
      // tank, PLAYING set again) must not end the run with a framework error.
      if (player != nullptr) player->ReplaceActive(true);
      UIManager::ShowUI(UIType::GameView);
      UIManager::HideUI(UIType::GameLoadingView);
      profile.state = PlayerState::PLAYING;
      if (profile.isRelife && player != nullptr) {
        // A revived life starts with the multi-weapon and speed power-ups.
        BattleEffects::BufferEffect(*player, BufferType::MUTIWEAPON);
        BattleEffects::BufferEffect(*player, BufferType::SPEED);
        // Replace overwrites whatever figures the components hold, so a revived tank ends up with
        // exactly these values.
        player->ReplaceMutiWeaponTool(10.0f, 0.0f, 0.0f);
        player->ReplaceSpeedTool(5.0f, 0.0f, 2.0f);
      }
      break;
    }

    case GameState::OVER:
      service->soundService->PlayBgm(false);
      profile.state = PlayerState::DEAD_OVER;
      ZUVLogEventManager::LogEvent("GameInfo",
                                   profile.isRelife ? "Survive_Time_First" : "Survive_Time_Revive",
                                   static_cast<long long>(std::floor(profile.playerData.PlayTime)));
      // State, music and log are already changed when the mode is examined, so the error thrown
      // for the team mode leaves them changed.
      switch (profile.mode) {
        case GameMode::CLASSIC_MODE:
          ClassicOver();
          break;
        case GameMode::CHAO_MODE:
          ChaoOver();
          break;
        case GameMode::TEAM_3V3_MODE:
          TeamOver();
          break;
      }
      break;

    case GameState::RESULT: {
      ZUVLogEventManager::LogEvent(
          "Screen_GameOver", "GameTime_Round_Total",
          static_cast<long long>(std::floor(profile.playerData.TotalPlayTime)));
      profile.CheckGameData();
      // The store-rating prompt, after three rounds today and three log-ins (once ever).
      if (appRate == nullptr) appRate = AppRating::Instance;
      // The prompt object is looked up again at each result while it is null. Both counters must
      // reach 3: three rounds today with two log-ins do not open it.
      if (appRate != nullptr && profile.playTimesToday >= 3 && profile.localData.LoginTimes >= 3) {
        appRate->Open();
      }
      ADService* ads = service->adService;
      // The interstitial needs six rounds in all and three today, so a player with PlayTimes at 5
      // sees none, however many were played today.
      if (ads->IADEnabled() && profile.localData.PlayTimes >= 6 && profile.playTimesToday >= 3) {
        ZUVLogEventManager::LogEvent("Advertisement", "Interstitial_Show", "Screen_GameOver");
        // The callback captures nothing, so it stays valid if the ad closes long after this call
        // has returned.
        ads->ShowIAD([](ADState outcome) {
          if (outcome == ADState::IAD_CLOSE) UIManager::ShowUI(UIType::ResultView);
        });
      }
      UIManager::ShowUI(UIType::ResultView);
      UIManager::HideUI(UIType::ReLifeView);
      UIManager::HideUI(UIType::ReWardView);
      UIManager::HideUI(UIType::ReWardView2);
      UIManager::HideUI(UIType::GameLoadingView);
      UIManager::HideUI(UIType::TimeOverView);
      profile.state = PlayerState::IDLE;
      break;
    }

    case GameState::HOME:
      ReturnHome();
      // The log-in check is evaluated only after at least one round today, because && stops at the
      // first false test.
      if (profile.playTimesToday >= 1 && profile.CheckLastLogIn() != 0) {
        UIManager::ShowUI(UIType::SignView);
      }
      break;
    case GameState::BULLETSHOP:
      // Leaving by way of ReturnHome closes the round screens and idles the player before the page
      // opens over the home page. The sign-in check of HOME is not run.
      ReturnHome();
      UIManager::ShowUI(UIType::BulletShopView);
      break;
    case GameState::UPGRADE:
      ReturnHome();
      UIManager::ShowUI(UIType::TankUpgradeView);
      break;
    case GameState::TASK:
      ReturnHome();
      UIManager::ShowUI(UIType::TaskView);
      break;
    case GameState::PLAYERINFO:
      ReturnHome();
      UIManager::ShowUI(UIType::PlayerInfoView);
      break;
  }
}

void GameControler::PayOutAndShowResult() {
  UserData& profile = UserData::GetInstance();
  // The payout is stored before RESULT is entered, because that entry action shows the result
  // screen.
  profile.roundRounceMoeny = profile.CacuMoney();
  setGameState(GameState::RESULT);
}

// Chooses how a round ends from the lives left and the reward ads. With one life left, ads enabled
// and 25 seconds played, a classic round pays out, since 25 is not above 30; a chaos round offers
// the revival, as its flag skips the time test.
void GameControler::RoundOver(bool reviveWhateverTimeLeft) {
  UserData& profile = UserData::GetInstance();
  bool rewardAds = service->adService->RewardADEnabled();
  if (profile.lifeCount == 0) {
    if (rewardAds) {
      // The payout is worked out for the reward screen, while the state stays OVER until something
      // else moves it on.
      profile.roundRounceMoeny = profile.CacuMoney();
      UIManager::ShowUI(UIType::ReWardView);
    } else {
      PayOutAndShowResult();
    }
  } else if (profile.lifeCount < 0) {
    // A negative count goes to the result without recalculating the payout, so roundRounceMoeny
    // keeps its value.
    setGameState(GameState::RESULT);
  } else if (rewardAds && (reviveWhateverTimeLeft || profile.roundPlayTime > 30.0f)) {
    UIManager::ShowUI(UIType::ReLifeView);
  } else {
    PayOutAndShowResult();
  }
  // Runs on every branch, also after a nested RESULT. That entry action does not hide GameView, so
  // it is closed here.
  UIManager::HideUI(UIType::TimeOverView);
  UIManager::HideUI(UIType::GameView);
}

void GameControler::ClassicOver() {
  RoundOver(false);
}

void GameControler::ChaoOver() {
  RoundOver(true);
}

void GameControler::TeamOver() {
  throw engine::Error("The team mode has no round end.", "TEAM_3V3_MODE cannot be started.");
}

void GameControler::OnApplicationPause(bool) {
  // Both directions are handled alike: a round in progress is abandoned.
  if (!IsInited) return;
  // A pause during an ad leaves the state alone. LeaveRound takes this path too and is held back
  // likewise.
  if (service != nullptr && service->adService->adPlaying) return;
  // States with no round left to abandon are kept. A pause during PLAYING enters HOME, and the
  // matching resume then finds HOME and returns here, so the entry action does not run twice.
  if (_gameState == GameState::OVER || _gameState == GameState::RESULT ||
      _gameState == GameState::HOME) {
    return;
  }
  setGameState(GameState::HOME);
}
