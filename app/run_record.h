#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/input/input_event.h"

struct LauncherOptions;
namespace engine {
class FrameLoop;
class JoystickKit;
class UIRoot;
}  // namespace engine

// A recorded run (--record FILE, --replay FILE): what a replay needs to come out the same. One
// JSON object per line:
//
//   {"record":"tankarena","version":1,"seed":7,"play":"classic","rounds":3,"debug":false,
//    "offline":false,"profile":"<the preferences file as it was at start, or empty>"}
//   {"dt":0.016666666666666666}                                   one line per frame, in order
//   {"dt":0.0166,"in":[["s",0,2,0.5,0.25],["u",3,640,360,0,0]]}   with that frame's input
//
// Input of a frame, in the order it happened:
//   ["s", stick, signal, x, y]       a stick event as the game heard it (stick 0 direction,
//                                    1 fire, 2 missile; signal 0 touchStart, 1 moveStart,
//                                    2 moveSpeed with the vector x, y, 3 moveEnd, 4 touchUp)
//   ["u", type, x, y, button, finger]  an event handed to the screens (engine::InputEventType,
//                                    screen pixels, engine::MouseButton, finger id)
struct RunRecordHeader {
  std::uint64_t seed = 0;
  std::string play;  // "classic", "chaos" or empty
  std::optional<int> rounds;
  std::optional<long> frames;
  bool debug = false;
  bool offline = false;
  bool autoplay = false;  // the bot played: its input is in the record
  std::string profile;  // the preferences file's text at start; empty when there was none
};

struct RecordedInput {
  enum class Kind { Stick, Screen };
  Kind kind = Kind::Stick;
  int stick = 0;
  int signal = 0;
  engine::Vector2 vector;  // moveSpeed
  engine::InputEvent event;  // screen input
};

struct RecordedFrame {
  double dt = 0.0;
  std::vector<RecordedInput> input;
};

// Writes a record while the run plays: the header at Open, then one line per frame.
class RunRecorder {
 public:
  // False, with `error` set, when the file cannot be written.
  bool Open(const std::string& path, const RunRecordHeader& header, std::string* error);
  // Listens to the sticks' events and the screens' input (both must outlive the recorder).
  void Attach(engine::JoystickKit& kit, engine::UIRoot& ui);
  // Writes the frame that just ran, `dt` its length in seconds.
  void EndFrame(double dt);
  bool ok() const { return static_cast<bool>(out_); }

 private:
  std::ofstream out_;
  std::vector<RecordedInput> frame_;
};

// Reads a record and plays its frames back.
class RunReplayer {
 public:
  // False, with `error` naming the file and the line, when the record cannot be read.
  bool Load(const std::string& path, std::string* error);
  const RunRecordHeader& header() const { return header_; }
  std::size_t frameCount() const { return frames_.size(); }
  // The frame about to run: its length (the clock is pinned to it). After the last recorded
  // frame the headless step is used.
  double NextFrameSeconds();
  // Hands the current frame's input to the sticks' listeners and to the screens, as recorded.
  void ApplyInput(engine::JoystickKit& kit, engine::UIRoot& ui);
  bool finished() const { return next_ > frames_.size(); }

 private:
  RunRecordHeader header_;
  std::vector<RecordedFrame> frames_;
  std::size_t next_ = 0;  // the frame running now is next_ - 1
};

// What --record and --replay do to a run, from start to end.
//
// Recording picks the seed when none was given, keeps the profile file as it was at start, and
// writes every frame's length and input. Replaying takes the seed, the mode, the rounds, the
// debug and offline switches and the profile from the record (the profile in a folder of its
// own, so the player's saved profile is neither read nor written), pins each frame's length to
// the recorded one and plays the input back in place of the window's and any bot's. Both search
// paths on the spot, so that path results arrive on the same frames.
class RunRecordSession {
 public:
  ~RunRecordSession();

  // Before anything reads the options' seed or data folder. False with `error` set when the
  // record cannot be written or read.
  bool Begin(LauncherOptions& options, std::string* error);
  // Hooks the frame loop: replayed input at the start of each frame, recorded frames at its end.
  void Attach(engine::FrameLoop& loop, engine::JoystickKit& kit, engine::UIRoot& ui);

  bool recording() const { return recording_; }
  bool replaying() const { return replaying_; }
  bool synchronousPaths() const { return recording_ || replaying_; }
  // A replay of a bot's run: the record answers the screens, nobody else may.
  bool replaysBot() const { return replaying_ && replayer_.header().autoplay; }

 private:
  RunRecorder recorder_;
  RunReplayer replayer_;
  bool recording_ = false;
  bool replaying_ = false;
  std::string replayDir_;
};
