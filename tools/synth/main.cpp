// tankarena_synth: writes the game's sound clips as WAV files.
//
//   tankarena_synth [OUTPUT_FOLDER]     one NAME.wav per clip (default: the current folder)
//   tankarena_synth --list              the clip names and what they are
//
// regenerate.sh beside this file turns the WAVs into the OGG files under assets/Sounds.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "clips.h"
#include "wav_writer.h"

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--list") {
    for (const auto& clip : synth::AllClips()) {
      std::printf("%-14s %s\n", clip.name.c_str(), clip.description.c_str());
    }
    return 0;
  }
  if (first == "--help" || first == "-h" || argc > 2) {
    std::fprintf(stderr, "usage: %s [OUTPUT_FOLDER | --list]\n", argv[0]);
    return first == "--help" || first == "-h" ? 0 : 2;
  }

  const std::filesystem::path folder = first.empty() ? "." : first;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const auto& clip : synth::AllClips()) {
    const synth::Buffer buffer = clip.render();
    const auto file = folder / (clip.name + ".wav");
    if (!synth::WriteWav(file, buffer)) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%-14s %6.2f s  %s\n", clip.name.c_str(),
                static_cast<double>(buffer.size()) / synth::kSampleRate, file.string().c_str());
  }
  return 0;
}
