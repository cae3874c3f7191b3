#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace ZUVUtility {

// A colour as red, green, blue, alpha, 0 to 255 each.
struct LogColor {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// An optional on-screen log panel, fed only by direct calls (not by ZUVLogger): pinned lines on
// top, then a separator, then the newest log lines. text() is what the panel shows.
class ZUVLogText : public engine::Behaviour {
 public:
  static ZUVLogText* _Instance;
  static ZUVLogText* Instance() { return _Instance; }

  ZUVLogText();
  ~ZUVLogText() override;

  std::uint32_t PinLogCount = 5;
  std::uint32_t LogCount = 100;
  std::vector<std::string> _colors{"#FFFFFF", "#00FF00", "#FFFF00"};

  void Log(std::string_view msg, LogColor color);
  void PinLog(std::string_view msg, LogColor color, bool clearOld);
  // "<b>[HH:mm:ss] -</b> <color=#RRGGBBAA>msg</color>"
  static std::string FormatMsg(std::string_view time, std::string_view msg, LogColor color);
  const std::string& text() const { return text_; }

 private:
  void Redraw();
  std::vector<std::string> _logs;     // newest first
  std::vector<std::string> _pinLogs;  // newest first
  std::string text_;
};

}  // namespace ZUVUtility
