/*
 * Runs one full-screen advertisement at a time on a clock fed from outside, and draws it with SDL.
 * Begin stores the kind, length and end callback, Advance adds time, and Close, Finish or
 * auto-close lead to End, the one place where the callback is run. Input and drawing share
 * canClose and CloseButton, so the button drawn is the button that can be hit. Without auto-close,
 * reaching the length does not take the advertisement down; it waits for a close.
 */
#include "engine/adsim/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/text_cache.h"

namespace engine::adsim {

bool AdOverlay::Begin(AdKind kind, std::string network, double lengthSeconds,
                      std::function<void(AdEnd)> onEnd) {
  // A second advertisement is refused rather than queued: its `onEnd` is dropped without being
  // run, and the one already up is untouched.
  if (active_) return false;
  active_ = true;
  kind_ = kind;
  network_ = std::move(network);
  length_ = std::max(0.0, lengthSeconds);
  elapsed_ = 0.0;
  onEnd_ = std::move(onEnd);
  return true;
}

void AdOverlay::Advance(double seconds) {
  if (!active_) return;
  elapsed_ += std::max(0.0, seconds);
  if (autoClose_ && elapsed_ >= length_) End(AdEnd::Completed);
}

bool AdOverlay::canClose() const {
  if (!active_) return false;
  // The delay holds whatever the length is: an interstitial of 3 s still cannot be closed by the
  // player before 5 s.
  return kind_ == AdKind::Rewarded || elapsed_ >= kInterstitialCloseDelay;
}

bool AdOverlay::Close() {
  if (!canClose()) return false;
  // A 15 s rewarded one closed at 14.9 s is Skipped and at 15 s Completed; a 6 s interstitial
  // closed at 5 s is Completed.
  End(kind_ == AdKind::Rewarded && elapsed_ < length_ ? AdEnd::Skipped : AdEnd::Completed);
  return true;
}

bool AdOverlay::Finish() {
  if (!active_) return false;
  // Goes past the close delay, since canClose is not asked; the max keeps a time that has already
  // run beyond the length.
  elapsed_ = std::max(elapsed_, length_);
  End(AdEnd::Completed);
  return true;
}

void AdOverlay::End(AdEnd end) {
  // Cleared before the callback runs, or a Begin made from inside it would be refused.
  active_ = false;
  // The callback may put the next advertisement up.
  auto done = std::move(onEnd_);
  // Emptied before the call, not after it, because by then it may hold the callback of an
  // advertisement begun inside `done`.
  onEnd_ = nullptr;
  if (done) done(end);
}

SDL_Rect AdOverlay::CloseButton(int screenWidth, int screenHeight) {
  // At 1280 x 720 the size is 720 / 12 = 60 and the margin 20, giving a button at (1200, 20);
  // small windows keep at least 32 pixels.
  int size = std::max(32, std::min(screenWidth, screenHeight) / 12);
  return SDL_Rect{screenWidth - size - size / 3, size / 3, size, size};
}

bool AdOverlay::HandleEvent(const SDL_Event& event, int screenWidth, int screenHeight) {
  if (!active_) return false;
  switch (event.type) {
    case SDL_KEYDOWN:
      // The key is taken even when Close refuses, so it does not reach the game under the
      // advertisement.
      if (event.key.keysym.sym == SDLK_ESCAPE) Close();
      return true;
    case SDL_MOUSEBUTTONDOWN: {
      SDL_Rect button = CloseButton(screenWidth, screenHeight);
      SDL_Point p{event.button.x, event.button.y};
      if (SDL_PointInRect(&p, &button) == SDL_TRUE) Close();
      return true;
    }
    case SDL_FINGERDOWN: {
      SDL_Rect button = CloseButton(screenWidth, screenHeight);
      // SDL gives finger positions as fractions of the window, so 0.95 across a width of 1280
      // becomes pixel 1216.
      SDL_Point p{static_cast<int>(event.tfinger.x * static_cast<float>(screenWidth)),
                  static_cast<int>(event.tfinger.y * static_cast<float>(screenHeight))};
      if (SDL_PointInRect(&p, &button) == SDL_TRUE) Close();
      return true;
    }
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

namespace {
void DrawLabel(SDL_Renderer* renderer, TextCache* texts, const std::string& text, int size,
               int centreX, int centreY) {
  if (texts == nullptr) return;
  const TextTexture* t = texts->Get(text, size, true);
  if (t == nullptr || !t->texture) return;
  SDL_Rect dst{centreX - t->width / 2, centreY - t->height / 2, t->width, t->height};
  // Colour and alpha modulation stay on an SDL texture between uses, so a cached one is set back
  // to plain before it is copied.
  SDL_SetTextureColorMod(t->texture.get(), 255, 255, 255);
  SDL_SetTextureAlphaMod(t->texture.get(), 255);
  SDL_RenderCopy(renderer, t->texture.get(), nullptr, &dst);
}
}  // namespace

void AdOverlay::Draw(SDL_Renderer* renderer, TextCache* texts, int w, int h) const {
  if (!active_ || renderer == nullptr) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 10, 12, 20, 235);
  SDL_Rect screen{0, 0, w, h};
  SDL_RenderFillRect(renderer, &screen);
  // The "advertisement": a panel in the network's colour with a progress bar.
  SDL_Rect panel{w / 6, h / 6, w * 2 / 3, h * 2 / 3};
  Uint8 r = 60, g = 90, b = 200;
  if (network_ == "Facebook") r = 40, g = 70, b = 160;
  if (network_ == "Unity") r = 70, g = 70, b = 70;
  if (network_ == "Admob") r = 30, g = 140, b = 80;
  SDL_SetRenderDrawColor(renderer, r, g, b, 255);
  SDL_RenderFillRect(renderer, &panel);
  // A zero length counts as finished and avoids the division; the cap is needed because time runs
  // on past the length.
  double progress = length_ > 0.0 ? std::min(1.0, elapsed_ / length_) : 1.0;
  SDL_Rect bar{panel.x, panel.y + panel.h - 12, static_cast<int>(panel.w * progress), 12};
  SDL_SetRenderDrawColor(renderer, 255, 210, 60, 255);
  SDL_RenderFillRect(renderer, &bar);

  std::string title = (kind_ == AdKind::Rewarded ? "Rewarded video" : "Advertisement");
  DrawLabel(renderer, texts, title + " - " + network_, std::max(16, h / 18), w / 2,
            panel.y + panel.h / 3);
  // Rounded up, so 0.8 s left still shows as 1 and the reward text waits for the moment when Close
  // reports Completed.
  int left = static_cast<int>(std::ceil(std::max(0.0, length_ - elapsed_)));
  std::string line;
  if (kind_ == AdKind::Rewarded) {
    line = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned - close";
  } else if (!canClose()) {
    line = "Close in " + std::to_string(static_cast<int>(
                             std::ceil(kInterstitialCloseDelay - elapsed_)));
  } else {
    line = left > 0 ? std::to_string(left) + " s" : "Close to continue";
  }
  DrawLabel(renderer, texts, line, std::max(14, h / 24), w / 2, panel.y + panel.h * 2 / 3);

  SDL_Rect button = CloseButton(w, h);
  Uint8 shade = canClose() ? 230 : 110;
  SDL_SetRenderDrawColor(renderer, shade, shade, shade, 255);
  SDL_RenderFillRect(renderer, &button);
  SDL_SetRenderDrawColor(renderer, 20, 20, 20, 255);
  int m = button.w / 4;
  SDL_RenderDrawLine(renderer, button.x + m, button.y + m, button.x + button.w - m,
                     button.y + button.h - m);
  SDL_RenderDrawLine(renderer, button.x + button.w - m, button.y + m, button.x + m,
                     button.y + button.h - m);
}

}  // namespace engine::adsim
