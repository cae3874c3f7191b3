#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/adsim/ad_sim.h"

// Where the ads come from in this run: the ad-configuration server and the simulated networks.
struct AdSettings {
  std::string adServer;  // base address of the configuration server; empty: none
  engine::adsim::AdSimSettings sim;
};

// Reads settings.json in `dataDir` (a JSON object; a missing file is fine):
//   "adServer": "https://ads.example.com"   base address of the configuration server
//   "adSim":    {...}                       the simulated networks (engine/adsim/ad_sim.h)
// A damaged file or a bad key gives a warning in `warnings` and is ignored. Then the command
// line's --ad-server and --ad-fill replace what the file said. False with `error` when a
// command-line value is refused.
bool ResolveAdSettings(const std::filesystem::path& dataDir,
                       const std::optional<std::string>& adServerOption,
                       const std::optional<double>& adFillOption, AdSettings& out,
                       std::vector<std::string>& warnings, std::string& error);

// Reads the text of a settings file into `out`: what the file says replaces the defaults, a key
// that cannot be taken keeps the value `out` had and adds a warning naming `source` and the key,
// and text that is not a JSON object is ignored with one warning. Never throws.
void ReadAdSettingsText(std::string_view text, const std::string& source, AdSettings& out,
                        std::vector<std::string>& warnings);
