/*
 * Writes a run to a file as lines of JSON and plays such a file back. RunRecordSession::Begin
 * chooses between the two and adjusts the launcher options, then Attach hooks the recorder or the
 * replayer into the frame loop; without a mode set by Begin, Attach does nothing. While recording,
 * stick signals and screen events gather in one list until EndFrame writes them as the frame's
 * line. While replaying, NextFrameSeconds steps to the next recorded frame and ApplyInput sends
 * out that frame's input, so each frame needs the two calls in that order.
 */
#include "run_record.h"

#include <chrono>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/frame_loop.h"

#include "engine/core/json_reader.h"
#include "engine/core/time.h"
#include "engine/input/joystick_kit.h"
#include "engine/ui/ui_root.h"
#include "launcher_options.h"

namespace {

// Load refuses a header with a different number, so raising this makes earlier records unplayable.
constexpr int kRecordVersion = 1;

// These numbers go into the file, so renumbering them changes the meaning of existing records.
// kTouchUp has to stay the largest: Load uses it as the upper bound.
enum Signal { kTouchStart = 0, kMoveStart = 1, kMoveSpeed = 2, kMoveEnd = 3, kTouchUp = 4 };

}  // namespace

bool RunRecorder::Open(const std::string& path, const RunRecordHeader& header,
                       std::string* error) {
  out_.open(path, std::ios::trunc);
  if (!out_) {
    if (error != nullptr) *error = "cannot write the record '" + path + "'";
    return false;
  }
  nlohmann::ordered_json h;
  h["record"] = "tankarena";
  h["version"] = kRecordVersion;
  h["seed"] = header.seed;
  h["play"] = header.play;
  if (header.rounds) {
    h["rounds"] = *header.rounds;
  } else {
    // Written as null rather than left out, because Load reads "rounds" with at(), which throws
    // when the key is absent.
    h["rounds"] = nullptr;
  }
  if (header.frames) {
    h["frames"] = *header.frames;
  } else {
    h["frames"] = nullptr;
  }
  h["debug"] = header.debug;
  h["offline"] = header.offline;
  h["autoplay"] = header.autoplay;
  h["profile"] = header.profile;
  out_ << h.dump() << "\n";
  return static_cast<bool>(out_);
}

void RunRecorder::Attach(engine::JoystickKit& kit, engine::UIRoot& ui) {
  // Clearing the list after each frame keeps this room, so up to 32 inputs are added without a new
  // allocation.
  frame_.reserve(32);
  for (int id = 0; id < engine::kStickCount; ++id) {
    engine::VirtualJoystick& stick = kit.stick(static_cast<engine::StickId>(id));
    // Each listener below gets its own copy of note with the stick's id, but the recorder is held
    // by pointer, so it must stay at the same address while the listeners can fire.
    auto note = [this, id](int signal, engine::Vector2 v) {
      RecordedInput in;
      in.kind = RecordedInput::Kind::Stick;
      in.stick = id;
      in.signal = signal;
      in.vector = v;
      frame_.push_back(in);
    };
    stick.touchStart.Connect([note] { note(kTouchStart, {}); });
    stick.moveStart.Connect([note] { note(kMoveStart, {}); });
    stick.moveSpeed.Connect([note](engine::Vector2 v) { note(kMoveSpeed, v); });
    stick.moveEnd.Connect([note] { note(kMoveEnd, {}); });
    stick.touchUp.Connect([note] { note(kTouchUp, {}); });
  }
  // Screen events join the same list as the stick signals, which keeps the order in which the two
  // kinds arrived.
  ui.SetInputObserver([this](const engine::InputEvent& e) {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Screen;
    in.event = e;
    frame_.push_back(in);
  });
}

void RunRecorder::EndFrame(double dt) {
  if (!out_) return;
  nlohmann::ordered_json line;
  line["dt"] = dt;
  // A quiet frame gets no "in" key, and Load reads that as a frame with an empty input list.
  if (!frame_.empty()) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const RecordedInput& in : frame_) {
      if (in.kind == RecordedInput::Kind::Stick) {
        list.push_back({"s", in.stick, in.signal, in.vector.x, in.vector.y});
      } else {
        list.push_back({"u", static_cast<int>(in.event.type), in.event.position.x,
                        in.event.position.y, static_cast<int>(in.event.button), in.event.finger});
      }
    }
    line["in"] = std::move(list);
  }
  out_ << line.dump() << "\n";
  frame_.clear();
}

