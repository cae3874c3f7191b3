/*
 * Builds the ad settings of a run in layers: the defaults, then the settings file, then the
 * command line, so that the later layer wins. Trouble in the file only adds warnings, while a
 * refused server address on the command line ends the work with an error.
 */
#include "ad_settings.h"

#include <fstream>
#include <sstream>

#include "engine/core/json_reader.h"
#include "game/ads/ad_manager.h"

void ReadAdSettingsText(std::string_view text, const std::string& source, AdSettings& out,
                        std::vector<std::string>& warnings) {
  engine::JsonReadError readError;
  auto json = engine::ReadJson(text, source, &readError, 16);
  if (!json) {
    warnings.push_back(readError.message + "; the file is ignored");
    return;
  }
  if (!json->is_object()) {
    warnings.push_back(source + ": not a JSON object; the file is ignored");
    return;
  }
  if (json->contains("adServer")) {
    const auto& v = (*json)["adServer"];
    std::string reason;
    if (!v.is_string()) {
      // An empty address skips the address check and is stored as it is, since empty stands for no
      // server.
      warnings.push_back(source + ": \"adServer\" must be a text; ignored");
    } else if (!v.get<std::string>().empty() &&
               !ZUVUtility::AdManager::IsAcceptableServerUrl(v.get<std::string>(), &reason)) {
      warnings.push_back(source + ": \"adServer\" " + reason + "; ignored");
    } else {
      out.adServer = v.get<std::string>();
    }
  }
  if (json->contains("adSim")) {
    std::string simError;
    if (!engine::adsim::AdSimSettings::FromJson((*json)["adSim"], out.sim, simError)) {
      warnings.push_back(source + ": " + simError + "; \"adSim\" is ignored");
    }
  }
}

bool ResolveAdSettings(const std::filesystem::path& dataDir,
                       const std::optional<std::string>& adServerOption,
                       const std::optional<double>& adFillOption, AdSettings& out,
                       std::vector<std::string>& warnings, std::string& error) {
  // Everything is gathered in a local copy, so `out` keeps its old content when the command line
  // is refused. Warnings from the file have been added by then.
  AdSettings s;
  std::filesystem::path file = dataDir / "settings.json";
  std::ifstream in(file);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    ReadAdSettingsText(text.str(), file.string(), s, warnings);
  }
  if (adServerOption) {
    std::string reason;
    if (!ZUVUtility::AdManager::IsAcceptableServerUrl(*adServerOption, &reason)) {
      error = "--ad-server '" + *adServerOption + "' " + reason;
      return false;
    }
    s.adServer = *adServerOption;
  }
  // Comes after the file is read, so it changes the simulation settings found there instead of
  // being replaced by them.
  if (adFillOption) s.sim.SetFill(*adFillOption);
  out = s;
  return true;
}
