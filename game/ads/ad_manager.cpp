/*
 * Loads the ad configuration, starts network adapters for its units and decides when an ad may be
 * shown. Start takes a cached or default copy; unless the cache is fresh, RequestConfig asks the
 * server and TakeConfigAnswer settles which copy is used. InitAds then runs once and loads the
 * first interstitial and rewarded units. Adapters report back through the handlers set in
 * Subscribe, which raise the public events, fail over to another unit and count closed shows.
 * Update must keep running, because it delivers HTTP answers and ticks the adapters.
 */
#include "game/ads/ad_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "engine/core/clock.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/ads/admob_manager.h"
#include "game/ads/base_ad_manager.h"
#include "game/ads/facebook_ad_manager.h"
#include "game/ads/unity_ad_manager.h"
#include "game/ads/zuv_log_event_manager.h"
#include "game/ads/zuv_logger.h"

namespace ZUVUtility {
namespace {
// A function-local static is built on first use, so the address can be set before other statics of
// the program are ready.
std::string& ServerSlot() {
  static std::string server;
  return server;
}

std::string B(bool v) {
  return v ? "True" : "False";
}

// The order matters: LongDateText indexes this table with Sunday as 0, and ParseDateText matches
// the same names when it reads a stored date back.
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November",
                               "December"};

// Seconds since 1970 of 00:00 local time on that date.
std::int64_t LocalMidnight(int year, int month, int day) {
  // tm counts years from 1900 and months from 0. The -1 in tm_isdst makes mktime work out whether
  // daylight saving time applies on that date.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

AdManager* AdManager::_instance = nullptr;
long AdManager::requestTimeoutMs = 5000;

AdManager::AdManager() {
  // The most recently constructed manager becomes the one that Instance and TryInstance return.
  _instance = this;
}

AdManager::~AdManager() {
  // Adapters go first: their timers run on this object.
  admobManager.reset();
  facebookAdManager.reset();
  unityAdManager.reset();
  // The Firebase forwarder's check ran on this object; it must not reach for it any more.
  ZUVLogEventManager::ReleaseHost(this);
  // If a later manager has already taken the slot, it stays registered.
  if (_instance == this) _instance = nullptr;
}

AdManager& AdManager::Instance() {
  if (_instance == nullptr) throw engine::Error("AdManager 还没有初始化。");
  return *_instance;
}

AdManager* AdManager::TryInstance() {
  return _instance;
}

void AdManager::SetConfigServer(std::string baseUrl) {
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  // Trailing slashes are gone by now because GetRequestUrl appends its path to this text without
  // inserting or removing a separator.
  ServerSlot() = std::move(baseUrl);
}

const std::string& AdManager::ConfigServer() {
  return ServerSlot();
}

bool AdManager::IsAcceptableServerUrl(const std::string& url, std::string* reason) {
  auto refuse = [&](const std::string& why) {
    if (reason != nullptr) *reason = why;
    return false;
  };
  std::string lower = Lower(url);
  std::size_t scheme = lower.find("://");
  if (scheme == std::string::npos) return refuse("needs https://host");
  std::string kind = lower.substr(0, scheme);
  std::string rest = lower.substr(scheme + 3);
  // Only the part before the path, query or fragment is judged, so an '@' or a colon further on
  // has no effect.
  std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return refuse("has no host");
  if (authority.find('@') != std::string::npos) return refuse("must not carry a user name");
  if (authority.find_first_of(" \t\r\n") != std::string::npos) return refuse("has spaces");
  std::string host;
  // An IPv6 address contains colons itself, so its end is found by the closing bracket instead of
  // the first colon.
  if (authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string::npos) return refuse("has a broken IPv6 address");
    host = authority.substr(0, close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  if (host.empty()) return refuse("has no host");
  if (kind == "https") return true;
  if (kind != "http") return refuse("must be https (or http to this machine)");
  bool loopback = host == "localhost" || host == "[::1]";
  // The prefix alone is not enough, since a name such as "127.example.com" also starts with it.
  // All parts are therefore checked to be numbers.
  if (!loopback && host.rfind("127.", 0) == 0) {
    // Four dotted decimal parts, each 0 to 255.
    int parts = 0;
    bool ok = true;
    std::size_t start = 0;
    // The <= lets a trailing dot produce one more, empty part, so "127.0.0.1." is refused.
    while (ok && start <= host.size()) {
      std::size_t dot = host.find('.', start);
      std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      // The order of the tests protects stoi: it runs only on one to three digits, so it can
      // neither throw nor overflow.
      ok = !part.empty() && part.size() <= 3 &&
           std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }) &&
           std::stoi(part) <= 255;
      ++parts;
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    loopback = ok && parts == 4;
  }
  if (!loopback) return refuse("must be https; plain http is only for a loopback host");
  return true;
}

std::int64_t AdManager::Now() {
  return engine::Clock::NowSeconds();
}

// Returns nothing for id -1 or when no server is set, and RequestConfig treats that as a failed
// request. REQUEST_CONFIG_PATH has to contain "{0}", otherwise replace throws.
std::optional<std::string> AdManager::GetRequestUrl(std::int32_t configId) const {
  if (configId == -1 || ConfigServer().empty()) return std::nullopt;
  std::string path = REQUEST_CONFIG_PATH;
  path.replace(path.find("{0}"), 3, std::to_string(configId));
  return ConfigServer() + path;
}

// Id 7 gives "ZUVConfig/android_7" or "ZUVConfig/ios_7".
std::string AdManager::GetConfigPath(std::int32_t configId, bool isAndroid) {
  return std::string("ZUVConfig") + "/" + (isAndroid ? "android_" : "ios_") +
         std::to_string(configId);
}

std::string AdManager::LongDateText(int year, int month, int day) {
  std::int64_t days = engine::Clock::DayNumber({year, month, day});
  // Day 0 has to give 4, Thursday. The added 7 keeps days before 1970 from giving a negative
  // index: day -1 becomes (-1 + 7 + 4) % 7 = 3, Wednesday.
  int weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  return std::string(kDays[weekday]) + ", " + kMonths[month - 1] + " " + std::to_string(day) +
         ", " + std::to_string(year);
}

// Reads "2024-03-05", "March 5, 2024" and "Tuesday, March 5, 2024", the last being the form
// LongDateText writes. The outputs are assigned only on success, so a caller's values survive a
// refused text.
bool AdManager::ParseDateText(const std::string& text, int& year, int& month, int& day) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The extra %c catches trailing characters: "2024-03-05x" fills four fields instead of three and
  // is not taken as the ISO form.
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) == 3) {
    // ISO form.
  } else {
    // "[Weekday, ]Month day, year"
    std::string s = text;
    std::size_t comma = s.find(',');
    if (comma != std::string::npos) {
      std::string first = s.substr(0, comma);
      // The text before the comma is dropped only if it is a weekday. In "March 5, 2024" it is
      // "March 5", which has to stay for the scan below.
      if (std::find_if(std::begin(kDays), std::end(kDays),
                       [&](const char* n) { return Lower(n) == Lower(first); }) != std::end(kDays))
        s = s.substr(comma + 1);
    }
    // Room for the 15 letters the scan allows plus the terminating zero.
    char name[16] = {};
    if (std::sscanf(s.c_str(), " %15[A-Za-z] %d, %d%c", name, &d, &y, &tail) != 3) return false;
    // An unknown month name leaves m at 0, and IsValidDate then judges the date with that month.
    std::string n = Lower(name);
    for (int i = 0; i < 12; ++i) {
      if (Lower(kMonths[i]) == n) m = i + 1;
    }
  }
  if (!engine::Clock::IsValidDate({y, m, d})) return false;
  year = y;
  month = m;
  day = d;
  return true;
}