// Takes the first line as the header and each later non-empty one as a frame. After a false result
// the header and the frames may be partly filled, so neither should be used.
bool RunReplayer::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  // Line number 0 marks a failure that belongs to no single line and leaves the "(line N)" part
  // out of the message.
  auto fail = [&](std::size_t lineNo, const std::string& why) {
    if (error != nullptr) {
      *error = "the record '" + path + "'" +
               (lineNo > 0 ? " (line " + std::to_string(lineNo) + ")" : std::string()) +
               " cannot be replayed: " + why;
    }
    return false;
  };
  if (!in) return fail(0, "it cannot be read");
  std::string text;
  std::size_t lineNo = 0;
  frames_.clear();
  next_ = 0;
  while (std::getline(in, text)) {
    // Counted before the check for empty text, so the numbers in error messages match the lines of
    // the file.
    ++lineNo;
    if (text.empty()) continue;
    engine::JsonReadError readError;
    std::optional<nlohmann::json> parsed = engine::ReadJson(text, path, &readError, 8);
    if (!parsed) return fail(lineNo, readError.what);
    const nlohmann::json& j = *parsed;
    try {
      if (lineNo == 1) {
        if (!j.is_object() || j.value("record", "") != "tankarena") {
          return fail(lineNo, "it is not a tankarena record");
        }
        if (j.value("version", 0) != kRecordVersion) return fail(lineNo, "unknown version");
        header_.seed = j.at("seed").get<std::uint64_t>();
        header_.play = j.at("play").get<std::string>();
        if (!j.at("rounds").is_null()) header_.rounds = j.at("rounds").get<int>();
        // Unlike "rounds", this key may be absent, and so may "autoplay" below; a header without
        // them still loads.
        if (j.contains("frames") && !j.at("frames").is_null()) {
          header_.frames = j.at("frames").get<long>();
        }
        header_.debug = j.at("debug").get<bool>();
        header_.offline = j.at("offline").get<bool>();
        header_.autoplay = j.value("autoplay", false);
        header_.profile = j.at("profile").get<std::string>();
        if (header_.play != "" && header_.play != "classic" && header_.play != "chaos") {
          return fail(lineNo, "unknown mode '" + header_.play + "'");
        }
        continue;
      }
      RecordedFrame frame;
      frame.dt = j.at("dt").get<double>();
      // Accepts lengths above 0 and up to 1 second inclusive: 0.0166 passes, while 0 or 1.5 ends
      // the load.
      if (!(frame.dt > 0.0) || frame.dt > 1.0) return fail(lineNo, "a frame length out of range");
      if (j.contains("in")) {
        for (const auto& item : j.at("in")) {
          RecordedInput input;
          const std::string kind = item.at(0).get<std::string>();
          if (kind == "s") {
            input.kind = RecordedInput::Kind::Stick;
            input.stick = item.at(1).get<int>();
            input.signal = item.at(2).get<int>();
            input.vector = {item.at(3).get<float>(), item.at(4).get<float>()};
            // Checked here because ApplyInput casts the index to a StickId unchecked, and its
            // default case would play an unknown signal as a touchUp.
            if (input.stick < 0 || input.stick >= engine::kStickCount || input.signal < 0 ||
                input.signal > kTouchUp) {
              return fail(lineNo, "an unknown stick event");
            }
          } else if (kind == "u") {
            input.kind = RecordedInput::Kind::Screen;
            const int type = item.at(1).get<int>();
            const int button = item.at(4).get<int>();
            // KeyUp and Other are taken as the largest values of their enums; an enumerator added
            // after either one has to move the bound here.
            if (type < 0 || type > static_cast<int>(engine::InputEventType::KeyUp) || button < 0 ||
                button > static_cast<int>(engine::MouseButton::Other)) {
              return fail(lineNo, "an unknown screen event");
            }
            input.event.type = static_cast<engine::InputEventType>(type);
            input.event.position = {item.at(2).get<float>(), item.at(3).get<float>()};
            input.event.button = static_cast<engine::MouseButton>(button);
            input.event.finger = item.at(5).get<std::int64_t>();
          } else {
            return fail(lineNo, "an unknown input kind '" + kind + "'");
          }
          frame.input.push_back(input);
        }
      }
      // Reached only when all of the frame's input has passed, so a stored frame is never half
      // read.
      frames_.push_back(std::move(frame));
    } catch (const nlohmann::json::exception& e) {
      // Missing keys, wrong types and input arrays that are too short arrive here as exceptions
      // from at() and get().
      return fail(lineNo, e.what());
    }
  }
  // Only a file without lines counts as empty. A header alone loads, and its replay uses the
  // headless step from the first frame.
  if (lineNo == 0) return fail(0, "it is empty");
  return true;
}

