#include "ad_settings.h"

#include <fstream>
#include <sstream>

#include "engine/core/json_reader.h"
#include "game/ads/ad_manager.h"

bool ResolveAdSettings(const std::filesystem::path& dataDir,
                       const std::optional<std::string>& adServerOption,
                       const std::optional<double>& adFillOption, AdSettings& out,
                       std::vector<std::string>& warnings, std::string& error) {
  AdSettings s;
  std::filesystem::path file = dataDir / "settings.json";
  std::ifstream in(file);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    engine::JsonReadError readError;
    std::string source = file.string();
    auto json = engine::ReadJson(text.str(), source, &readError, 16);
    if (!json) {
      warnings.push_back(readError.message + "; the file is ignored");
    } else if (!json->is_object()) {
      warnings.push_back(source + ": not a JSON object; the file is ignored");
    } else {
      if (json->contains("adServer")) {
        const auto& v = (*json)["adServer"];
        std::string reason;
        if (!v.is_string()) {
          warnings.push_back(source + ": \"adServer\" must be a text; ignored");
        } else if (!v.get<std::string>().empty() &&
                   !ZUVUtility::AdManager::IsAcceptableServerUrl(v.get<std::string>(), &reason)) {
          warnings.push_back(source + ": \"adServer\" " + reason + "; ignored");
        } else {
          s.adServer = v.get<std::string>();
        }
      }
      if (json->contains("adSim")) {
        std::string simError;
        if (!engine::adsim::AdSimSettings::FromJson((*json)["adSim"], s.sim, simError)) {
          warnings.push_back(source + ": " + simError + "; \"adSim\" is ignored");
        }
      }
    }
  }
  if (adServerOption) {
    std::string reason;
    if (!ZUVUtility::AdManager::IsAcceptableServerUrl(*adServerOption, &reason)) {
      error = "--ad-server '" + *adServerOption + "' " + reason;
      return false;
    }
    s.adServer = *adServerOption;
  }
  if (adFillOption) s.sim.SetFill(*adFillOption);
  out = s;
  return true;
}