// --- start-up ----------------------------------------------------------------------------------

void AdManager::Awake() {
  // A manager that is not attached to a scene object has nothing to keep and skips this step.
  if (sceneObject() != nullptr) sceneObject()->manager().KeepAcrossLoads(sceneObject());
  ZUVLogEventManager::OnCreated();
}

// Leaves adConfig filled on success. On a damaged text it leaves adConfig empty, and Start turns
// the false result into an exception when there is no cache either.
bool AdManager::LoadDefaultConfig() {
  std::string path = GetConfigPath(AndroidConfigId, true);
  auto text = engine::Resources::Shared().LoadText(path);
  if (!text) {
    ZUVLogger::Log("配置文件没有找到");
    return false;
  }
  std::string error;
  adConfig = ParseAdConfig(*text, path, &error);
  if (!adConfig) {
    engine::Log::Error("The shipped ad configuration is damaged: " + error);
    return false;
  }
  ZUVLogger::Log("成功加载本地默认配置");
  return true;
}

// Picks the copy to start on. A cache younger than its limit starts the ads at once and the server
// is not asked. Otherwise the old cache, or the shipped default if no cache is usable, stays in
// adConfig as the fallback while the request runs.
void AdManager::Start() {
  ZUVLogger::Log(std::string("======= AdManager: ") + VERSION + "=======");
  ZUVLogEventManager::SetHost(this);
  ZUVLogEventManager::Init();
  startRunningTime = Now();
  http_ = std::make_unique<engine::HttpClient>();

  engine::Preferences& prefs = engine::Preferences::Shared();
  bool haveCache = false;
  if (prefs.HasKey(ZUV_CONFIG_KEY)) {
    std::string cached = prefs.GetString(ZUV_CONFIG_KEY);
    if (!cached.empty()) {
      ZUVLogger::Log("Find local config, reload it!");
      std::string error;
      adConfig = ParseAdConfig(cached, ZUV_CONFIG_KEY, &error);
      if (adConfig) {
        haveCache = true;
      } else {
        // A damaged cache is passed over: the default copy serves and the server is asked.
        engine::Log::Warning("The cached ad configuration is damaged and is not used: " + error);
      }
    }
    std::string last = prefs.GetString(ZUV_CONFIG_LAST_REQ);
    int y = 0, m = 0, d = 0;
    bool dated = ParseDateText(last, y, m, d);
    // The age counts from local midnight of the stored date, not from the hour of the request. A
    // copy fetched at 18:00 is therefore fresh for about six hours, until the day ends.
    if (haveCache && dated && Now() - LocalMidnight(y, m, d) < 86400) {
      InitAds();
      return;
    }
    engine::Clock::Date today = engine::Clock::LocalDate();
    ZUVLogger::Log("The cached configuration is old, a new one will be loaded.");
    ZUVLogger::Log((dated ? LongDateText(y, m, d) : last) + " -- " +
                   LongDateText(today.year, today.month, today.day));
  }
  // Past this point adConfig holds a value, which InitAds needs if the request fails.
  if (!haveCache && !LoadDefaultConfig()) {
    throw engine::Error("没有AdManager配置文件");
  }
  ZUVLogEventManager::LogEvent("ZUV_AD_CONFIG", "LOAD", 1);
  std::optional<std::string> url = GetRequestUrl(AndroidConfigId);
  ZUVLogger::Log("Will load config id: " + std::to_string(AndroidConfigId));
  StartRoutine(RequestConfig(url));
}

