#pragma once

namespace engine::ecs {

// Base of every component record. Components are plain data: the context pools instances per
// component index and hands them out again, so a component keeps no state beyond its fields.
class IComponent {
 public:
  IComponent() = default;
  IComponent(const IComponent&) = default;
  IComponent& operator=(const IComponent&) = default;
  virtual ~IComponent() = default;
};

}  // namespace engine::ecs
