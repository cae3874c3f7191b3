#pragma once

#include <cstddef>
#include <cstdint>

// One entry per loader of outside input. Each takes arbitrary bytes, runs the loader as the game
// does, and returns 0. Broken content may be refused with engine::Error (caught inside); anything
// else escaping, a crash, a hang or a sanitizer report is a finding.
//
// The same entries serve libFuzzer (fuzz/libfuzzer_main.cpp, built with clang by tools/fuzz.sh)
// and the corpus replay test that CTest runs on every build (tests/fuzz).
int FuzzPreferences(const std::uint8_t* data, std::size_t size);
int FuzzProfile(const std::uint8_t* data, std::size_t size);
int FuzzTables(const std::uint8_t* data, std::size_t size);
int FuzzTemplate(const std::uint8_t* data, std::size_t size);
int FuzzSkeleton(const std::uint8_t* data, std::size_t size);
int FuzzUiPackage(const std::uint8_t* data, std::size_t size);
int FuzzAdConfig(const std::uint8_t* data, std::size_t size);
int FuzzAdAnswer(const std::uint8_t* data, std::size_t size);
int FuzzSettings(const std::uint8_t* data, std::size_t size);

// Where the shipped assets are (the build's asset folder unless TANKARENA_ASSETS is set).
const char* FuzzAssetRoot();
