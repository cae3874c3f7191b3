#pragma once

#include <filesystem>

#include "dsp.h"

namespace synth {

// Writes `buffer` as a mono 16-bit PCM WAV file at kSampleRate. False when the file cannot be
// written.
bool WriteWav(const std::filesystem::path& file, const Buffer& buffer);

}  // namespace synth
