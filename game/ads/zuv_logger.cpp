/*
 * Writes the ad library's messages to the engine's debug log. Every Log and PinLog overload ends
 * in Print(), which adds the local time and the tag through Format().
 */
#include "game/ads/zuv_logger.h"

#include <ctime>

#include "engine/core/log.h"

namespace ZUVUtility {

bool ZUVLogger::LogEnabled = true;

namespace {
void Print(std::string_view msg) {
  // Checked first, so a silent build skips the time lookup and the formatting.
  if (!engine::Log::DebugEnabled()) return;
  engine::Log::Debug(ZUVLogger::Format(ZUVLogger::LocalTimeText(), msg));
}
}  // namespace

// Format("T", "hi") gives "\n[T] [ZUVLogger] hi\n".
std::string ZUVLogger::Format(std::string_view localTime, std::string_view msg) {
  std::string line = "\n[";
  line += localTime;
  line += "] [ZUVLogger] ";
  line += msg;
  line += "\n";
  return line;
}

std::string ZUVLogger::LocalTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The text takes 19 characters and a terminator.
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

void ZUVLogger::Log(std::string_view msg) {
  Print(msg);
}
void ZUVLogger::Log(std::string_view msg, std::string_view) {
  Print(msg);
}
void ZUVLogger::PinLog(std::string_view msg, bool) {
  Print(msg);
}
void ZUVLogger::PinLog(std::string_view msg, std::string_view, bool) {
  Print(msg);
}

}  // namespace ZUVUtility
