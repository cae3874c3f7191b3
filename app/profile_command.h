#pragma once

#include <string>

namespace engine {
class Preferences;
class Resources;
}  // namespace engine

// --dump-profile: loads the profile exactly as start-up does and prints the record as a save
// would write it; the store is not written. --save-profile: loads and saves once.
// Both return the process exit code.
int RunDumpProfile(engine::Resources& resources, engine::Preferences& store, bool debug);
int RunSaveProfile(engine::Resources& resources, engine::Preferences& store, bool debug);
