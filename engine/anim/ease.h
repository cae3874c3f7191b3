#pragma once

namespace engine {

// Easing curves of a tween: how the eased progress follows the time fraction. The curves are
// tweeny's; `OutQuad` is the default of every tween but the rotation shake (`Linear`).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutElastic,
  OutBounce,
};

}  // namespace engine
