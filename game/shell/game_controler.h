#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/ecs/feature.h"
#include "engine/scene/behaviour.h"
#include "game/config/game_config.h"
#include "game/shell/game_state.h"
#include "game/shell/services.h"

class Contexts;
class UIManager;
class AppRating;
namespace engine {
class JoystickKit;
class Preferences;
class Resources;
}  // namespace engine

// The root object of the running game. On start it builds the service container, loads the
// profile and the systems, and enters INIT; every frame it runs all systems once, then their
// clean-up. It owns the top-level state: setting `gameState` runs that state's entry action.
class GameControler : public engine::Behaviour {
 public:
  // What the scene that creates the controller hands it.
  struct Setup {
    GameConfig config;  // the stored configuration settings
    engine::Resources* resources = nullptr;
    engine::Preferences* preferences = nullptr;
    UIManager* uiManager = nullptr;
    // Called after each state is stored, before its entry action runs (the launcher prints it).
    std::function<void(GameState)> onStateEntered;
    // Loads one preloaded asset (resource path, key); the presentation layer installs it.
    std::function<void(const std::string& path, const std::string& key)> preloadAsset;
    // The on-screen sticks the launcher feeds (the screen manager takes them); null: none.
    engine::JoystickKit* sticks = nullptr;
  };

  explicit GameControler(Setup setup);
  ~GameControler() override;

  static GameControler* GetInstance();

  GameState gameState() const { return _gameState; }
  // Stores the state, then runs its entry action (again, when the state is set twice).
  void setGameState(GameState state);

  // The round-end decisions, run by the OVER entry action.
  void ClassicOver();
  // The player asked to leave the round: the same path as the window going to the background
  // (a round in progress is abandoned and the home page shows).
  void LeaveRound() { OnApplicationPause(true); }
  void ChaoOver();
  void TeamOver();

  // Preloads one shell icon per frame, in shop table order.
  engine::Routine OnPreload();
  int preloadedCount() const { return preloadedCount_; }

  std::unique_ptr<engine::ecs::Feature> _systems;
  Contexts* contexts = nullptr;
  Services* service = nullptr;
  GameConfig* config = nullptr;
  UIManager* uiManager = nullptr;
  AppRating* appRate = nullptr;  // the store-rating prompt joins with the analytics layer
  bool IsInited = false;

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ReturnHome();
  void ShowDisconnect();
  void RoundOver(bool reviveWhateverTimeLeft);
  void PayOutAndShowResult();
  GameEntity* Player() const;

  static GameControler* _instance;
  Setup setup_;
  std::unique_ptr<Services> services_;
  GameState _gameState = GameState::INIT;
  int preloadedCount_ = 0;
};
