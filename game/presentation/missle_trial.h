#pragma once

#include "engine/scene/behaviour.h"

// On a missile's object: whenever the object is deactivated (back in its pool), its trail and
// particles are cleared, so that a reused missile draws no streak from its old place.
class MissleTrial : public engine::Behaviour {
 protected:
  void OnDisable() override;
};
