#pragma once

#include <cstdint>
#include <functional>

#include "game/ads/ad_state.h"
#include "game/presentation/i_service.h"

class Contexts;
class GameConfig;

// The game's one door to advertising. Keeps two readiness flags fed by the ad manager's loaded
// events, holds back interstitials for 40 s after construction and after any show, and turns the
// manager's close events into one outcome for the caller. Main thread only.
class ADService : public IService {
 public:
  using Callback = std::function<void(ADState)>;

  // Subscribes to the ad manager, which must exist (ZUVUtility::AdManager::Instance()).
  ADService(Contexts* contexts, GameConfig* config);
  ~ADService();
  ADService(const ADService&) = delete;
  ADService& operator=(const ADService&) = delete;

  // A rewarded video may be offered: always off phones, else as the last rewarded-loaded said.
  bool RewardADEnabled() const;
  // An interstitial may be shown: one is loaded and 40 s have passed since the last request.
  bool IADEnabled() const;

  // The outcome reaches `cb` later (at once off phones, with RAD_SUCCESS).
  void ShowRewardAD(Callback cb);
  void ShowIAD(Callback cb);

  Contexts* contexts;
  GameConfig* config;

 private:
  void Finish(ADState state);

  bool _RewardADEnabled = false;
  bool _IadEnabled = false;

 public:
  // An ad show was requested and its outcome has not arrived yet.
  bool adPlaying = false;
  // Seconds since 1970 UTC of the last show request, or of construction.
  std::int32_t lastADPlayTime = 0;

 private:
  Callback callback;
  int tokens_[8] = {};
};
