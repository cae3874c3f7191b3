/*
 * Maps curve names to easing curves and evaluates a curve at a fraction of its running time. A
 * caller can resolve a name once with EaseFromName, then pass the resulting value to EaseProgress
 * as time advances. Neither function keeps state between calls.
 */
#include "engine/ui/ui_ease.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

// The array size is explicit, so a new entry must raise it. A curve named here also needs its own
// case in EaseProgress, or it plays as linear.
constexpr std::array<std::pair<std::string_view, Ease>, 14> kNames{{
    {"Linear", Ease::Linear},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"OutElastic", Ease::OutElastic},
    {"OutBounce", Ease::OutBounce},
}};

}  // namespace

float EaseProgress(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Ends exactly on 1, whatever rounding the curve's float arithmetic would leave.
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  // Running from 0 to 1 yields a plain fraction: InQuad at 0.5 gives 0.25.
  switch (ease) {
    case Ease::Linear:
      return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad:
      return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
      return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
      return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic:
      return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
      return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic:
      return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine:
      return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine:
      return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine:
      return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack:
      return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
      return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::OutElastic:
      return E::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::OutBounce:
      return E::bounceOut.run(t, 0.0f, 1.0f);
  }
  // Reached for a value without a case: progress stays linear.
  return t;
}

// Matching is case-sensitive; on a miss `out` keeps the caller's value.
bool EaseFromName(std::string_view name, Ease& out) {
  for (const auto& [n, e] : kNames) {
    if (n == name) {
      out = e;
      return true;
    }
  }
  return false;
}

}  // namespace engine