// The address is taken by value because the coroutine goes on after Start has returned and its
// local variable is gone.
engine::Routine AdManager::RequestConfig(std::optional<std::string> url) {
  std::string error;
  std::string body;
  bool ok = false;
  if (!url) {
    // Waiting a frame makes this path finish later, as a real request does, instead of straight
    // away.
    co_await engine::NextFrame{};
    error = "no ad-configuration server is set";
  } else if (!engine::Platform::NetworkReachable()) {
    co_await engine::NextFrame{};
    error = "the network is not reachable";
  } else {
    // The shared pointer is held by the coroutine, so the response referred to below stays alive
    // until it has been used.
    std::shared_ptr<engine::HttpRequest> request = http_->Get(*url, requestTimeoutMs);
    while (!request->isDone()) co_await engine::NextFrame{};
    const engine::HttpResponse& response = request->response();
    if (response.ok) {
      body = response.body;
      ok = true;
    } else {
      // A transport error has its own text; without one the status is reported, for example "HTTP
      // 404".
      error = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
    }
  }
  // Without a server or a network a failure is the normal desktop case; only a real answer
  // that failed is worth a warning.
  TakeConfigAnswer(ok, body, error, url && engine::Platform::NetworkReachable());
}

// Returns true only if the answer was adopted and cached. On failure the ads start on the copy
// already in adConfig, unless they are running.
bool AdManager::TakeConfigAnswer(bool transferOk, const std::string& body, std::string error,
                                 bool warn) {
  std::optional<AdConfig> parsed;
  if (transferOk) {
    // A body the reader refuses counts as a failed request: the copy in force stays, the ads
    // start on it and nothing is cached.
    parsed = ParseAdConfig(body, "ad configuration answer", &error);
  }
  if (!parsed) {
    if (warn) engine::Log::Warning("Ad configuration request failed: " + error);
    ZUVLogger::Log(error);
    ZUVLogger::Log("LOAD_CONFIG_FAIL, init local adconfig.");
    InitAds();
    ZUVLogEventManager::LogEvent("ZUV_AD_CONFIG", "LOAD_FAIL", std::nullopt);
    return false;
  }
  // Once the ads run on a configuration its units are in use: a later answer is not taken.
  if (initAdsDone_) return false;
  // The configuration is replaced before InitAds runs, because that call hands out pointers to its
  // units.
  adConfig = std::move(parsed);
  engine::Preferences& prefs = engine::Preferences::Shared();
  // The text is stored as received and goes through ParseAdConfig again at the next start.
  prefs.SetString(ZUV_CONFIG_KEY, body);
  engine::Clock::Date today = engine::Clock::LocalDate();
  std::string date = LongDateText(today.year, today.month, today.day);
  ZUVLogger::Log(date);
  // Written in the long form that ParseDateText can read, since Start decides the age of the cache
  // from it.
  prefs.SetString(ZUV_CONFIG_LAST_REQ, date);
  prefs.Save();
  ZUVLogger::Log("Load config and parse json success!");
  InitAds();
  ZUVLogEventManager::LogEvent("ZUV_AD_CONFIG", "LOAD_OK", std::nullopt);
  return true;
}

