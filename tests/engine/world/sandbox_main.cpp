// A stand-alone launcher for the sandbox while the main launcher's option lands:
//   world_sandbox [--window] [--script] [--frames N] [--screenshot FILE@SECONDS] [--seed N]
//   [--arena Prefabs/Map_dld] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/sandbox.h"

// Turns the command line into SandboxOptions and returns whatever RunSandbox returns as the exit
// code. Arguments are read from left to right, so a repeated option replaces its earlier value,
// and an argument that cannot be used ends the program with code 2 before the sandbox starts.
int main(int argc, char** argv) {
  SandboxOptions options;
  options.assetRoot = TANKARENA_TEST_ASSETS;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but comes last fails its branch and falls through to the
    // unknown option message.
    const bool hasValue = i + 1 < argc;
    if (arg == "--window") {
      options.headless = false;
    } else if (arg == "--script") {
      options.scriptedDrive = true;
    } else if (arg == "--frames" && hasValue) {
      options.frames = std::atoll(argv[++i]);
    } else if (arg == "--arena" && hasValue) {
      options.arena = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--size" && hasValue) {
      std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
    } else if (arg == "--screenshot" && hasValue) {
      options.screenshot = engine::ParseScreenshotRequest(argv[++i]);
      if (!options.screenshot) {
        std::fprintf(stderr, "--screenshot wants FILE@SECONDS\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  return RunSandbox(options);
}
