#pragma once

namespace engine::ecs {

// Base of every system; a system implements any of the step interfaces below. The virtual base
// lets one class (a Feature, say) implement several of them and still be one ISystem.
class ISystem {
 public:
  virtual ~ISystem() = default;
};

// Run once, before the first frame.
class IInitializeSystem : public virtual ISystem {
 public:
  virtual void Initialize() = 0;
};

// Run every frame.
class IExecuteSystem : public virtual ISystem {
 public:
  virtual void Execute() = 0;
};

// Run every frame after every system's Execute.
class ICleanupSystem : public virtual ISystem {
 public:
  virtual void Cleanup() = 0;
};

}  // namespace engine::ecs
