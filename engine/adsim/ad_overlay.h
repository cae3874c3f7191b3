#pragma once

#include <SDL.h>

#include <functional>
#include <string>

namespace engine {
class TextCache;
}

namespace engine::adsim {

enum class AdKind { Interstitial, Rewarded };
// How a shown advertisement ended: watched to its end (or, for an interstitial, closed once it
// could be), or closed early (a rewarded one that earns nothing).
enum class AdEnd { Completed, Skipped };

// The full-screen "advertisement" of the simulated networks: a coloured panel naming the network,
// a countdown and a close button (Escape closes too). An interstitial can be closed after
// kInterstitialCloseDelay seconds; a rewarded one at any time, and closing it before its end
// skips it. With auto-close on (headless runs) an advertisement ends by itself after its length.
class AdOverlay {
 public:
  static constexpr double kInterstitialCloseDelay = 5.0;

  bool active() const { return active_; }
  AdKind kind() const { return kind_; }
  const std::string& network() const { return network_; }
  double elapsed() const { return elapsed_; }
  double length() const { return length_; }

  // Puts an advertisement up; `onEnd` runs once when it goes. False when one is up already.
  bool Begin(AdKind kind, std::string network, double lengthSeconds,
             std::function<void(AdEnd)> onEnd);
  // Advances the countdown; with auto-close, ends the advertisement at its length.
  void Advance(double seconds);
  bool canClose() const;
  // The player's close: false when nothing is up or it cannot be closed yet.
  bool Close();
  // Runs the advertisement to its end and closes it (scripted runs and tests).
  bool Finish();

  void SetAutoClose(bool autoClose) { autoClose_ = autoClose; }
  bool autoClose() const { return autoClose_; }

  // Window input while an advertisement is up: Escape, or a click on the close button. Returns
  // true when the event was taken (every pointer and key event is, while up).
  bool HandleEvent(const SDL_Event& event, int screenWidth, int screenHeight);
  // Draws the overlay over the frame (nothing when none is up).
  void Draw(SDL_Renderer* renderer, TextCache* texts, int screenWidth, int screenHeight) const;
  // The close button, in pixels.
  static SDL_Rect CloseButton(int screenWidth, int screenHeight);

 private:
  void End(AdEnd end);

  bool active_ = false;
  AdKind kind_ = AdKind::Interstitial;
  std::string network_;
  double length_ = 0.0;
  double elapsed_ = 0.0;
  bool autoClose_ = false;
  std::function<void(AdEnd)> onEnd_;
};

}  // namespace engine::adsim
