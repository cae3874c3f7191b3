/*
 * Keeps the panel's pinned and ordinary lines and turns them into one rich-text string. Each Log
 * or PinLog call stamps the message with the local time, puts it at the front of its list, drops
 * the oldest lines over the limit and rebuilds the whole text.
 */
#include "game/ads/zuv_log_text.h"

#include <cstdio>
#include <ctime>

namespace ZUVUtility {
namespace {
std::string ClockText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
  return buffer;
}
}  // namespace

ZUVLogText* ZUVLogText::_Instance = nullptr;

ZUVLogText::ZUVLogText() {
  // The newest panel takes over as the instance.
  _Instance = this;
}

ZUVLogText::~ZUVLogText() {
  // An older panel being destroyed must not unregister a newer one.
  if (_Instance == this) _Instance = nullptr;
}

std::string ZUVLogText::FormatMsg(std::string_view time, std::string_view msg, LogColor c) {
  char colour[16];
  // Yellow at full alpha (255, 255, 0, 255) gives "#FFFF00FF": nine characters and the terminator
  // fit the buffer.
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return "<b>[" + std::string(time) + "] -</b> <color=" + colour + ">" + std::string(msg) +
         "</color>";
}

void ZUVLogText::Log(std::string_view msg, LogColor color) {
  _logs.insert(_logs.begin(), FormatMsg(ClockText(), msg, color));
  while (_logs.size() > LogCount) _logs.pop_back();
  Redraw();
}

void ZUVLogText::PinLog(std::string_view msg, LogColor color, bool clearOld) {
  // Cleared before the insert, so the new line survives.
  if (clearOld) _pinLogs.clear();
  _pinLogs.insert(_pinLogs.begin(), FormatMsg(ClockText(), msg, color));
  while (_pinLogs.size() > PinLogCount) _pinLogs.pop_back();
  Redraw();
}

void ZUVLogText::Redraw() {
  std::string out;
  for (std::size_t i = 0; i < _pinLogs.size(); ++i) {
    if (i > 0) out += "\n";
    out += _pinLogs[i];
  }
  // The separator is written even when either list is empty.
  out += "\n<color=#decf90>-----------------</color>\n";
  for (std::size_t i = 0; i < _logs.size(); ++i) {
    if (i > 0) out += "\n";
    out += _logs[i];
  }
  text_ = std::move(out);
}

}  // namespace ZUVUtility
