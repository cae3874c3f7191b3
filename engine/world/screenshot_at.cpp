/*
 * Parses a request for a timed screenshot and carries it out from a Draw callback that removes
 * itself after one attempt.
 */
#include "engine/world/screenshot_at.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/world/world.h"

namespace engine {

std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text) {
  const auto at = text.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= text.size()) return std::nullopt;
  const std::string number(text.substr(at + 1));
  char* end = nullptr;
  const double seconds = std::strtod(number.c_str(), &end);
  // Trailing text fails the parse, and the negated comparison also rejects NaN.
  if (end == number.c_str() || *end != '\0' || !(seconds >= 0.0)) return std::nullopt;
  return ScreenshotRequest{std::filesystem::path(std::string(text.substr(0, at))), seconds};
}

ScreenshotAt::ScreenshotAt(FrameLoop& loop, Renderer& renderer, ScreenshotRequest request)
    : loop_(loop), renderer_(renderer), request_(std::move(request)) {
  callback_ = loop_.Add(FrameStage::Draw, world_order::kScreenshot, [this] {
    // The small margin absorbs rounding in the clock, so 1.9999999999 counts as 2.
    if (taken_ || loop_.time().time() + 1e-9 < request_.seconds) return;
    // Set before saving, so a failed save is not tried again.
    taken_ = true;
    saved_ = renderer_.SaveScreenshot(request_.file);
    if (saved_) {
      Log::Info("screenshot at " + std::to_string(loop_.time().time()) +
                " s: " + request_.file.string());
    }
    loop_.Remove(callback_);
  });
}

ScreenshotAt::~ScreenshotAt() {
  if (!taken_) loop_.Remove(callback_);
}

}  // namespace engine
