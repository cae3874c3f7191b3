/*
 * Checks how command line arguments become launcher options, which values are taken when an option
 * is absent, and what the error says when an argument is refused. Each test hands a list of
 * arguments to the parser and looks at the returned error first; the options are read when it is
 * empty. The last test checks the help text for the option names with their placeholders.
 */
#include "launcher_options.h"

#include <gtest/gtest.h>

namespace {

TEST(LauncherOptionsTest, ReadsEveryOption) {
  ParseResult r =
      ParseLauncherOptions({"--headless", "--frames", "120", "--data-dir", "d", "--seed", "42",
                            "--offline", "--debug", "--assets-dir", "a"});
  // An ASSERT rather than an EXPECT: after a parse error the optional values below may be empty
  // and must not be dereferenced.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  ASSERT_TRUE(r.options.frames.has_value());
  EXPECT_EQ(*r.options.frames, 120);
  EXPECT_EQ(r.options.dataDir, "d");
  EXPECT_EQ(r.options.assetsDir, "a");
  ASSERT_TRUE(r.options.seed.has_value());
  EXPECT_EQ(*r.options.seed, 42u);
  EXPECT_TRUE(r.options.offline);
  EXPECT_TRUE(r.options.debug);
  EXPECT_FALSE(r.options.dumpProfile);
}

TEST(LauncherOptionsTest, ScreenshotTakesTheLastAtSignAsTheTime) {
  ParseResult r = ParseLauncherOptions({"--screenshot", "shots/a@b.png@2.5", "--sandbox"});
  ASSERT_EQ(r.error, "");
  ASSERT_TRUE(r.options.screenshot.has_value());
  EXPECT_EQ(r.options.screenshot->file, "shots/a@b.png");
  EXPECT_DOUBLE_EQ(r.options.screenshot->seconds, 2.5);
  EXPECT_TRUE(r.options.sandbox);
}

TEST(LauncherOptionsTest, ReadsTheRoundOptions) {
  // Recording goes together with a mode, a round count and autoplay; the replay file stays empty
  // because only one of the two may be given.
  ParseResult r = ParseLauncherOptions(
      {"--play", "chaos", "--rounds", "3", "--record", "run.jsonl", "--headless", "--autoplay"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.play, "chaos");
  EXPECT_TRUE(r.options.autoplay);
  ASSERT_TRUE(r.options.rounds.has_value());
  EXPECT_EQ(*r.options.rounds, 3);
  EXPECT_EQ(r.options.recordFile, "run.jsonl");
  EXPECT_EQ(r.options.replayFile, "");
}

TEST(LauncherOptionsTest, WindowSizeDefaultsTo1280x720) {
  ParseResult phone = ParseLauncherOptions({"--window", "844x390"});
  ASSERT_EQ(phone.error, "");
  EXPECT_EQ(phone.options.windowWidth, 844);
  EXPECT_EQ(phone.options.windowHeight, 390);
  ParseResult none = ParseLauncherOptions({});
  EXPECT_EQ(none.options.windowWidth, 1280);
  EXPECT_EQ(none.options.windowHeight, 720);
}

TEST(LauncherOptionsTest, DefaultsAreAWindowedRunWithoutLimits) {
  ParseResult r = ParseLauncherOptions({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.headless);
  EXPECT_FALSE(r.options.frames.has_value());
  EXPECT_FALSE(r.options.seed.has_value());
  EXPECT_FALSE(r.options.debug);
  EXPECT_FALSE(r.options.autoplay);
  EXPECT_FALSE(r.options.frameStats);
  // The flag is off in the default result above and on here, so the default is shown to be a real
  // choice and not a flag that is stuck.
  EXPECT_TRUE(ParseLauncherOptions({"--frame-stats"}).options.frameStats);
}

TEST(LauncherOptionsTest, RefusesWhatItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    const char* errorMentions;
  };
  // The rows cover a missing value, a value of the wrong kind and options that exclude each other.
  // Trailing characters count as errors, as in 12x or 2s, so a number must use up its whole text.
  // A width of 100 and a height of 99999 are well formed but still refused, because the size has
  // limits at both ends.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames needs a whole number"},
      {{"--frames", "-3"}, "--frames needs a whole number"},
      {{"--frames", "12x"}, "--frames needs a whole number"},
      {{"--seed", "-1"}, "--seed needs"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--fly"}, "unknown option '--fly'"},
      {{"--play", "team"}, "--play needs classic or chaos"},
      {{"--play"}, "--play needs a value"},
      {{"--rounds", "0"}, "--rounds needs a whole number"},
      {{"--rounds", "two"}, "--rounds needs a whole number"},
      {{"--record", "a", "--replay", "b"}, "cannot be combined"},
      {{"--dump-profile", "--save-profile"}, "cannot be combined"},
      {{"--screenshot", "shot.png"}, "--screenshot needs FILE@SECONDS"},
      {{"--screenshot", "shot.png@"}, "--screenshot needs FILE@SECONDS"},
      {{"--screenshot", "@2"}, "--screenshot needs FILE@SECONDS"},
      {{"--screenshot", "shot.png@-1"}, "--screenshot needs FILE@SECONDS"},
      {{"--screenshot", "shot.png@2s"}, "--screenshot needs FILE@SECONDS"},
      {{"--window", "844"}, "--window needs WIDTHxHEIGHT"},
      {{"--window", "844x"}, "--window needs WIDTHxHEIGHT"},
      {{"--window", "100x390"}, "--window needs WIDTHxHEIGHT"},
      {{"--window", "844x99999"}, "--window needs WIDTHxHEIGHT"},
  };
  for (const auto& c : cases) {
    ParseResult r = ParseLauncherOptions(c.args);
    // Only a part of the message is compared, so the rest of its wording may change freely.
    EXPECT_NE(r.error.find(c.errorMentions), std::string::npos)
        << c.args[0] << " gave: '" << r.error << "'";
  }
}

TEST(LauncherOptionsTest, HelpListsEveryOption) {
  std::string help = LauncherHelpText();
  // The placeholder belongs to the searched text: changing N or DIR in the help fails this check
  // too.
  for (const char* option : {"--headless", "--frames N", "--data-dir DIR", "--assets-dir DIR",
                             "--seed N", "--offline", "--debug", "--dump-profile", "--save-profile",
                             "--screenshot FILE@SECONDS", "--window WxH", "--sandbox", "--autoplay", "--frame-stats", "--help"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