// Runs once, and only with a configuration present. Adapters receive raw AdUnit pointers into the
// IAD and RAD vectors, so neither vector may be resized or replaced afterwards.
void AdManager::InitAds() {
  if (initAdsDone_ || !adConfig) return;
  // Set before any adapter is started, so a call that comes back here during loading does nothing.
  initAdsDone_ = true;
  AdConfig& c = *adConfig;
  ZUVLogEventManager::SetUseBigQueryLog(c.BigQueryLog > 0);
  BaseAdManager::MAX_LOAD_TIMES = c.MAX_LOAD_TIMES;
  ZUVLogger::Log("============ Start InitAds ... ===============");
  // Overwrites sortIndex with the position in the array. The network flags are only ever raised
  // here, so a flag that the configuration set to true stays true even without a matching unit.
  auto mark = [](std::vector<AdUnit>& units, bool& admob, bool& facebook, bool& unity) {
    for (std::size_t i = 0; i < units.size(); ++i) {
      units[i].sortIndex = static_cast<int>(i);
      if (units[i].network == ADMOB) admob = true;
      if (units[i].network == FACEBOOK) facebook = true;
      if (units[i].network == UNITY) unity = true;
    }
  };
  if (c.IAD.adUnit) {
    mark(*c.IAD.adUnit, c.hasAdmobIad, c.hasFacebookIad, c.hasUnityIad);
  } else {
    ZUVLogger::Log("没有IAD");
    // An empty list replaces the missing one because the size is read through the optional further
    // down.
    c.IAD.adUnit.emplace();
    ZUVLogger::Log("没有IAD， 初始化长度0");
  }
  if (c.RAD.adUnit) {
    mark(*c.RAD.adUnit, c.hasAdmobRad, c.hasFacebookRad, c.hasUnityRad);
  } else {
    ZUVLogger::Log("没有RAD");
    c.RAD.adUnit.emplace();
    ZUVLogger::Log("没有RAD， 初始化长度0");
  }
  // The manager's own setting replaces the parsed value. This has to come before GetAdManager,
  // which passes testMode to the adapters it creates.
  c.testMode = TestMode;
  ZUVLogger::Log("- MAX_LOAD_TIMES: " + std::to_string(c.MAX_LOAD_TIMES));
  ZUVLogger::Log("- AdmobAppId: " + c.AdmobAppId.value_or(""));
  ZUVLogger::Log("- UnityGameId: " + c.UnityGameId.value_or(""));
  ZUVLogger::Log("- IAD.startFromSeconds: " + std::to_string(c.IAD.startFromSeconds) + "s");
  ZUVLogger::Log("- IAD.interval: " + std::to_string(c.IAD.interval) + "s");
  ZUVLogger::Log("- IAD.startFromTimes: " + std::to_string(c.IAD.startFromTimes));
  ZUVLogger::Log("- IAD.max: " + std::to_string(c.IAD.max));
  ZUVLogger::Log("- IAD.Length: " + std::to_string(c.IAD.adUnit->size()));
  ZUVLogger::Log("- RAD.max: " + std::to_string(c.RAD.max));
  ZUVLogger::Log("- RAD.Length: " + std::to_string(c.RAD.adUnit->size()));
  ZUVLogger::Log("============ End InitAds ... ===============");

  if (AdUnit* unit = GetBestIAD(nullptr)) {
    // A unit whose network name is not known gets no adapter and is skipped.
    if (BaseAdManager* adapter = GetAdManager(unit->network)) {
      adapter->InitIAD(unit);
      adapter->LoadIAD();
    }
  }
  if (AdUnit* unit = GetBestRAD(nullptr)) {
    if (BaseAdManager* adapter = GetAdManager(unit->network)) {
      adapter->InitRAD(unit);
      adapter->LoadRAD();
    }
  }
  // Readiness can change when the initial delay ends although no adapter reports anything, so a
  // notice is scheduled for that moment.
  if (c.IAD.startFromSeconds > 0) StartLater("unset", c.IAD.startFromSeconds);
  OnConfigReady.Raise(this, AdEventArgs());
}

