#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/scene/behaviour.h"
#include "game/ads/ad_config.h"
#include "game/ads/ad_event.h"

namespace engine {
class HttpClient;
}

namespace ZUVUtility {

class BaseAdManager;
class AdmobManager;
class FacebookAdManager;
class UnityAdManager;

// The ad mediation manager: a scene object created with the first scene and kept across scene
// loads, reached as a singleton. On start it takes the ad configuration (a same-day cached copy,
// else the cached or shipped default copy while it asks the configuration server), creates one
// adapter per network named in it, loads one interstitial and one rewarded video in priority
// order, fails over to the next unit when one keeps failing, applies the show rules (warm-up,
// interval, per-run caps) and raises the ten events below. Everything runs on the main thread.
class AdManager : public engine::Behaviour {
 public:
  static constexpr const char* VERSION = "v1.1.2";
  static constexpr const char* ADMOB = "Admob";
  static constexpr const char* FACEBOOK = "Facebook";
  static constexpr const char* UNITY = "Unity";
  // Appended to the configuration server's base address; {0} is the configuration id.
  static constexpr const char* REQUEST_CONFIG_PATH = "/adUnit.php?appId={0}";

  AdManager();
  ~AdManager() override;

  // The singleton; raises engine::Error "AdManager 还没有初始化。" when none was constructed.
  static AdManager& Instance();
  // The singleton or null, for code that may outlive it.
  static AdManager* TryInstance();

  // The configuration server's base address ("https://host[:port][/path]"); empty: none, and the
  // request fails as a network error would. Process-wide, set by the launcher before start.
  static void SetConfigServer(std::string baseUrl);
  static const std::string& ConfigServer();
  // https, or http to a loopback host (127.0.0.0/8, localhost, [::1]); false with a reason.
  static bool IsAcceptableServerUrl(const std::string& url, std::string* reason = nullptr);
  // Milliseconds the configuration request may take.
  static long requestTimeoutMs;

  bool TestMode = true;
  std::int32_t AndroidConfigId = 1001;
  std::int32_t IOSConfigId = 1001;
  const std::string ZUV_CONFIG_LAST_REQ = "__ZUV_CONFIG_LAST_REQ";
  const std::string ZUV_CONFIG_KEY = "__ZUV_CONFIG_KEY";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  bool IsConfigReady() const { return adConfig.has_value(); }
  const AdConfig* GetAdConfig() const { return adConfig ? &*adConfig : nullptr; }
  bool IsIADPlaying() const { return _isIADPlaying; }
  bool IsRADPlaying() const { return _isRADPlaying; }
  bool adsInitialized() const { return initAdsDone_; }

  // Show the best loaded ad of that kind if the show rules allow; true if it was accepted.
  bool ShowIAD();
  bool ShowRAD();
  // The show rules. An interstitial evaluation during warm-up counts as a chance.
  bool CanShowIAD();
  bool CanShowRAD();

  // None for -1, otherwise the request address for that id (none without a server either).
  std::optional<std::string> GetRequestUrl(std::int32_t configId) const;
  // "ZUVConfig/android_<id>" (or "ios_").
  static std::string GetConfigPath(std::int32_t configId, bool isAndroid);

  // The long date text stored with the cache ("Wednesday, December 23, 2026") and its reader
  // (also takes "2026-12-23"). Public for tests.
  static std::string LongDateText(int year, int month, int day);
  static bool ParseDateText(const std::string& text, int& year, int& month, int& day);

  AdUnit* GetBestIAD(const std::string* network);
  AdUnit* GetBestRAD(const std::string* network);
  BaseAdManager* GetAdManager(const std::string& network);
  BaseAdManager* GetBestADManager(bool isIAD);
  const std::vector<BaseAdManager*>& adapters() const { return adManagerPool; }

  std::uint32_t iadShowTimes = 0;
  std::uint32_t iadShowCount = 0;
  std::uint32_t radShowCount = 0;

  // The events in declaration order.
  AdEvent OnConfigReady;
  AdEvent OnIADStartLoad;
  AdEvent OnIADLoaded;
  AdEvent OnIADClosed;
  AdEvent OnRADStartLoad;
  AdEvent OnRADLoaded;
  AdEvent OnRADClosed;
  AdEvent OnADStateChange;
  AdEvent OnRADRewardedWithClosed;
  AdEvent OnRADUnrewardedWithClosed;

  // What the request routine does with the answer: a transfer that failed, or a body the
  // configuration reader refuses, leaves the copy in force and starts the ads on it ("LOAD_FAIL");
  // a good body is used, cached with today's date and the ads start on it ("LOAD_OK"). True
  // when the body was taken. `warn` puts a failure in the warning log.
  bool TakeConfigAnswer(bool transferOk, const std::string& body, std::string error, bool warn);
  // Runs InitAds on the configuration in force (once per process; later calls do nothing).
  void InitAds();
  void CallAdStateChange(const std::string& network);

 private:
  engine::Routine RequestConfig(std::optional<std::string> url);
  engine::Routine CallAdStateChangeLater(std::string network, int seconds);
  void StartLater(const std::string& network, int seconds);
  bool LoadDefaultConfig();
  void Subscribe(BaseAdManager* adapter);
  AdEventArgs Args(const std::string& network);
  void FailOver(BaseAdManager* adapter, bool isIAD);
  static std::int64_t Now();

  std::unique_ptr<AdmobManager> admobManager;
  std::unique_ptr<FacebookAdManager> facebookAdManager;
  std::unique_ptr<UnityAdManager> unityAdManager;
  std::vector<BaseAdManager*> adManagerPool;
  std::optional<AdConfig> adConfig;
  static AdManager* _instance;
  std::optional<std::int64_t> lastShowIADTime;  // none: the minimum date
  std::int64_t startRunningTime = 0;
  bool _isIADPlaying = false;
  bool _isRADPlaying = false;
  bool initAdsDone_ = false;
  std::unique_ptr<engine::HttpClient> http_;
};

}  // namespace ZUVUtility
