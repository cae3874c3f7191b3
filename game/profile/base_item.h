#pragma once

// The common base of pooled game objects and per-round data records. It carries no state; the
// virtual destructor lets pools hold any derived object by base pointer.
class BaseItem {
 public:
  virtual ~BaseItem() = default;
};
