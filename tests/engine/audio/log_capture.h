/*
 * Replaces the engine's log sink with one that copies each line into a vector and puts the
 * previous sink back on destruction, so nested captures must end in reverse order.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

// Collects the engine's log lines for the lifetime of the object.
class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::Log::SetSink(
        [this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
  }
  ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
  // The installed sink holds this, so the object must stay at one address.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // Lines that mention `text`.
  int Count(std::string_view text) const {
    int count = 0;
    for (const auto& line : lines_) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  engine::Log::Sink previous_;
  std::vector<std::string> lines_;
};
