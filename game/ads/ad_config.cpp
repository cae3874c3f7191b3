/*
 * Turns configuration text into an AdConfig, or into one error message that names the source and
 * the offending key. ParseAdConfig checks the length, parses the JSON, then reads the top-level
 * fields, the IAD section and the RAD section in that order through one Reader. The Reader
 * collects the error while values go straight into a local AdConfig. The first failure ends the
 * reading, and that partly filled object is dropped, so a caller gets a complete configuration or
 * none.
 */
#include "game/ads/ad_config.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"

namespace ZUVUtility {
namespace {

using Json = nlohmann::json;

// The field methods return true when the key is absent, leaving the caller's default in place, and
// false when the value was refused through Fail. This lets calls be chained with && so that
// reading stops at the first bad key.
struct Reader {
  std::string where;  // "source: " prefix
  std::string error;

  bool Fail(const std::string& key, const char* want) {
    // An error already recorded is not overwritten, so the earliest one is reported.
    if (error.empty()) error = where + "\"" + key + "\" must be " + want;
    return false;
  }

  // Present and not null.
  static const Json* Find(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
  }

  bool Int(const Json& o, const char* key, const std::string& path, int& out) {
    const Json* v = Find(o, key);
    if (v == nullptr) return true;
    if (v->is_number_integer()) {
      // A large unsigned value would turn negative in the cast: 18446744073709551615 would become
      // -1 and pass the range check. Capping it at 2^40 first keeps it positive and above the int
      // maximum, so it is refused.
      auto n = v->is_number_unsigned() ? static_cast<long long>(std::min<std::uint64_t>(
                                             v->get<std::uint64_t>(), 1ull << 40))
                                       : v->get<long long>();
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return Fail(path + key, "a whole number in the 32-bit range");
      out = static_cast<int>(n);
      return true;
    }
    return Fail(path + key, "a whole number");
  }

  bool UInt(const Json& o, const char* key, std::uint32_t& out) {
    const Json* v = Find(o, key);
    if (v == nullptr) return true;
    if (v->is_number_unsigned() && v->get<std::uint64_t>() <= 0xFFFFFFFFull) {
      out = static_cast<std::uint32_t>(v->get<std::uint64_t>());
      return true;
    }
    // The JSON library can also hold a non-negative integer in its signed form, which the test
    // above does not match. A negative number or a fraction such as 3.0 falls through to the
    // error.
    if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= 0xFFFFFFFFll) {
      out = static_cast<std::uint32_t>(v->get<long long>());
      return true;
    }
    return Fail(key, "a whole number from 0 to 4294967295");
  }

  bool Bool(const Json& o, const char* key, const std::string& path, bool& out) {
    const Json* v = Find(o, key);
    if (v == nullptr) return true;
    if (!v->is_boolean()) return Fail(path + key, "true or false");
    out = v->get<bool>();
    return true;
  }

  bool Text(const Json& o, const char* key, const std::string& path, std::string& out) {
    const Json* v = Find(o, key);
    if (v == nullptr) return true;
    if (!v->is_string()) return Fail(path + key, "a text");
    out = v->get<std::string>();
    return true;
  }

  bool OptText(const Json& o, const char* key, std::optional<std::string>& out) {
    const Json* v = Find(o, key);
    if (v == nullptr) return true;
    if (!v->is_string()) return Fail(key, "a text");
    out = v->get<std::string>();
    return true;
  }

