// Reading the ad configuration, its cache date and the server address rules.
#include "game/ads/ad_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "game/ads/ad_manager.h"

namespace {

using ZUVUtility::AdManager;
using ZUVUtility::ParseAdConfig;

TEST(AdConfigTest, ReadsEveryKnownKeyAndKeepsDefaultsForMissingOnes) {
  auto c = ParseAdConfig(R"({"MAX_LOAD_TIMES":5,"BigQueryLog":1,"UnityGameId":"g","AdmobAppId":"a",
      "hasUnityIad":true,"testMode":true,"name":"n","unknown":{"deep":[1]},"FBAppId":null,
      "IAD":{"interval":60,"startFromSeconds":30,"startFromTimes":2,"max":0,
             "adUnit":[{"network":"Unity","adUnitId":"u","tryLoadTimes":0,"sortIndex":9}]},
      "RAD":{"adUnit":[]}})",
                         "test");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->MAX_LOAD_TIMES, 5u);
  EXPECT_EQ(c->BigQueryLog, 1);
  EXPECT_EQ(c->UnityGameId, "g");
  EXPECT_EQ(c->AdmobAppId, "a");
  EXPECT_FALSE(c->FBAppId.has_value()) << "null counts as missing";
  EXPECT_TRUE(c->hasUnityIad);
  EXPECT_FALSE(c->hasAdmobIad);
  EXPECT_EQ(c->IAD.interval, 60);
  EXPECT_EQ(c->IAD.startFromSeconds, 30);
  EXPECT_EQ(c->IAD.startFromTimes, 2);
  EXPECT_EQ(c->IAD.max, 0);
  ASSERT_TRUE(c->IAD.adUnit.has_value());
  EXPECT_EQ(c->IAD.adUnit->at(0).adUnitId, "u");
  EXPECT_EQ(c->RAD.max, -1) << "rewarded videos are unlimited unless told";
  ASSERT_TRUE(c->RAD.adUnit.has_value());
  EXPECT_TRUE(c->RAD.adUnit->empty());

  // An empty object is valid: each missing key falls back to its default. The unit list is the
  // exception, as it stays absent instead of becoming empty like the RAD list above.
  auto empty = ParseAdConfig("{}", "test");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->MAX_LOAD_TIMES, 3u);
  EXPECT_EQ(empty->IAD.max, 0);
  EXPECT_FALSE(empty->IAD.adUnit.has_value());
}

TEST(AdConfigTest, RefusesWhatIsNotAConfigurationAndNamesTheKey) {
  struct Case {
    std::string text;
    // A piece of text the error must contain: the path of the offending key where there is one,
    // otherwise the source name "test" or a word of the reason.
    const char* mentions;
  };
  // Numbers are checked for type, sign and range: 4294967296 is 2^32, one more than 32 bits hold,
  // and 1e999 is beyond a double. Array elements are named by index from 0, so the bare 3 after
  // one good unit is RAD.adUnit[1]. The last text is 11 bytes over the limit, since the JSON
  // around the x's adds 9 bytes before and 2 after.
  const Case cases[] = {
      {"", "test"},
      {"[]", "not a JSON object"},
      {"null", "not a JSON object"},
      {"12", "not a JSON object"},
      {R"({"MAX_LOAD_TIMES":-1})", "MAX_LOAD_TIMES"},
      {R"({"MAX_LOAD_TIMES":3.5})", "MAX_LOAD_TIMES"},
      {R"({"MAX_LOAD_TIMES":"3"})", "MAX_LOAD_TIMES"},
      {R"({"BigQueryLog":true})", "BigQueryLog"},
      {R"({"testMode":1})", "testMode"},
      {R"({"UnityGameId":123})", "UnityGameId"},
      {R"({"IAD":[]})", "IAD"},
      {R"({"IAD":{"interval":"60"}})", "IAD.interval"},
      {R"({"IAD":{"max":4294967296}})", "IAD.max"},
      {R"({"IAD":{"adUnit":{}}})", "IAD.adUnit"},
      {R"({"RAD":{"adUnit":[{"network":"Unity"},3]}})", "RAD.adUnit[1]"},
      {R"({"RAD":{"adUnit":[{"isLoaded":"no"}]}})", "RAD.adUnit[0].isLoaded"},
      {R"({"name":1e999})", "test"},
      {std::string(40, '[') + std::string(40, ']'), "deeper"},
      {"{\"name\":\"" + std::string(ZUVUtility::kMaxAdConfigBytes, 'x') + "\"}", "bytes"},
  };
  for (const Case& c : cases) {
    // Cut to 60 characters because the oversized case would flood the failure output.
    SCOPED_TRACE(c.text.substr(0, 60));
    std::string error;
    EXPECT_FALSE(ParseAdConfig(c.text, "test", &error).has_value());
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

// Damaged copies of the shipped configuration: every one is either read or refused with a
// message, never a crash or an exception.
TEST(AdConfigTest, DamagedCopiesOfTheShippedConfigurationAreReadOrRefusedCleanly) {
  std::ifstream in(std::string(TANKARENA_TEST_ASSETS) + "/ZUVConfig/android_1001.json");
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string shipped = buffer.str();
  // The undamaged text must parse first, so that a refusal below is due to the edits and not to a
  // file that was missing or already bad.
  ASSERT_TRUE(ParseAdConfig(shipped, "shipped").has_value());

  // The fixed seed makes each run damage the copies in the same way, so a failing round can be
  // repeated.
  std::mt19937 random(20261223);
  // Mostly JSON punctuation, digits and the letters of true, false and null, so that edits often
  // land near valid syntax; the last two bytes are not valid UTF-8 on their own.
  std::string bytes = "{}[]\",:0123456789.-eEtrufalsn \\\xff\xc3";
  // Added separately because a zero byte inside the literal would end the string there.
  bytes.push_back('\0');
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = shipped;
    int edits = 1 + static_cast<int>(random() % 4);
    // One to four edits per copy. The loop stops once the text is empty, because the modulo by its
    // size would then divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = bytes[random() % bytes.size()];
          break;
        case 1:
          // Removes one to eight bytes; erase stops at the end of the text when fewer remain.
          text.erase(at, 1 + random() % 8);
          break;
        default:
          text.insert(at, 1, bytes[random() % bytes.size()]);
      }
    }
    std::string error;
    bool read = false;
    EXPECT_NO_THROW(read = ParseAdConfig(text, "mutated", &error).has_value());
    if (!read) {
      ++refused;
      EXPECT_FALSE(error.empty());
    }
  }
  EXPECT_GT(refused, 100) << "the damage should break most copies";
}

