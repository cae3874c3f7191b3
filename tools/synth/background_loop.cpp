/*
 * Renders the background music by adding synthesised notes into one buffer of fixed length. Each
 * instrument function writes one note, sample by sample, at a start time in seconds, and adds to
 * what is already there. Notes that run past the end wrap to the beginning, which lets the loop
 * repeat without a gap. RenderBackgroundLoop places the notes bar by bar, lays the lead over the
 * second half, and scales the finished mix once.
 */
#include <array>

#include "clips.h"

namespace synth {
namespace {

constexpr double kBeat = 0.5;  // seconds: 120 beats a minute
constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;

// Neighbouring chords keep their pad notes close: from A minor to F only 64 moves, to 65, so the
// harmony changes without a leap.
struct Chord {
  int bass;                // MIDI note of the bass root
  std::array<int, 3> pad;  // close voicing around middle C
};

// Am - F - C - G, twice.
constexpr std::array<Chord, 4> kChords = {{
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {48, {55, 60, 64}},
    {43, {55, 59, 62}},
}};

struct LeadNote {
  double beat;    // from the start of bar 5
  double length;  // beats
  int midi;
};

// A pentatonic phrase over bars 5 to 8; its last note (B) leans back into the A minor of bar 1.
constexpr std::array<LeadNote, 19> kLead = {{
    {0, 1, 76},      {1, 0.5, 74},   {1.5, 0.5, 72}, {2, 1.5, 69},    {3.5, 0.5, 72},
    {4, 1, 74},      {5, 0.5, 72},   {5.5, 0.5, 69}, {6, 2, 72},      {8, 1, 79},
    {9, 0.5, 76},    {9.5, 0.5, 74}, {10, 1, 76},    {11, 1, 72},     {12, 1.5, 74},
    {13.5, 0.5, 76}, {14, 1, 71},    {15, 0.5, 72},  {15.5, 0.5, 71},
}};

// Widens to the long index that AddWrapped takes.
long At(double seconds) {
  return Samples(seconds);
}

// Two saws, 7 cents above and below the note, beat slowly against each other, with a sine an
// octave lower for weight. The extra 0.6 s equals the release, so the fade begins where the chord
// ends: a pad of the last bar starts at 14 s, fades from 16 s, and its tail lands on the start of
// the loop.
void Pad(Buffer& loop, double start, double length, int midi) {
  const double hz = NoteHz(midi);
  const double detune = std::pow(2.0, 7.0 / 1200.0);
  Phase a, b, c;
  Filter filter;
  const double total = length + 0.6;
  for (int i = 0; i < Samples(total); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double raw =
        Saw(a.Advance(hz * detune)) + Saw(b.Advance(hz / detune)) + 0.5 * Sine(c.Advance(hz * 0.5));
    // Half a sine cycle over the whole note: the cutoff rises from 700 Hz to 1200 Hz in the middle
    // and returns.
    const double cutoff = 700.0 + 500.0 * Sine(t / total * 0.5);
    const double env = AttackRelease(t, 0.25, 0.6, total);
    AddWrapped(loop, At(start) + i, 0.05 * env * filter.Process(raw, cutoff).low);
  }
}

// At 0.24 s a note ends just before the next eighth, 0.25 s later, so bass notes never overlap.
// The decay alone would still be at about 0.14 there; the short release takes it to zero.
void Bass(Buffer& loop, double start, int midi) {
  const double hz = NoteHz(midi);
  Phase phase;
  Filter filter;
  const double length = 0.24;
  for (int i = 0; i < Samples(length); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double cutoff = Glide(t, 1400.0, 180.0, 0.2);
    const double env = Decay(t, 0.12) * AttackRelease(t, 0.004, 0.03, length);
    AddWrapped(loop, At(start) + i,
               0.28 * env * filter.Process(Saw(phase.Advance(hz)), cutoff).low);
  }
}

// Lasts longer than the 0.125 s between sixteenths, so up to three plucks ring together.
void Pluck(Buffer& loop, double start, int midi, double gain) {
  const double hz = NoteHz(midi);
  Phase phase;
  Filter filter;
  const double length = 0.3;
  for (int i = 0; i < Samples(length); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double env = Decay(t, 0.07) * AttackRelease(t, 0.003, 0.05, length);
    const double tone = filter.Process(SoftSquare(phase.Advance(hz)), 2600.0).low;
    AddWrapped(loop, At(start) + i, gain * env * tone);
  }
}

void Lead(Buffer& loop, double start, double length, int midi) {
  const double hz = NoteHz(midi);
  Phase phase, octave, vibrato;
  const double total = length + 0.12;
  for (int i = 0; i < Samples(total); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The vibrato waits until 0.15 s, so short notes start steady. Switching the depth on changes
    // the frequency at once, but the phase accumulators carry on, so the waveform does not jump.
    // For 440 Hz the swing is about 2.6 Hz each way.
    const double depth = t > 0.15 ? 0.006 : 0.0;
    const double f = hz * (1.0 + depth * Sine(vibrato.Advance(5.0)));
    const double tone = Triangle(phase.Advance(f)) + 0.25 * Sine(octave.Advance(2.0 * f));
    AddWrapped(loop, At(start) + i, 0.11 * AttackRelease(t, 0.02, 0.14, total) * tone);
  }
}

void Kick(Buffer& loop, double start) {
  Phase phase;
  for (int i = 0; i < Samples(0.35); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The pitch drops to 45 Hz within 80 ms and stays there for the rest of the note.
    const double hz = Glide(t, 120.0, 45.0, 0.08);
    AddWrapped(loop, At(start) + i, 0.55 * Decay(t, 0.11) * Sine(phase.Advance(hz)));
  }
}

// Takes the noise by reference: each hit continues the sequence, so no two hits start from the
// same generator state.
void Snare(Buffer& loop, double start, Noise& noise) {
  Phase phase;
  Filter filter;
  for (int i = 0; i < Samples(0.25); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double rattle = filter.Process(noise.Next(), 1900.0, 0.8).band * Decay(t, 0.06);
    const double body = 0.5 * Sine(phase.Advance(190.0)) * Decay(t, 0.04);
    AddWrapped(loop, At(start) + i, 0.22 * (rattle + body));
  }
}

void Hat(Buffer& loop, double start, Noise& noise, double gain) {
  Filter filter;
  for (int i = 0; i < Samples(0.06); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    AddWrapped(loop, At(start) + i,
               gain * Decay(t, 0.014) * filter.Process(noise.Next(), 7000.0).high);
  }
}

}  // namespace

Buffer RenderBackgroundLoop() {
  // The length must be a whole number of bars, because AddWrapped wraps at the buffer's size: 8 *
  // 4 * 0.5 s = 16 s, or 352800 samples.
  Buffer loop(static_cast<std::size_t>(Samples(kBars * kBeatsPerBar * kBeat)), 0.0f);
  // One generator serves snares and hats in call order, so adding or moving a hit changes the
  // noise of those after it.
  Noise noise(20261222u);
  const double bar = kBeatsPerBar * kBeat;
  const double sixteenth = kBeat / 4.0;

  for (int b = 0; b < kBars; ++b) {
    const Chord& chord = kChords[static_cast<std::size_t>(b % 4)];
    const double barStart = b * bar;

    for (int note : chord.pad) Pad(loop, barStart, bar, note);

    // Eighth-note bass; the fourth and eighth jump an octave.
    for (int e = 0; e < 8; ++e) {
      // In the first bar, steps 3 and 7 play 57 instead of 45.
      Bass(loop, barStart + e * kBeat / 2.0, chord.bass + ((e % 4 == 3) ? 12 : 0));
    }

    // Sixteenth-note arpeggio over the chord an octave up: up, up, down, top.
    static constexpr std::array<int, 4> kArp = {0, 1, 2, 1};
    for (int s = 0; s < 16; ++s) {
      const int tone =
          chord.pad[static_cast<std::size_t>(kArp[static_cast<std::size_t>(s % 4)])] + 12;
      // The last sixteenth of beats 2 and 4 goes up one more octave: in A minor, steps 7 and 15
      // play 84 instead of 72. The first of each four is louder to mark the beat.
      Pluck(loop, barStart + s * sixteenth, tone + ((s / 4) % 2 == 1 && s % 4 == 3 ? 12 : 0),
            s % 4 == 0 ? 0.07 : 0.045);
    }

    // Kick on 1 and 3 (with a push before 3 in every second bar), snare on 2 and 4,
    // hats on every eighth, the off-beats louder.
    Kick(loop, barStart);
    Kick(loop, barStart + 2 * kBeat);
    if (b % 2 == 1) Kick(loop, barStart + 1.5 * kBeat);
    Snare(loop, barStart + kBeat, noise);
    Snare(loop, barStart + 3 * kBeat, noise);
    for (int e = 0; e < 8; ++e) Hat(loop, barStart + e * kBeat / 2.0, noise, e % 2 ? 0.09 : 0.05);
  }

  const double leadStart = 4 * bar;
  for (const LeadNote& note : kLead) {
    Lead(loop, leadStart + note.beat * kBeat, note.length * kBeat, note.midi);
  }

  // Comes after all notes are added, so the gains above matter only relative to one another.
  Normalise(loop, 0.6);
  return loop;
}

}  // namespace synth