// Moves next_ on even past the end, which is what turns finished() true. With 3 recorded frames,
// the fourth call takes index 3, leaves next_ at 4 and returns the headless step.
double RunReplayer::NextFrameSeconds() {
  const std::size_t index = next_++;
  if (index < frames_.size()) return frames_[index].dt;
  return engine::Time::kHeadlessFrameDelta;
}

void RunReplayer::ApplyInput(engine::JoystickKit& kit, engine::UIRoot& ui) {
  // Nothing is sent before the first NextFrameSeconds or after the record has run out: with 3
  // frames, next_ values 1 to 3 play frames 0 to 2, and 4 returns here.
  if (next_ == 0 || next_ > frames_.size()) return;
  for (const RecordedInput& in : frames_[next_ - 1].input) {
    if (in.kind == RecordedInput::Kind::Screen) {
      ui.HandleEvent(in.event);
      continue;
    }
    // The recorded signals are emitted directly, so the stick's listeners get the stored values
    // and nothing is worked out again from touches.
    engine::VirtualJoystick& stick = kit.stick(static_cast<engine::StickId>(in.stick));
    switch (in.signal) {
      case kTouchStart:
        stick.touchStart.Emit();
        break;
      case kMoveStart:
        stick.moveStart.Emit();
        break;
      case kMoveSpeed:
        stick.moveSpeed.Emit(in.vector);
        break;
      case kMoveEnd:
        stick.moveEnd.Emit();
        break;
      default:
        stick.touchUp.Emit();
        break;
    }
  }
}

namespace {

// Gives an empty string both for a file that cannot be opened and for an empty one. Binary mode
// keeps line ends as they are on disk.
std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RunRecordSession::~RunRecordSession() {
  if (!replayDir_.empty()) {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(replayDir_, ec);
  }
}

bool RunRecordSession::Begin(LauncherOptions& options, std::string* error) {
  namespace fs = std::filesystem;
  // Replay wins when both files are named, since this branch returns before recording is
  // considered.
  if (!options.replayFile.empty()) {
    if (!replayer_.Load(options.replayFile, error)) return false;
    const RunRecordHeader& h = replayer_.header();
    options.seed = h.seed;
    options.play = h.play;
    options.rounds = h.rounds;
    options.frames = h.frames;
    options.debug = h.debug;
    options.offline = h.offline;
    options.autoplay = false;  // the recorded input plays instead
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path dir = fs::temp_directory_path() / ("tankarena-replay-" + std::to_string(stamp));
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      if (error != nullptr) *error = "cannot make a folder for the replayed profile: " + ec.message();
      return false;
    }
    // Remembered only once the folder exists, so that the destructor removes it on whichever path
    // the run ends.
    replayDir_ = dir.string();
    // An empty text leaves the folder without prefs.json.
    if (!h.profile.empty()) {
      std::ofstream(dir / "prefs.json", std::ios::binary | std::ios::trunc) << h.profile;
    }
    options.dataDir = replayDir_;
    replaying_ = true;
    return true;
  }
  if (!options.recordFile.empty()) {
    if (!options.seed) {
      // Stored back into the options, so the run uses the same seed as the header. The mask clears
      // the top bit, which keeps the value from 0 to 2^63 - 1.
      options.seed = static_cast<std::uint64_t>(
          std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffffffffffffLL);
    }
    RunRecordHeader h;
    h.seed = *options.seed;
    h.play = options.play;
    h.rounds = options.rounds;
    h.frames = options.frames;
    h.debug = options.debug;
    h.offline = options.offline;
    h.autoplay = options.autoplay;
    const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    // Read now, before the run has a chance to change the file.
    h.profile = ReadFileText(fs::path(dataDir) / "prefs.json");
    if (!recorder_.Open(options.recordFile, h, error)) return false;
    recording_ = true;
  }
  return true;
}

// The callbacks hold this session and references to the loop, kit and ui, so all of them must stay
// alive as long as frames run.
void RunRecordSession::Attach(engine::FrameLoop& loop, engine::JoystickKit& kit,
                              engine::UIRoot& ui) {
  if (replaying_) {
    loop.SetFrameTimeSource([this] { return replayer_.NextFrameSeconds(); });
    // First thing in the frame, before the sticks and the game read their input.
    loop.Add(engine::FrameStage::Input, engine::frame_order::kPlatformEvents - 1,
             [this, &kit, &ui] { replayer_.ApplyInput(kit, ui); });
  }
  if (recording_) {
    recorder_.Attach(kit, ui);
    // The high order value places this behind the stage's lower ones, so input raised by those
    // still goes into the current frame's line.
    loop.Add(engine::FrameStage::EndOfFrame, 1 << 20,
             [this, &loop] { recorder_.EndFrame(loop.lastFrameSeconds()); });
  }
}
