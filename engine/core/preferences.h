#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// Key-value store for strings and integers, kept as one JSON object in a file (each key maps to a
// JSON string or integer). Changes stay in memory until Save(); Save() writes atomically
// (temporary file, flush, rename), so a crash never leaves a half-written file.
class Preferences {
 public:
  // An in-memory store with no file (tests); Save() then does nothing and returns true.
  Preferences();
  // A store backed by `file`. Call Load() to read it.
  explicit Preferences(std::filesystem::path file);

  // What Load does with a damaged file: set it aside (the normal case), or, for a store that is
  // only read and never saved (a dump), leave it untouched.
  enum class DamagedFile { SetAside, LeaveInPlace };

  // Reads the file. A missing file gives an empty store. A damaged file is renamed aside to
  // "<name>.damaged-<timestamp>" (or left in place when asked) with one clear log line, and false
  // is returned. What can still be read is kept: when the file is a JSON object, every key holding
  // a string or an integer is loaded and only keys of other kinds are dropped (the renamed file
  // keeps them); a file that is not a JSON object at all gives an empty store.
  bool Load(DamagedFile damaged = DamagedFile::SetAside);
  // Writes the whole store atomically. False (and a logged line) when the write failed, and also
  // when the last Load left an unread file in place (damaged and not moved aside, or unreadable):
  // that file is never replaced by a save, so nothing it held is lost without a trace.
  bool Save();

  bool HasKey(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, std::int64_t value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::filesystem::path& file() const { return file_; }

  // The process-wide store used by the game; the launcher installs it at start-up. Tests may
  // install their own. Returns an in-memory store when nothing was installed.
  static Preferences& Shared();
  static void InstallShared(Preferences* store);

 private:
  std::filesystem::path file_;
  bool fileLeftUnread_ = false;  // Load found a file it could not take in and left it in place
  std::map<std::string, std::variant<std::string, std::int64_t>> values_;
};

}  // namespace engine
