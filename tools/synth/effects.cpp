/*
 * Renders the short one-shot sounds, from button click to explosions. A recipe allocates a silent
 * buffer of fixed length, fills it from oscillators or from layers such as Blast, Thump and
 * Crackle that add to what is there, and hands it to Finish for its ends and loudness. Noise
 * generators have fixed seeds and are shared between the layers of a clip, so the order of the
 * noisy layers is part of the sound.
 */
#include "clips.h"

namespace synth {
namespace {

// The inverse of Samples: index 11025 is 0.5 s.
double Time(int i) {
  return static_cast<double>(i) / kSampleRate;
}

// Finishes a one-shot: click-free ends, then the level all effects share.
Buffer Finish(Buffer buffer, double peak) {
  // Fades come first so that Level measures the loudness of the faded sound. The peak is an upper
  // bound: -14 dB is an RMS of about 0.2, so a clip with peak 0.85 and RMS 0.4 is halved to a peak
  // near 0.42.
  FadeEnds(buffer, 0.002, 0.01);
  Level(buffer, peak, -14.0);
  return buffer;
}

// A bell-like partial stack: the fundamental with two quieter, faster-decaying overtones.
double Chime(double t, double hz, Phase& p1, Phase& p2, Phase& p3) {
  // The fundamental has no decay here, so the caller must supply the envelope. The phases belong
  // to the caller because this runs once per sample and they must carry over between calls.
  return Sine(p1.Advance(hz)) + 0.4 * Sine(p2.Advance(2.0 * hz)) * Decay(t, 0.12) +
         0.2 * Sine(p3.Advance(3.01 * hz)) * Decay(t, 0.06);
}

// A low sine thump whose pitch falls: the body of shots and explosions.
void Thump(Buffer& out, double fromHz, double toHz, double glide, double tau, double gain) {
  // Accumulating phase keeps the sine continuous while its frequency falls; it starts at zero, so
  // the thump adds no step at the front.
  Phase phase;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = Time(i);
    out[static_cast<std::size_t>(i)] += static_cast<float>(
        gain * Decay(t, tau) * Sine(phase.Advance(Glide(t, fromHz, toHz, glide))));
  }
}

// Noise through a low-pass whose cutoff falls: blast and rumble.
void Blast(Buffer& out, Noise& noise, double fromHz, double toHz, double glide, double tau,
           double gain, double start = 0.0) {
  Filter filter;
  // Samples before start are left alone and draw no noise. Time counts from start, so the sweep
  // and the decay begin there too.
  for (int i = Samples(start); i < static_cast<int>(out.size()); ++i) {
    const double t = Time(i) - start;
    const double cutoff = Glide(t, fromHz, toHz, glide);
    out[static_cast<std::size_t>(i)] +=
        static_cast<float>(gain * Decay(t, tau) * filter.Process(noise.Next(), cutoff).low);
  }
}

// Sparse, bright crackles that thin out: debris.
void Crackle(Buffer& out, Noise& noise, double rate, double tau, double gain) {
  Filter filter;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = Time(i);
    // The chance of a crackle at this sample. A rate of 900 gives about 0.04 at first, and with a
    // tau of 0.12 s about 900 * 0.12 = 108 crackles in all.
    const double density = rate * Decay(t, tau) / kSampleRate;
    // A hit draws a second noise value for its strength, and the filter below turns that single
    // sample into a brief ring around 3500 Hz.
    const double impulse = noise.Uniform() < density ? noise.Next() : 0.0;
    out[static_cast<std::size_t>(i)] +=
        static_cast<float>(gain * filter.Process(impulse * 8.0, 3500.0, 1.5).band);
  }
}

// Soft saturation: makes the heavy sounds denser without hard clipping.
void Saturate(Buffer& out, double drive) {
  // Dividing by tanh(drive) keeps 1 at 1 while lifting quieter samples: with drive 2, 0.5 becomes
  // about 0.79. The drive must not be zero, which would divide by zero.
  for (float& s : out) s = static_cast<float>(std::tanh(drive * s) / std::tanh(drive));
}

}  // namespace

Buffer RenderButton() {
  Buffer out(static_cast<std::size_t>(Samples(0.06)), 0.0f);
  Noise noise(101u);
  Phase phase;
  Filter filter;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = Time(i);
    // The noise tick dies within a few milliseconds and gives the click its edge; the falling blip
    // lasts longer and gives it a pitch.
    const double tick = filter.Process(noise.Next(), 4000.0).high * Decay(t, 0.002);
    const double blip = Sine(phase.Advance(Glide(t, 1900.0, 1300.0, 0.04))) * Decay(t, 0.012);
    out[static_cast<std::size_t>(i)] = static_cast<float>(0.6 * tick + blip);
  }
  return Finish(std::move(out), 0.7);
}

Buffer RenderCoin() {
  Buffer out(static_cast<std::size_t>(Samples(0.6)), 0.0f);
  Phase p1, p2, p3, edge;
  const double step = 0.075;  // the second, higher note comes in after this
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = Time(i);
    const bool second = t >= step;
    const double hz = second ? NoteHz(88) : NoteHz(83);  // E6 after B5
    // Restarting the local time at the second note strikes the overtones again, while the phases
    // run on so the waveform stays continuous across the change of pitch.
    const double local = second ? t - step : t;
    // The first note holds at 0.8 until the second replaces it; the second starts at full level
    // and fades.
    const double env = second ? Decay(local, 0.16) : 0.8;
    out[static_cast<std::size_t>(i)] = static_cast<float>(
        env * (0.7 * Chime(local, hz, p1, p2, p3) + 0.15 * SoftSquare(edge.Advance(hz))));
  }
  return Finish(std::move(out), 0.75);
}

