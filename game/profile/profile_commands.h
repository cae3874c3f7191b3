#pragma once

#include <string>

class GameConfig;
namespace engine {
class Preferences;
}

// Launcher commands on the saved profile. Both load the profile exactly as start-up does:
// `config` must hold the loaded data tables, and UserData's task and achievement pools must be
// filled (the table loader does both). The record key is taken from config.NameID.

// --dump-profile: the record text as Save() would write it. The store's file is not written.
std::string DumpProfile(const GameConfig& config, engine::Preferences& store);

// --save-profile: load, then save once. False when the store could not be written.
bool SaveProfile(const GameConfig& config, engine::Preferences& store);