// --- units and adapters ------------------------------------------------------------------------

namespace {
// Returns the first unit, in array order, whose failures are below MAX_LOAD_TIMES; a null network
// accepts any. With a limit of 3 and counts of 3 and 1, the second unit is chosen. With a limit of
// 0 none qualifies.
AdUnit* Best(std::optional<std::vector<AdUnit>>& units, const std::string* network) {
  if (!units) return nullptr;
  for (AdUnit& unit : *units) {
    if (network != nullptr && unit.network != *network) continue;
    // A negative count is raised to 0, since the cast to unsigned would otherwise make it huge and
    // rule the unit out.
    if (static_cast<std::uint32_t>(std::max(0, unit.tryLoadTimes)) < BaseAdManager::MAX_LOAD_TIMES)
      return &unit;
  }
  return nullptr;
}
}  // namespace

AdUnit* AdManager::GetBestIAD(const std::string* network) {
  return adConfig ? Best(adConfig->IAD.adUnit, network) : nullptr;
}

AdUnit* AdManager::GetBestRAD(const std::string* network) {
  return adConfig ? Best(adConfig->RAD.adUnit, network) : nullptr;
}

// Creates the adapter for a network on first request and returns the same one afterwards. The
// unique_ptr members own the adapters, and adManagerPool holds plain pointers to them. An unknown
// name gives null.
BaseAdManager* AdManager::GetAdManager(const std::string& network) {
  BaseAdManager* created = nullptr;
  if (network == FACEBOOK) {
    if (facebookAdManager) return facebookAdManager.get();
    facebookAdManager = std::make_unique<FacebookAdManager>(FACEBOOK, sceneObject());
    created = facebookAdManager.get();
  } else if (network == ADMOB) {
    if (admobManager) return admobManager.get();
    admobManager = std::make_unique<AdmobManager>(
        ADMOB, adConfig ? adConfig->AdmobAppId.value_or("") : "", adConfig && adConfig->testMode);
    created = admobManager.get();
  } else if (network == UNITY) {
    if (unityAdManager) return unityAdManager.get();
    unityAdManager = std::make_unique<UnityAdManager>(
        UNITY, adConfig ? adConfig->UnityGameId.value_or("") : "", adConfig && adConfig->testMode);
    created = unityAdManager.get();
  } else {
    return nullptr;
  }
  // The host and the handlers are in place before the adapter is returned, so the events of its
  // first load already reach this manager.
  created->host = this;
  Subscribe(created);
  adManagerPool.push_back(created);
  return created;
}

