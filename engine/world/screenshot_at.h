#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/frame_loop.h"

namespace engine {

class Renderer;

// One "--screenshot FILE@SECONDS" request.
struct ScreenshotRequest {
  std::filesystem::path file;
  double seconds = 0.0;  // game time
};

// Parses "FILE@SECONDS" (the last '@' splits; SECONDS >= 0). Nothing when malformed.
std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text);

// Saves one PNG of the first frame drawn at or after a moment of game time, in windowed and
// headless runs alike. It reads the frame back in the Draw stage after the world and its
// overlays were drawn and before the window shows it (world_order::kScreenshot).
class ScreenshotAt {
 public:
  ScreenshotAt(FrameLoop& loop, Renderer& renderer, ScreenshotRequest request);
  ~ScreenshotAt();
  ScreenshotAt(const ScreenshotAt&) = delete;
  ScreenshotAt& operator=(const ScreenshotAt&) = delete;

  bool taken() const { return taken_; }
  // Whether the PNG was written (false also before it was taken).
  bool saved() const { return saved_; }
  const ScreenshotRequest& request() const { return request_; }

 private:
  FrameLoop& loop_;
  Renderer& renderer_;
  ScreenshotRequest request_;
  FrameLoop::CallbackId callback_ = 0;
  bool taken_ = false;
  bool saved_ = false;
};

}  // namespace engine
