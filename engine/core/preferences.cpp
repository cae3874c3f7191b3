#include "engine/core/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

Preferences*& InstalledShared() {
  static Preferences* store = nullptr;
  return store;
}

// "20261222-224653" in UTC: sortable, and legal in every file system's names.
std::string TimestampText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// A free name beside `file` for keeping a damaged copy; never an existing file.
fs::path BackupPathFor(const fs::path& file) {
  const std::string base = file.filename().string() + ".damaged-" + TimestampText();
  fs::path candidate = file.parent_path() / base;
  std::error_code ec;
  for (int n = 1; fs::exists(candidate, ec); ++n) {
    candidate = file.parent_path() / (base + "-" + std::to_string(n));
  }
  return candidate;
}

// Temporary files of saves that never reached their rename (a crash, a power cut): the legacy
// "<name>.tmp" and "<name>.tmp-<pid>-<n>" of processes that are gone. A live process's file is
// left alone, since it may be renaming it right now.
void RemoveStaleTempFiles(const fs::path& file) {
  const std::string prefix = file.filename().string() + ".tmp";
  std::error_code ec;
  fs::directory_iterator it(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !it->is_regular_file(ec)) continue;
    const std::string rest = name.substr(prefix.size());
    bool stale = rest.empty();
    if (rest.size() > 1 && rest[0] == '-') {
      const long pid = std::strtol(rest.c_str() + 1, nullptr, 10);
      stale = pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }
    if (stale) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// Writes all of `data` to `path` and forces it to the disk before returning true.
// `created` tells whether a file of ours was left at `path` (to be removed on failure); whatever
// was there before an unsuccessful open is not ours to delete.
bool WriteDurably(const fs::path& path, const std::string& data, std::string& error,
                  bool& created) {
  created = false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create '" + path.string() + "': " + ErrnoText();
    return false;
  }
  created = true;
  std::FILE* out = ::fdopen(fd, "wb");
  if (out == nullptr) {
    error = "cannot open '" + path.string() + "': " + ErrnoText();
    ::close(fd);
    return false;
  }
  bool ok = std::fwrite(data.data(), 1, data.size(), out) == data.size();
  ok = ok && std::fflush(out) == 0;
  ok = ok && ::fsync(fd) == 0;
  if (!ok) error = "cannot write '" + path.string() + "': " + ErrnoText();
  if (std::fclose(out) != 0 && ok) {
    error = "cannot close '" + path.string() + "': " + ErrnoText();
    ok = false;
  }
  return ok;
}

// After a rename the folder entry itself must reach the disk too, or a power cut may undo it.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(fs::path file) : file_(std::move(file)) {}

bool Preferences::Load(DamagedFile damaged) {
  values_.clear();
  fileLeftUnread_ = false;
  if (file_.empty()) return true;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return true;

  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    // Unreadable but present: leave it alone (it may be fine) and run on an empty store.
    fileLeftUnread_ = true;
    Log::Error("Preferences: cannot read '" + file_.string() + "'; starting with empty settings");
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  in.close();
  RemoveStaleTempFiles(file_);

  // Whole-file faults (not JSON, not an object) leave nothing to keep; a key of a kind the store
  // does not hold (a real number, a list, ...) is set aside alone and every other key is kept.
  std::string problem;
  decltype(values_) loaded;
  JsonReadError error;
  const auto doc = ReadJson(buffer.str(), file_.filename().string(), &error);
  if (!doc) {
    problem = error.message;
  } else if (!doc->is_object()) {
    problem = "not a JSON object";
  } else {
    std::string skipped;
    for (const auto& [key, value] : doc->items()) {
      if (value.is_string()) {
        loaded.emplace(key, value.get<std::string>());
      } else if (value.is_number_integer() &&
                 (!value.is_number_unsigned() ||
                  value.get<std::uint64_t>() <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        loaded.emplace(key, value.get<std::int64_t>());
      } else {
        skipped += (skipped.empty() ? "'" : ", '") + key + "' (" + value.type_name() + ")";
      }
    }
    if (!skipped.empty()) problem = "keys that are neither a string nor an integer: " + skipped;
  }

  if (problem.empty()) {
    values_ = std::move(loaded);
    return true;
  }
  const std::size_t kept = loaded.size();
  values_ = std::move(loaded);
  const std::string keptText = kept == 0 ? "empty settings"
                                         : "the " + std::to_string(kept) + " readable keys";

  if (damaged == DamagedFile::LeaveInPlace) {
    fileLeftUnread_ = true;
    Log::Error("Preferences file '" + file_.string() + "' is damaged (" + problem +
               "); reading on with " + keptText + " and leaving the file as it is");
    return false;
  }
  const fs::path backup = BackupPathFor(file_);
  fs::rename(file_, backup, ec);
  if (ec) {
    fileLeftUnread_ = true;
    Log::Error("Preferences file '" + file_.string() + "' is damaged (" + problem +
               ") and could not be moved aside (" + ec.message() + "); starting with " +
               keptText + ", the file is left as it is");
  } else {
    Log::Error("Preferences file '" + file_.string() + "' is damaged (" + problem +
               "); kept it as '" + backup.string() + "' and started with " + keptText);
  }
  return false;
}

bool Preferences::Save() {
  if (file_.empty()) return true;

  std::error_code ec;
  if (fileLeftUnread_) {
    if (fs::exists(file_, ec)) {
      Log::Error("Preferences: not saving over '" + file_.string() +
                 "', which could not be read and was left as it is; move it aside to save again");
      return false;
    }
    fileLeftUnread_ = false;  // moved away meanwhile: nothing of it can be lost now
  }

  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      doc[key] = *text;
    } else {
      doc[key] = std::get<std::int64_t>(value);
    }
  }
  // Invalid UTF-8 in a value is written replaced rather than failing the whole save.
  const std::string data = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  const fs::path folder = file_.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) {
      Log::Error("Preferences: cannot create the folder '" + folder.string() +
                 "': " + ec.message());
      return false;
    }
  }

  // A name of this save's own: two processes saving at once never write the same temporary file.
  static std::atomic<unsigned> saveCount{0};
  fs::path temp = file_;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++saveCount);
  std::string error;
  bool created = false;
  if (!WriteDurably(temp, data, error, created)) {
    if (created) fs::remove(temp, ec);
    Log::Error("Preferences: save failed, " + error + "; the previous file is unchanged");
    return false;
  }
  fs::rename(temp, file_, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    Log::Error("Preferences: save failed, cannot replace '" + file_.string() +
               "': " + ec.message() + "; the previous file is unchanged");
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool Preferences::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : fallback;
}

std::int64_t Preferences::GetInt(const std::string& key, std::int64_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* number = std::get_if<std::int64_t>(&it->second);
  return number != nullptr ? *number : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
}

void Preferences::SetInt(const std::string& key, std::int64_t value) {
  values_[key] = value;
}

void Preferences::DeleteKey(const std::string& key) {
  values_.erase(key);
}

void Preferences::DeleteAll() {
  values_.clear();
}

Preferences& Preferences::Shared() {
  if (InstalledShared() != nullptr) return *InstalledShared();
  static Preferences inMemory;
  return inMemory;
}

void Preferences::InstallShared(Preferences* store) {
  InstalledShared() = store;
}

}  // namespace engine