TEST(AdConfigTest, CacheDatesReadBackAsWritten) {
  EXPECT_EQ(AdManager::LongDateText(2026, 12, 23), "Wednesday, December 23, 2026");
  EXPECT_EQ(AdManager::LongDateText(2024, 2, 29), "Thursday, February 29, 2024");
  struct Case {
    const char* text;
    bool ok;
    int y, m, d;
  };
  // The weekday may be left out and the ISO form is read too. Days are checked against the month,
  // so February 30 is refused although its shape is right.
  const Case cases[] = {
      {"Wednesday, December 23, 2026", true, 2026, 12, 23},
      {"December 23, 2026", true, 2026, 12, 23},
      {"2026-12-23", true, 2026, 12, 23},
      {"Friday, February 30, 2026", false, 0, 0, 0},
      {"Smarch 3, 2026", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"2026-13-01", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int y = 0, m = 0, d = 0;
    EXPECT_EQ(AdManager::ParseDateText(c.text, y, m, d), c.ok);
    // The parts are compared only after a successful parse; nothing is required of them after a
    // failure.
    if (c.ok) {
      EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{c.y, c.m, c.d}));
    }
  }
}

TEST(AdConfigTest, TheServerMustBeHttpsUnlessItIsThisMachine) {
  struct Case {
    const char* url;
    bool ok;
  };
  // Plain http passes only for a loopback host, which covers all of 127.x.x.x, localhost and
  // [::1]. The host is judged as a whole: 127.0.0.1.example.com merely begins like an address, 256
  // does not fit an octet, and a user part before the host is refused as well.
  const Case cases[] = {
      {"https://ads.example.com", true},
      {"HTTPS://ads.example.com:8443/base", true},
      {"http://127.0.0.1:8080", true},
      {"http://127.10.0.3", true},
      {"http://localhost:5000/x", true},
      {"http://[::1]:9000", true},
      {"http://ads.example.com", false},
      {"http://127.0.0.1.example.com", false},
      {"http://127.0.0.256", false},
      {"http://10.0.0.1", false},
      {"http://user@127.0.0.1", false},
      {"ftp://127.0.0.1", false},
      {"ads.example.com", false},
      {"https://", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string reason;
    EXPECT_EQ(AdManager::IsAcceptableServerUrl(c.url, &reason), c.ok);
    // The reason is filled exactly when the address is refused.
    EXPECT_EQ(reason.empty(), c.ok);
  }
}

}  // namespace
