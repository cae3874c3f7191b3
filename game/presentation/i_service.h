#pragma once

// The common base of the services that the service container creates and owns (sound, camera,
// ads, arena creation). It carries no operations; the virtual destructor lets the container hold
// services through it.
class IService {
 public:
  virtual ~IService() = default;
};