// Considers only adapters whose current unit is loaded and returns the one with the highest
// sortIndex: with units 0 and 2 loaded, the adapter of unit 2. Null means that nothing is loaded.
BaseAdManager* AdManager::GetBestADManager(bool isIAD) {
  BaseAdManager* choice = nullptr;
  AdUnit* chosen = nullptr;
  for (BaseAdManager* adapter : adManagerPool) {
    AdUnit* unit = isIAD ? adapter->IadUnit() : adapter->RadUnit();
    if (unit == nullptr) {
      ZUVLogger::Log("newAdUnit == null  -  " + adapter->Network());
      continue;
    }
    if (!unit->isLoaded) continue;
    if (chosen == nullptr) {
      choice = adapter;
      chosen = unit;
      continue;
    }
    ZUVLogger::Log("newAdUnit.sortIndex > oldAdUnit.sortIndex, " + std::to_string(unit->sortIndex) +
                   ", " + std::to_string(chosen->sortIndex));
    if (unit->sortIndex > chosen->sortIndex) {
      choice = adapter;
      chosen = unit;
    }
  }
  return choice;
}

// --- show rules --------------------------------------------------------------------------------

bool AdManager::CanShowIAD() {
  if (!adConfig) {
    ZUVLogger::Log("Error, Config is not ready.");
    return false;
  }
  const _IAD& iad = adConfig->IAD;
  // This is more than a query: a refused call uses up one chance, and the calls made by Args for
  // an event count as well. With startFromTimes 2, the first two calls are refused and the third
  // goes on to the next rule.
  if (static_cast<std::int64_t>(iadShowTimes) < iad.startFromTimes) {
    ++iadShowTimes;
    ZUVLogger::Log("CanShowIAD: False, iadShowTimes:" + std::to_string(iadShowTimes) +
                   " < IAD.startFromTimes:" + std::to_string(iad.startFromTimes));
    return false;
  }
  // iadShowCount goes up when an ad closes. With max 2, the counts 0, 1 and 2 pass and 3 is
  // refused.
  if (iad.max != -1 && static_cast<std::int64_t>(iadShowCount) > iad.max) {
    ZUVLogger::Log("CanShowIAD: False, iadShowCount:" + std::to_string(iadShowCount) +
                   " > IAD.max: " + std::to_string(iad.max));
    return false;
  }
  std::int64_t running = Now() - startRunningTime;
  if (running < iad.startFromSeconds) {
    std::int64_t s = ((running % 60) + 60) % 60;
    ZUVLogger::Log("CanShowIAD: False, Running.Seconds:" + std::to_string(s) +
                   " < IAD.startFromSeconds:" + std::to_string(iad.startFromSeconds) + ", wait " +
                   std::to_string(iad.startFromSeconds - s) + "s.");
    return false;
  }
  // Empty until the first show, so the interval applies from the second one on. With an interval
  // of 30 and a show at second 100, second 129 is refused and second 130 passes.
  if (lastShowIADTime) {
    std::int64_t since = Now() - *lastShowIADTime;
    if (since < iad.interval) {
      std::int64_t s = ((since % 60) + 60) % 60;
      ZUVLogger::Log("CanShowIAD: False, LastShowIAD.Seconds:" + std::to_string(s) +
                     " < IAD.interval:" + std::to_string(iad.interval) + ", wait " +
                     std::to_string(iad.interval - s) + "s.");
      return false;
    }
  }
  BaseAdManager* adapter = GetBestADManager(true);
  if (adapter == nullptr) {
    ZUVLogger::Log("CanShowIAD: False, Not Found AdManager.");
    return false;
  }
  return adapter->GetIADValid();
}

// Rewarded ads have only the limit on closes and the need for a loaded, valid ad; no delay or
// interval applies.
bool AdManager::CanShowRAD() {
  if (!adConfig) {
    ZUVLogger::Log("Error, Config is not ready.");
    return false;
  }
  if (adConfig->RAD.max != -1 && static_cast<std::int64_t>(radShowCount) > adConfig->RAD.max) {
    ZUVLogger::Log("CanShowRAD: False, radShowCount:" + std::to_string(radShowCount) +
                   " > RAD.max: " + std::to_string(adConfig->RAD.max));
    return false;
  }
  BaseAdManager* adapter = GetBestADManager(false);
  return adapter != nullptr && adapter->GetRADValid();
}

