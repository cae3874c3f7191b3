#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Small building blocks of the clip recipes: oscillators, envelopes, a noise source and a
// state-variable filter. Everything works on float samples in [-1, 1] at kSampleRate.
namespace synth {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline int Samples(double seconds) {
  return static_cast<int>(std::lround(seconds * kSampleRate));
}

// Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
inline double NoteHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Deterministic white noise, so that every run writes the same files.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
  }
  // Uniform in [0, 1).
  double Uniform() { return (Next() + 1.0) * 0.5; }

 private:
  std::uint32_t state_;
};

// A phase accumulator: call Advance(hz) once per sample; the frequency may change every sample.
class Phase {
 public:
  double Advance(double hz) {
    const double now = phase_;
    phase_ += hz / kSampleRate;
    phase_ -= std::floor(phase_);
    return now;
  }

 private:
  double phase_ = 0.0;
};

inline double Sine(double phase) {
  return std::sin(2.0 * kPi * phase);
}
inline double Triangle(double phase) {
  return 1.0 - 4.0 * std::abs(phase - 0.5);
}
inline double Saw(double phase) {
  return 2.0 * phase - 1.0;
}
// A square with rounded edges: fewer aliased partials at the low sample rate.
inline double SoftSquare(double phase) {
  return std::tanh(4.0 * Sine(phase));
}

// Exponential decay with time constant `tau` seconds.
inline double Decay(double t, double tau) {
  return std::exp(-t / tau);
}

// Attack, then hold at full level, then a linear release that reaches 0 at `length` seconds.
inline double AttackRelease(double t, double attack, double release, double length) {
  if (t < 0.0 || t >= length) return 0.0;
  double level = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  if (release > 0.0 && t > length - release) level *= (length - t) / release;
  return level;
}

// Exponential glide from `from` to `to` over `seconds` (pitch and cutoff sweeps).
inline double Glide(double t, double from, double to, double seconds) {
  const double x = std::clamp(t / seconds, 0.0, 1.0);
  return from * std::pow(to / from, x);
}

// Topology-preserving state-variable filter: low-, band- and high-pass outputs of one input, with
// a cutoff that may change every sample without clicks.
class Filter {
 public:
  struct Out {
    double low, band, high;
  };

  // `q` 0.707 is flat; higher rings at the cutoff.
  Out Process(double input, double cutoffHz, double q = 0.707) {
    const double g = std::tan(kPi * std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate) / kSampleRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, input - k * v1 - v2};
  }

 private:
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

// Adds `value` at sample `index` of a loop, wrapping past the end to the start: tails of notes
// that ring over the loop point sound at its beginning, so the loop joins without a seam.
inline void AddWrapped(Buffer& loop, long index, double value) {
  const long size = static_cast<long>(loop.size());
  loop[static_cast<std::size_t>(((index % size) + size) % size)] += static_cast<float>(value);
}

// Scales the buffer so that its loudest sample is `peak`; removes any DC offset first.
inline void Normalise(Buffer& buffer, double peak) {
  if (buffer.empty()) return;
  double mean = 0.0;
  for (float s : buffer) mean += s;
  mean /= static_cast<double>(buffer.size());
  double loudest = 0.0;
  for (float& s : buffer) {
    s = static_cast<float>(s - mean);
    loudest = std::max(loudest, static_cast<double>(std::abs(s)));
  }
  if (loudest <= 0.0) return;
  const double gain = peak / loudest;
  for (float& s : buffer) s = static_cast<float>(s * gain);
}

// Normalise, then turn down further if the buffer's RMS level is above `rmsDb` (dB of full
// scale): keeps dense sounds (explosions) from standing out against sparse ones (clicks).
inline void Level(Buffer& buffer, double peak, double rmsDb) {
  Normalise(buffer, peak);
  if (buffer.empty()) return;
  double sum = 0.0;
  for (float s : buffer) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / static_cast<double>(buffer.size()));
  const double target = std::pow(10.0, rmsDb / 20.0);
  if (rms <= target) return;
  for (float& s : buffer) s = static_cast<float>(s * target / rms);
}

// Short linear fades at both ends of a one-shot, so that it starts and stops without a click.
inline void FadeEnds(Buffer& buffer, double fadeIn, double fadeOut) {
  const int in = std::min<int>(Samples(fadeIn), static_cast<int>(buffer.size()));
  const int out = std::min<int>(Samples(fadeOut), static_cast<int>(buffer.size()));
  for (int i = 0; i < in; ++i) buffer[static_cast<std::size_t>(i)] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) {
    buffer[buffer.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / out;
  }
}

}  // namespace synth
