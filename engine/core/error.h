#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The one exception type of the engine. Framework misuse (adding a component that is present,
// a second services entity, ...) and broken content raise it; `hint` says how to avoid it.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::string hint = {})
      : std::runtime_error(message), hint_(std::move(hint)) {}

  const std::string& hint() const noexcept { return hint_; }

 private:
  std::string hint_;
};

}  // namespace engine