bool AdManager::ShowIAD() {
  if (!CanShowIAD()) return false;
  // CanShowIAD has just found an adapter by the same search, so the result is used without a null
  // check.
  BaseAdManager* adapter = GetBestADManager(true);
  // The time is taken before the adapter is called, so events raised during the show already see
  // the interval running. It also stands if the adapter reports that it did not show.
  lastShowIADTime = Now();
  ++iadShowTimes;
  _isIADPlaying = adapter->ShowIAD("UNSET");
  return _isIADPlaying;
}

bool AdManager::ShowRAD() {
  if (!CanShowRAD()) return false;
  // Not null here, because CanShowRAD returns true only when this search finds an adapter.
  BaseAdManager* adapter = GetBestADManager(false);
  ZUVLogger::Log("ShowRAD: " + adapter->Network());
  _isRADPlaying = adapter->ShowRAD("UNSET");
  return _isRADPlaying;
}

// --- notifications -----------------------------------------------------------------------------

AdEventArgs AdManager::Args(const std::string& network) {
  // Both rules are evaluated anew for each event, so the handlers get the answers of this moment.
  // CanShowIAD may count a chance while doing so.
  bool iad = CanShowIAD();
  bool rad = CanShowRAD();
  return AdEventArgs(network, iad, rad);
}

void AdManager::CallAdStateChange(const std::string& network) {
  OnADStateChange.Raise(this, Args(network));
  // The log line names the first units still allowed to load, which need not be the ones the
  // adapters hold now.
  AdUnit* iad = GetBestIAD(nullptr);
  AdUnit* rad = GetBestRAD(nullptr);
  ZUVLogger::Log((iad ? iad->network : "") + " IADLoaded: " + (iad ? B(iad->isLoaded) : "") +
                 " / " + (rad ? rad->network : "") + " RADLoaded: " + (rad ? B(rad->isLoaded) : ""));
}

void AdManager::StartLater(const std::string& network, int seconds) {
  // The first coroutine object was passed to StartRoutine, so a fresh one is created for the
  // fallback.
  if (StartRoutine(CallAdStateChangeLater(network, seconds))) return;
  // Not on a scene object (tests): the shared scheduler runs it.
  engine::RoutineScheduler::Shared().Start(CallAdStateChangeLater(network, seconds), this);
}

// The network name is a copy, since the wait outlasts the caller's string. Readiness is worked out
// after the wait, not when the notice was scheduled.
engine::Routine AdManager::CallAdStateChangeLater(std::string network, int seconds) {
  ZUVLogger::Log("CallAdStateChangeLater, network:" + network +
                 ", seconds:" + std::to_string(seconds));
  co_await engine::WaitForRealSeconds{static_cast<float>(seconds)};
  CallAdStateChange(network);
}

// Asks for the best unit again after a failed load. The failure is not counted here, so the same
// unit can come back until its tryLoadTimes reaches MAX_LOAD_TIMES, and the next adapter may be
// the one that just failed.
void AdManager::FailOver(BaseAdManager* adapter, bool isIAD) {
  const char* kind = isIAD ? "IAD" : "RAD";
  AdUnit* unit = isIAD ? GetBestIAD(nullptr) : GetBestRAD(nullptr);
  if (unit == nullptr) {
    ZUVLogger::Log("[" + adapter->Network() + "] " + kind + " LoadedFaild, None AdUnit to load ...");
  } else if (BaseAdManager* next = GetAdManager(unit->network); next == nullptr) {
    ZUVLogger::Log("[" + adapter->Network() + "] " + kind +
                   " LoadedFaild, None AdManager to load ...");
  } else if (isIAD) {
    ZUVLogger::Log("[" + adapter->Network() + "] IAD LoadedFaild, try load next [" +
                   next->Network() + "] ...");
    next->InitIAD(unit);
    next->LoadIAD();
  } else {
    next->InitRAD(unit);
    next->LoadRAD();
    ZUVLogger::Log("[" + adapter->Network() + "] RAD LoadedFaild, try load next [" +
                   next->Network() + "] ...");
  }
  // Sent in all cases, also when no unit is left, so that listeners learn that readiness may have
  // changed.
  CallAdStateChange("unset");
}

