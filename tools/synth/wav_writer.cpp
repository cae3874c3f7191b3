/*
 * Turns float samples into a mono WAV stream: a 44-byte header, its sizes worked out beforehand
 * from the sample count, then the samples, with every number written low byte first.
 */
#include "wav_writer.h"

#include <cstdint>
#include <fstream>

namespace synth {
namespace {

void Put16(std::ofstream& out, std::uint16_t value) {
  const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
  out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value & 0xffff));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const Buffer& buffer) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(buffer.size() * 2);
  out.write("RIFF", 4);
  // Counts the bytes after this field: 4 for WAVE, 24 for the format block, 8 for the data header,
  // then the samples.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);  // size of the format block
  Put16(out, 1);   // PCM
  Put16(out, 1);   // mono
  Put32(out, kSampleRate);
  Put32(out, kSampleRate * 2);  // bytes a second
  Put16(out, 2);                // bytes a frame
  Put16(out, 16);               // bits a sample
  out.write("data", 4);
  Put32(out, dataBytes);
  for (float sample : buffer) {
    // Without the clamp, 1.5 would scale past 16 bits and wrap; here it becomes 32767, and -1.0
    // gives -32767.
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    Put16(out,
          static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))));
  }
  return static_cast<bool>(out);
}

}  // namespace synth
