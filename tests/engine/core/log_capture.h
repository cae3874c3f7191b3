#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

// Collects every log line written while it lives, then restores the previous output.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  LogCapture() {
    previous_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }

  // How many lines contain every one of `parts`.
  int CountContaining(std::initializer_list<std::string_view> parts) const {
    int count = 0;
    for (const auto& line : lines_) {
      bool all = true;
      for (auto part : parts) all = all && line.text.find(part) != std::string::npos;
      count += all ? 1 : 0;
    }
    return count;
  }

 private:
  engine::Log::Sink previous_;
  std::vector<Line> lines_;
};

}  // namespace testing_support