// Called once for each adapter, when GetAdManager creates it; a second call would count each close
// twice. The handlers capture this manager, which owns the adapters and destroys them first.
void AdManager::Subscribe(BaseAdManager* a) {
  a->OnIADStartLoadHandler.Subscribe([this](BaseAdManager* s) {
    AdUnit* unit = s->IadUnit();
    OnIADStartLoad.Raise(this, Args(unit ? unit->network : s->Network()));
    CallAdStateChange("unset");
  });
  a->OnIADLoadedHandler.Subscribe([this](BaseAdManager* s) {
    OnIADLoaded.Raise(this, Args(s->Network()));
    if (adConfig && adConfig->IAD.interval > 0) {
      std::int64_t since = lastShowIADTime ? Now() - *lastShowIADTime : INT32_MAX;
      std::int64_t left = adConfig->IAD.interval - since;
      if (left > 0) {
        ZUVLogger::Log("IAD Loaded, wait " + std::to_string(left) + "s showable.");
        StartLater(s->Network(), static_cast<int>(left));
      }
    }
    ZUVLogger::Log("[" + s->Network() + "] IADLoaded id: " +
                   (s->IadUnit() ? s->IadUnit()->adUnitId : ""));
    CallAdStateChange(s->Network());
  });
  a->OnIADClosedHandler.Subscribe([this](BaseAdManager* s) {
    // The adapter is the sender here, while the start and loaded events name the manager. The
    // events go out before the count rises, so their readiness answers do not yet include this
    // close.
    OnIADClosed.Raise(s, Args(s->Network()));
    CallAdStateChange("unset");
    _isIADPlaying = false;
    ++iadShowCount;
  });
  a->OnIADLoadFaildHandler.Subscribe([this](BaseAdManager* s) { FailOver(s, true); });
  a->OnIADLeftAppHandler.Subscribe([](BaseAdManager*) {});
  a->OnRADStartLoadHandler.Subscribe([this](BaseAdManager* s) {
    OnRADStartLoad.Raise(this, Args(s->Network()));
    CallAdStateChange("unset");
  });
  a->OnRADLoadedHandler.Subscribe([this](BaseAdManager* s) {
    OnRADLoaded.Raise(this, Args(s->Network()));
    ZUVLogger::Log("[" + s->Network() + "] RADLoaded id: " +
                   (s->RadUnit() ? s->RadUnit()->adUnitId : ""));
    CallAdStateChange(s->Network());
  });
  a->OnRADClosedHandler.Subscribe([this](BaseAdManager* s) {
    OnRADClosed.Raise(s, Args(s->Network()));
    CallAdStateChange(s->Network());
    _isRADPlaying = false;
    // Counted on each close, whether or not a reward was given, since the reward handlers below
    // only pass their event on.
    ++radShowCount;
  });
  a->OnRADRewardedWithClosedHandler.Subscribe([this](BaseAdManager* s) {
    ZUVLogger::Log("[" + s->Network() + "] RAD RADRewardedWithClosed");
    OnRADRewardedWithClosed.Raise(s, Args(s->Network()));
  });
  a->OnRADUnrewardedWithClosedHandler.Subscribe([this](BaseAdManager* s) {
    ZUVLogger::Log("[" + s->Network() + "] RAD RADUnrewardedWithClosed");
    OnRADUnrewardedWithClosed.Raise(s, Args(s->Network()));
  });
  a->OnRADLoadedFaildHandler.Subscribe([this](BaseAdManager* s) { FailOver(s, false); });
  a->OnRADLeftAppHandler.Subscribe([](BaseAdManager*) {});
  a->OnAdStateChangeHandler.Subscribe([this](BaseAdManager*) { CallAdStateChange("unset"); });
}

// --- per frame ---------------------------------------------------------------------------------

void AdManager::Update() {
  // Null until Start has run. Answers are delivered from here, which is what lets RequestConfig
  // see its request as done.
  if (http_) http_->DeliverCompleted();
  if (facebookAdManager) facebookAdManager->Tick();
  if (admobManager) admobManager->Tick();
  if (unityAdManager) unityAdManager->Tick();
}

void AdManager::OnApplicationPause(bool paused) {
  // The show rules depend on the clock, so their answers may differ after a pause without any
  // adapter event.
  CallAdStateChange("unset");
  ZUVLogEventManager::OnPauseChanged(paused);
}

}  // namespace ZUVUtility
