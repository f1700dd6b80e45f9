// The persistent key-value store of texts and integers shared by all scenes.
// Writes are held in memory until flush(), which commits them atomically and
// durably; a process killed at any moment leaves the store as of its last flush.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class PreferenceStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  // Why the last flush could not commit, as the player is told: the disk (or the
  // user's quota) is full; the data directory or its file cannot be written (a
  // read-only filesystem, no permission); anything else.
  enum class SaveProblem { None, DiskFull, ReadOnly, WriteFailed };

  // Opens (or creates, readable by the owner only) the store at `path`. A file that
  // cannot be read as a store, or a directory or other non-file in its place or in its
  // journal's, is renamed aside (a line is logged) and the store starts empty.
  // nullptr, with the reason in *error, when the store cannot be used at all (held by
  // another program, no permission, a symbolic link, ...): the game must not run on an
  // empty copy whose first flush would overwrite the real one.
  static std::unique_ptr<PreferenceStore> open(const std::string& path,
                                               std::string* error = nullptr);
  // A store that keeps everything in memory (tests); flush() does nothing.
  static std::unique_ptr<PreferenceStore> inMemory();

  virtual ~PreferenceStore() = default;

  bool hasKey(const std::string& key) const;
  // A missing key, or one holding the other kind, reads as the default.
  std::string getString(const std::string& key, const std::string& def = "") const;
  std::int32_t getInt(const std::string& key, std::int32_t def = 0) const;
  void setString(const std::string& key, const std::string& value);
  void setInt(const std::string& key, std::int32_t value);
  void deleteKey(const std::string& key);
  // Every key currently held (for backup and clearing).
  std::map<std::string, Value> all() const { return values_; }

  // Commits the held writes; false (and a logged line) when the commit failed, in
  // which case the writes stay held for the next flush.
  virtual bool flush() = 0;

  // Whether writes are held that no flush has committed yet.
  bool hasUnsavedWrites() const { return !pending_.empty(); }
  // Whether `key` was written (or deleted) since the last commit.
  bool isUnsaved(const std::string& key) const { return pending_.count(key) != 0; }
  // The keys written or deleted since the last commit, in key order.
  std::vector<std::string> unsavedKeys() const;
  // Why the last flush failed; None once one has succeeded (and before any failed).
  // Read once a frame by the screens, so it is a plain field.
  SaveProblem saveProblem() const { return problem_; }

 protected:
  void setSaveProblem(SaveProblem p) { problem_ = p; }

  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt = delete

 private:
  SaveProblem problem_ = SaveProblem::None;
};

// The problem's name for logs and the automation driver: "none", "diskFull",
// "readOnly", "writeFailed".
const char* saveProblemName(PreferenceStore::SaveProblem p);

// The process-wide store (like the phone's preferences). Set once at start-up;
// tests install an in-memory store.
PreferenceStore& prefs();
void setPrefs(std::unique_ptr<PreferenceStore> store);

}  // namespace platform