Buffer RenderCure() {
  const double length = 0.9;
  Buffer out(static_cast<std::size_t>(Samples(length)), 0.0f);
  Phase base, fifth, vibrato;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = Time(i);
    // Rises one octave in 0.7 s, passing about 622 Hz halfway, with a vibrato of 0.8 percent. The
    // release starts at 0.45 s, so the sound is already fading when it reaches the top.
    const double hz = Glide(t, 440.0, 880.0, 0.7) * (1.0 + 0.008 * Sine(vibrato.Advance(6.0)));
    const double tone = Sine(base.Advance(hz)) + 0.3 * Sine(fifth.Advance(1.5 * hz));
    out[static_cast<std::size_t>(i)] =
        static_cast<float>(AttackRelease(t, 0.15, 0.45, length) * tone);
  }
  return Finish(std::move(out), 0.6);
}

Buffer RenderLevelUp() {
  const double length = 0.85;
  Buffer out(static_cast<std::size_t>(Samples(length)), 0.0f);
  constexpr int kNotes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  constexpr double kGap = 0.075;
  for (int n = 0; n < 4; ++n) {
    // Declared inside the loop because the notes overlap, so each needs its own phases.
    Phase p1, p2, p3, p4, vibrato;
    const double start = n * kGap;
    const bool last = n == 3;
    for (int i = Samples(start); i < static_cast<int>(out.size()); ++i) {
      const double t = Time(i) - start;
      const double wobble = last ? 1.0 + 0.006 * Sine(vibrato.Advance(7.0)) : 1.0;
      const double hz = NoteHz(kNotes[n]) * wobble;
      // A release of 0 means no fade: earlier notes just decay under later ones. The last starts
      // at 0.225 s, decays more slowly, and is cut off by the buffer's end, where Finish fades it.
      const double env = Decay(t, last ? 0.3 : 0.12) * AttackRelease(t, 0.004, 0.0, length);
      const double tone = 0.6 * Triangle(p1.Advance(hz)) + 0.4 * Chime(t, hz, p2, p3, p4);
      out[static_cast<std::size_t>(i)] += static_cast<float>(0.5 * env * tone);
    }
  }
  return Finish(std::move(out), 0.7);
}

Buffer RenderFireCannon() {
  Buffer out(static_cast<std::size_t>(Samples(0.35)), 0.0f);
  Noise noise(201u);
  Blast(out, noise, 5000.0, 300.0, 0.15, 0.05, 1.0);
  Thump(out, 160.0, 60.0, 0.1, 0.07, 0.8);
  return Finish(std::move(out), 0.85);
}

Buffer RenderFireHeavy() {
  Buffer out(static_cast<std::size_t>(Samples(0.6)), 0.0f);
  Noise noise(202u);
  Blast(out, noise, 3000.0, 150.0, 0.3, 0.11, 1.0);
  Thump(out, 110.0, 38.0, 0.18, 0.14, 1.1);
  // Must follow both layers, so that it squeezes their sum, and precede Finish, which sets the
  // final level.
  Saturate(out, 2.0);
  return Finish(std::move(out), 0.9);
}

Buffer RenderFireMissile() {
  const double length = 0.7;
  Buffer out(static_cast<std::size_t>(Samples(length)), 0.0f);
  Noise noise(203u);
  Filter filter;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = Time(i);
    const double centre = Glide(t, 500.0, 2600.0, 0.45);
    const double env = AttackRelease(t, 0.03, 0.4, length);
    // Plain assignment overwrites the buffer, so this whoosh must be written before the pop is
    // added. The band rises from 500 Hz to 2600 Hz in 0.45 s.
    out[static_cast<std::size_t>(i)] =
        static_cast<float>(1.4 * env * filter.Process(noise.Next(), centre, 2.0).band);
  }
  // The ignition pop under the whoosh.
  Blast(out, noise, 4000.0, 800.0, 0.04, 0.015, 0.6);
  return Finish(std::move(out), 0.8);
}

Buffer RenderBoomSmall() {
  Buffer out(static_cast<std::size_t>(Samples(0.7)), 0.0f);
  Noise noise(301u);
  Blast(out, noise, 3200.0, 200.0, 0.35, 0.14, 1.0);
  Thump(out, 90.0, 35.0, 0.2, 0.12, 0.8);
  Crackle(out, noise, 900.0, 0.12, 0.25);
  return Finish(std::move(out), 0.85);
}

Buffer RenderBoomBig() {
  Buffer out(static_cast<std::size_t>(Samples(1.4)), 0.0f);
  Noise noise(302u);
  Blast(out, noise, 6000.0, 1200.0, 0.02, 0.012, 0.7);  // the initial crack
  Blast(out, noise, 1800.0, 80.0, 0.8, 0.38, 1.2);      // the long rumble
  Thump(out, 75.0, 28.0, 0.35, 0.3, 1.2);
  // Fewer crackles than in the small explosion, about 75, but spread over a longer time.
  Crackle(out, noise, 250.0, 0.3, 0.2);
  Saturate(out, 1.8);
  return Finish(std::move(out), 0.95);
}

Buffer RenderBoomMissile() {
  Buffer out(static_cast<std::size_t>(Samples(1.0)), 0.0f);
  Noise noise(303u);
  Blast(out, noise, 7000.0, 1500.0, 0.03, 0.02, 0.8);
  // Starts 10 ms late, so the bright crack above is heard first.
  Blast(out, noise, 2600.0, 120.0, 0.5, 0.22, 1.0, 0.01);
  Thump(out, 85.0, 32.0, 0.25, 0.2, 1.0);
  Crackle(out, noise, 700.0, 0.25, 0.35);
  Saturate(out, 2.0);
  return Finish(std::move(out), 0.9);
}

}  // namespace synth
