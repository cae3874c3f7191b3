/*
 * Checks that a recorded run can be played back exactly and that unusable records are refused. The
 * main test records sticks, a click, frame lengths and options through one session, then replays
 * the file through a second session with a fresh loop, kit and UI root, and compares what was
 * heard in both. In each run Begin comes before Attach, because Begin settles the options and
 * Attach ties the session to the loop, the sticks and the screens. The other tests feed damaged
 * files and an unwritable path and check the error text.
 */
#include "run_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/joystick_kit.h"
#include "engine/ui/ui_root.h"
#include "launcher_options.h"

namespace {

// What the game hears from the sticks, in order: "<stick>:<signal>[:x,y]".
struct Heard {
  std::vector<std::string> lines;
  // The callbacks keep a pointer to this object, so it must stay in place while the kit can still
  // send signals.
  void Listen(engine::JoystickKit& kit) {
    for (int id = 0; id < engine::kStickCount; ++id) {
      engine::VirtualJoystick& s = kit.stick(static_cast<engine::StickId>(id));
      // The stick number leads each line, so equal signals from different sticks stay apart.
      const std::string p = std::to_string(id) + ":";
      s.touchStart.Connect([this, p] { lines.push_back(p + "start"); });
      s.moveStart.Connect([this, p] { lines.push_back(p + "move"); });
      s.moveSpeed.Connect([this, p](engine::Vector2 v) {
        lines.push_back(p + "speed:" + std::to_string(v.x) + "," + std::to_string(v.y));
      });
      s.moveEnd.Connect([this, p] { lines.push_back(p + "end"); });
      s.touchUp.Connect([this, p] { lines.push_back(p + "up"); });
    }
  }
};

std::string Write(const testing_support::TempDir& dir, const std::string& name,
                  const std::string& text) {
  const std::string path = (dir.path() / name).string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // path is returned. An existing file of that name is replaced, which lets the refusal test reuse
  // one name.
  std::ofstream(path) << text;
  return path;
}

// A recorded run with a drag of the direction stick, a fire tap and a click on the screens
// plays back the same stick events on the same frames, with the same frame lengths and settings.
TEST(RunRecord, AReplayGivesTheRecordedFramesInputAndSettings) {
  testing_support::TempDir dir;
  const std::string profilePath = Write(dir, "prefs.json", R"({"com.tankarena.game":"{}"})");
  (void)profilePath;
  LauncherOptions rec;
  rec.recordFile = (dir.path() / "run.jsonl").string();
  rec.dataDir = dir.path().string();
  rec.play = "chaos";
  rec.rounds = 3;
  rec.debug = true;

  std::vector<std::string> recorded;
  std::vector<double> lengths;
  {
    // The session ends with this block, before the replay opens the file it wrote.
    RunRecordSession session;
    std::string error;
    ASSERT_TRUE(session.Begin(rec, &error)) << error;
    // No seed was set above, so this one was written into the options by Begin.
    ASSERT_TRUE(rec.seed.has_value()) << "a record always has its seed";
    engine::Time time;
    engine::FrameLoop loop(time, engine::FrameLoop::Mode::Headless);
    engine::JoystickKit kit;
    engine::UIRoot ui(1280, 720);
    Heard heard;
    heard.Listen(kit);
    loop.Add(engine::FrameStage::Input, engine::frame_order::kInputPolling,
             [&] { kit.Update(time.deltaTime()); });
    session.Attach(loop, kit, ui);
    kit.script().Drag(0.05f, engine::StickId::Direction, {0.6f, 0.8f}, 0.1f);
    kit.script().Tap(0.2f, engine::StickId::Fire);
    for (int i = 0; i < 20; ++i) {
      // The click arrives just before the sixth frame, outside the stick script, so that screen
      // input is recorded as well.
      if (i == 5) ui.HandleEvent(engine::InputEvent::Mouse(engine::InputEventType::MouseDown, {100, 200}));
      loop.RunFrame();
      lengths.push_back(loop.lastFrameSeconds());
      // A marker closes each frame. A signal that comes one frame late then lands on the other
      // side of a marker, and the lists differ even though the signals are the same.
      heard.lines.push_back("--");
    }
    recorded = heard.lines;
  }
  // Without this, two runs in which nothing was heard would compare as equal and the test would
  // pass.
  ASSERT_GT(std::count(recorded.begin(), recorded.end(), std::string("0:start")), 0);

  LauncherOptions play;
  play.replayFile = rec.recordFile;
  // A different seed is set on purpose: the check below shows that the one in the record wins.
  play.seed = 99;
  RunRecordSession session;
  std::string error;
  ASSERT_TRUE(session.Begin(play, &error)) << error;
  EXPECT_EQ(play.seed, rec.seed);
  EXPECT_EQ(play.play, "chaos");
  EXPECT_EQ(play.rounds, 3);
  EXPECT_TRUE(play.debug);
  EXPECT_NE(play.dataDir, rec.dataDir) << "a replay keeps its profile in a folder of its own";
  // The replay's own folder must already hold the recorded profile, unchanged, before the first
  // frame runs.
  std::ifstream replayedProfile(std::filesystem::path(play.dataDir) / "prefs.json");
  std::string text((std::istreambuf_iterator<char>(replayedProfile)), {});
  EXPECT_EQ(text, R"({"com.tankarena.game":"{}"})");

  engine::Time time;
  engine::FrameLoop loop(time, engine::FrameLoop::Mode::Headless);
  engine::JoystickKit kit;  // nobody touches it: the record plays instead
  engine::UIRoot ui(1280, 720);
  std::vector<engine::InputEvent> screenInput;
  // The observer is set before the session is attached, so no replayed event can slip past it.
  ui.SetInputObserver([&](const engine::InputEvent& e) { screenInput.push_back(e); });
  Heard heard;
  heard.Listen(kit);
  // Registered at the same stage and order as in the recording, so the sticks are updated at the
  // same point of the frame.
  loop.Add(engine::FrameStage::Input, engine::frame_order::kInputPolling,
           [&] { kit.Update(time.deltaTime()); });
  session.Attach(loop, kit, ui);
  std::vector<double> replayedLengths;
  for (int i = 0; i < 20; ++i) {
    loop.RunFrame();
    replayedLengths.push_back(loop.lastFrameSeconds());
    heard.lines.push_back("--");
  }
  EXPECT_EQ(heard.lines, recorded);
  // Compared without a tolerance: a small difference in length would add up over the frames and
  // shift everything that depends on time.
  EXPECT_EQ(replayedLengths, lengths);
  ASSERT_EQ(screenInput.size(), 1u);
  EXPECT_EQ(screenInput[0].type, engine::InputEventType::MouseDown);
  EXPECT_FLOAT_EQ(screenInput[0].position.y, 200.0f);
}

TEST(RunRecord, ARecordThatCannotBeReplayedIsRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // A valid first line. Rows that start with HEADER get it, so their error must come from a later
  // line, or from the event named in the row.
  const std::string header =
      R"({"record":"tankarena","version":1,"seed":7,"play":"classic","rounds":1,"frames":null,"debug":false,"offline":false,"profile":""})";
  const Case cases[] = {
      {"", "it is empty"},
      {"not json\n", "line 1"},
      {R"({"record":"other"})", "not a tankarena record"},
      {R"({"record":"tankarena","version":2})", "unknown version"},
      {R"({"record":"tankarena","version":1,"seed":7,"play":"team","rounds":null,"debug":false,"offline":false,"profile":""})",
       "unknown mode"},
      {"HEADER\n{\"dt\":0}\n", "line 2"},
      {"HEADER\n{\"dt\":0.016}\n{\"dt\":1e9}\n", "line 3"},
      {"HEADER\n{\"dt\":0.016,\"in\":[[\"s\",5,0,0,0]]}\n", "unknown stick event"},
      {"HEADER\n{\"dt\":0.016,\"in\":[[\"u\",99,0,0,0,0]]}\n", "unknown screen event"},
      {"HEADER\n{\"dt\":0.016,\"in\":[[\"k\"]]}\n", "unknown input kind"},
      {"HEADER\n{\"dt\":0.016,\"in\":[[\"s\",0]]}\n", "line 2"},
      {"HEADER\n[1,2]\n", "line 2"},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    std::string text = c.text;
    // The 6 is the length of the word HEADER; rows without the word are written as they stand.
    if (auto at = text.find("HEADER"); at != std::string::npos) text.replace(at, 6, header);
    SCOPED_TRACE(text);
    const std::string path = Write(dir, "bad.jsonl", text);
    RunReplayer replayer;
    std::string error;
    EXPECT_FALSE(replayer.Load(path, &error));
    // The message has to name the file as well as the reason.
    EXPECT_NE(error.find("bad.jsonl"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  // A file that does not exist is reported as unreadable, which is a different message from the
  // one for an empty file.
  RunReplayer missing;
  std::string error;
  EXPECT_FALSE(missing.Load((dir.path() / "none.jsonl").string(), &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(RunRecord, AnUnwritableRecordIsRefused) {
  testing_support::TempDir dir;
  LauncherOptions o;
  o.recordFile = dir.path().string();  // a folder cannot be written as a file
  o.dataDir = dir.path().string();
  RunRecordSession session;
  std::string error;
  // The failure must show at Begin, before any frame is played, and not when the first line is
  // written.
  EXPECT_FALSE(session.Begin(o, &error));
  EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;
}

}  // namespace