  // A missing adUnit leaves out empty, while an empty array gives an engaged optional with no
  // units. The list is built aside and moved into out only after its last entry has been read.
  bool Units(const Json& o, const std::string& path, std::optional<std::vector<AdUnit>>& out) {
    const Json* v = Find(o, "adUnit");
    if (v == nullptr) return true;
    if (!v->is_array()) return Fail(path + "adUnit", "an array of ad units");
    std::vector<AdUnit> units;
    for (std::size_t i = 0; i < v->size(); ++i) {
      const Json& u = (*v)[i];
      // Forms the prefix for error keys, for example "IAD.adUnit[2].", which becomes
      // "IAD.adUnit[2].sortIndex" for a field. The final dot is cut off when the entry itself is
      // at fault.
      std::string at = path + "adUnit[" + std::to_string(i) + "].";
      if (!u.is_object()) return Fail(at.substr(0, at.size() - 1), "an object");
      AdUnit unit;
      if (!Text(u, "network", at, unit.network) || !Text(u, "adUnitId", at, unit.adUnitId) ||
          !Int(u, "tryLoadTimes", at, unit.tryLoadTimes) ||
          !Int(u, "sortIndex", at, unit.sortIndex) || !Bool(u, "isLoaded", at, unit.isLoaded)) {
        return false;
      }
      units.push_back(std::move(unit));
    }
    out = std::move(units);
    return true;
  }
};

}  // namespace

std::optional<AdConfig> ParseAdConfig(std::string_view text, std::string_view source,
                                      std::string* error) {
  auto fail = [&](std::string message) -> std::optional<AdConfig> {
    if (error != nullptr) *error = std::move(message);
    return std::nullopt;
  };
  std::string where = std::string(source) + ": ";
  // The length is checked before parsing, so an oversized text costs no parse.
  if (text.size() > kMaxAdConfigBytes) {
    return fail(where + "longer than " + std::to_string(kMaxAdConfigBytes) + " bytes");
  }
  engine::JsonReadError readError;
  auto json = engine::ReadJson(text, source, &readError, 32);
  if (!json) return fail(readError.message);
  if (!json->is_object()) return fail(where + "not a JSON object");

  Reader r{where, {}};
  AdConfig c;
  const Json& j = *json;
  bool ok = r.UInt(j, "MAX_LOAD_TIMES", c.MAX_LOAD_TIMES) &&
            r.Int(j, "IAD_SHOW_TIMES", "", c.IAD_SHOW_TIMES) &&
            r.Int(j, "RAD_SHOW_TIMES", "", c.RAD_SHOW_TIMES) &&
            r.Bool(j, "hasAdmobIad", "", c.hasAdmobIad) &&
            r.Bool(j, "hasAdmobRad", "", c.hasAdmobRad) &&
            r.Bool(j, "hasUnityIad", "", c.hasUnityIad) &&
            r.Bool(j, "hasUnityRad", "", c.hasUnityRad) &&
            r.Bool(j, "hasFacebookIad", "", c.hasFacebookIad) &&
            r.Bool(j, "hasFacebookRad", "", c.hasFacebookRad) &&
            r.Bool(j, "testMode", "", c.testMode) && r.OptText(j, "UnityGameId", c.UnityGameId) &&
            r.OptText(j, "AdmobAppId", c.AdmobAppId) && r.OptText(j, "FBAppId", c.FBAppId) &&
            r.Text(j, "name", "", c.name) && r.Int(j, "BigQueryLog", "", c.BigQueryLog);
  if (ok) {
    if (const Json* iad = Reader::Find(j, "IAD")) {
      if (!iad->is_object()) {
        ok = r.Fail("IAD", "an object");
      } else {
        ok = r.Int(*iad, "interval", "IAD.", c.IAD.interval) &&
             r.Int(*iad, "startFromSeconds", "IAD.", c.IAD.startFromSeconds) &&
             r.Int(*iad, "startFromTimes", "IAD.", c.IAD.startFromTimes) &&
             r.Int(*iad, "max", "IAD.", c.IAD.max) && r.Units(*iad, "IAD.", c.IAD.adUnit);
      }
    }
  }
  // RAD is read only if everything before it passed, and a missing or null section keeps its
  // defaults.
  if (ok) {
    if (const Json* rad = Reader::Find(j, "RAD")) {
      if (!rad->is_object()) {
        ok = r.Fail("RAD", "an object");
      } else {
        ok = r.Int(*rad, "max", "RAD.", c.RAD.max) && r.Units(*rad, "RAD.", c.RAD.adUnit);
      }
    }
  }
  if (!ok) return fail(r.error);
  return c;
}

}  // namespace ZUVUtility
