#include "engine/analytics/analytics_sim.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::analytics {
namespace {
AnalyticsSim* g_shared = nullptr;

// Length of the UTF-8 prefix of at most `limit` characters.
std::size_t PrefixBytes(std::string_view text, std::size_t limit) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the first byte of a character is counted. With a limit of 2, "aéb" (bytes a, C3, A9, b)
    // returns 3, which keeps both bytes of the é.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (chars == limit) return i;
    ++chars;
  }
  return text.size();
}
}  // namespace

AnalyticsSim::AnalyticsSim() : AnalyticsSim(AnalyticsSettings{}) {}

AnalyticsSim::AnalyticsSim(AnalyticsSettings settings) : settings_(std::move(settings)) {}

AnalyticsSim::~AnalyticsSim() {
  // The installed pointer is not owned, so it is cleared here before it can dangle; another
  // installed instance stays in place.
  if (g_shared == this) g_shared = nullptr;
}

double AnalyticsSim::Now() const {
  double t = clock_ ? clock_() : Time::Shared().WaitRealNow();
  // Rounded to whole milliseconds: 1.23456 becomes 1.235.
  return std::round(t * 1000.0) / 1000.0;
}

void AnalyticsSim::Update(double seconds) {
  elapsed_ += std::max(0.0, seconds);
  // Callbacks may schedule more; those wait for a later Update.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->at <= elapsed_) {
      // Moved out before any callback runs, because an After() call from a callback may reallocate
      // pending_.
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Earliest due time first. The serial settles ties in the order of scheduling, which std::sort
  // alone would not keep.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.at != b.at ? a.at < b.at : a.serial < b.serial;
  });
  for (auto& p : due) p.callback();
}

void AnalyticsSim::After(double seconds, std::function<void()> callback) {
  pending_.push_back({elapsed_ + std::max(0.0, seconds), serial_++, std::move(callback)});
}

std::string AnalyticsSim::Limit(std::string_view text, std::size_t limit, std::string_view what) {
  std::size_t bytes = PrefixBytes(text, limit);
  if (bytes == text.size()) return std::string(text);
  // The key includes `what`, so the same text cut as a name and as a value is warned about once
  // for each.
  std::string key = std::string(what) + "\n" + std::string(text);
  if (warned_.insert(key).second) {
    Log::Warning("analytics: " + std::string(what) + " longer than " + std::to_string(limit) +
                 " characters cut: \"" + std::string(text) + "\"");
  }
  return std::string(text.substr(0, bytes));
}

void AnalyticsSim::Append(const std::string& file, const nlohmann::ordered_json& line) {
  // One failed open stops all later writing, including to files that are already open.
  if (settings_.folder.empty() || folderFailed_) return;
  auto it = std::find_if(files_.begin(), files_.end(),
                         [&](const auto& entry) { return entry.first == file; });
  if (it == files_.end()) {
    std::filesystem::path dir = settings_.folder / "analytics";
    std::error_code ec;
    // The error code only keeps this from throwing; a folder that could not be made shows up as a
    // failed open below.
    std::filesystem::create_directories(dir, ec);
    std::ofstream out(dir / file, std::ios::app);
    if (!out) {
      folderFailed_ = true;
      Log::Warning("analytics: cannot write " + (dir / file).string() +
                   "; events are not recorded");
      return;
    }
    files_.emplace_back(file, std::move(out));
    // emplace_back may have moved the elements, so the iterator is taken afresh.
    it = files_.end() - 1;
  }
  // One line per event, flushed at once, so a crash loses at most the event in progress.
  it->second << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  it->second.flush();
}

AnalyticsSim& AnalyticsSim::Shared() {
  static AnalyticsSim fallback;
  return g_shared != nullptr ? *g_shared : fallback;
}

void AnalyticsSim::InstallShared(AnalyticsSim* sim) {
  g_shared = sim;
}

}  // namespace engine::analytics
