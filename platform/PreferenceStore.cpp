#include "platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/DataDir.h"
#include "platform/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Page.h"
#endif

namespace platform {

// ---------------------------------------------------------------------------
// Reads and writes shared by every store: readers see writes at once, flush()
// decides when they reach the disk.

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::string PreferenceStore::getString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

std::int32_t PreferenceStore::getInt(const std::string& key, std::int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
  return def;
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void PreferenceStore::setInt(const std::string& key, std::int32_t value) {
  values_[key] = value;
  pending_[key] = Value(value);
}

void PreferenceStore::deleteKey(const std::string& key) {
  values_.erase(key);
  pending_[key] = std::nullopt;
}

std::vector<std::string> PreferenceStore::unsavedKeys() const {
  std::vector<std::string> keys;
  keys.reserve(pending_.size());
  for (const auto& entry : pending_) keys.push_back(entry.first);
  return keys;
}

const char* saveProblemName(PreferenceStore::SaveProblem p) {
  switch (p) {
    case PreferenceStore::SaveProblem::None:
      return "none";
    case PreferenceStore::SaveProblem::DiskFull:
      return "diskFull";
    case PreferenceStore::SaveProblem::ReadOnly:
      return "readOnly";
    case PreferenceStore::SaveProblem::WriteFailed:
      break;
  }
  return "writeFailed";
}

namespace {

// ---------------------------------------------------------------------------

class MemoryStore : public PreferenceStore {
 public:
  bool flush() override {
    pending_.clear();
    setSaveProblem(SaveProblem::None);
    return true;
  }
};

// What a failed commit means for the player. SQLite names a full disk and a read-only
// database itself; a journal that cannot be created comes back as "cannot open" (SQLite
// retries the open read-only, so its error number is that of the retry), so the
// directory that would hold the journal is asked.
PreferenceStore::SaveProblem classifyFailure(int code, int systemErrno, const std::string& path) {
  using P = PreferenceStore::SaveProblem;
  if ((code & 0xff) == SQLITE_FULL) return P::DiskFull;
  // A database moved or deleted under the open connection is no matter of rights.
  if ((code & 0xff) == SQLITE_READONLY && code != SQLITE_READONLY_DBMOVED) return P::ReadOnly;
  auto byErrno = [](int e) {
    switch (e) {
      case ENOSPC:
      case EDQUOT:
        return P::DiskFull;
      case EROFS:
      case EACCES:
      case EPERM:
        return P::ReadOnly;
      default:
        return P::WriteFailed;
    }
  };
  if (const P p = byErrno(systemErrno); p != P::WriteFailed) return p;
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  if (::access(dir.c_str(), W_OK) != 0) return byErrno(errno);
  struct statvfs fs {};
  if (::statvfs(dir.c_str(), &fs) == 0 && (fs.f_bavail == 0 || fs.f_favail == 0))
    return P::DiskFull;
  return P::WriteFailed;
}

// ---------------------------------------------------------------------------
// The store on disk: one SQLite table. A flush is one transaction, so a process
// killed at any moment leaves either the previous or the new state, and SQLite's
// rollback journal repairs an interrupted commit at the next open. The connection
// stays open for the life of the store.

constexpr int kKindInt = 0;
constexpr int kKindText = 1;

class SqliteStore : public PreferenceStore {
 public:
  enum class OpenResult { Ok, Damaged, Failed };

  explicit SqliteStore(std::string path) : path_(std::move(path)) {}
  ~SqliteStore() override { close(); }

  // Opens the file and loads its values as the store's own. `reason` explains a
  // result other than Ok, after which the store is closed.
  OpenResult load(std::string& reason);
  bool flush() override;

 private:
  void close();
  bool exec(const char* sql);
  OpenResult classify(int code, std::string& reason, const char* what);
  // `schemaError`: a plain error means the table is not the one this code writes.
  bool prepare(const char* sql, sqlite3_stmt** stmt, std::string& reason, OpenResult& result,
               bool schemaError = true);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};

void SqliteStore::close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  upsert_ = remove_ = nullptr;
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

bool SqliteStore::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A file that is not a database, or a damaged one, can be put aside; anything else
// (locked, unreadable, out of space) is a failure of the moment and keeps the file.
SqliteStore::OpenResult SqliteStore::classify(int code, std::string& reason, const char* what) {
  reason = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
  const int primary = code & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT)
    return OpenResult::Damaged;
  return OpenResult::Failed;
}

bool SqliteStore::prepare(const char* sql, sqlite3_stmt** stmt, std::string& reason,
                          OpenResult& result, bool schemaError) {
  const int rc = sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr);
  if (rc == SQLITE_OK) return true;
  result = classify(rc, reason, "prepare");
  if (schemaError && (rc & 0xff) == SQLITE_ERROR) result = OpenResult::Damaged;
  return false;
}

SqliteStore::OpenResult SqliteStore::load(std::string& reason) {
  close();
  // The file exists already (made private by the caller); SQLite must not create one
  // by the umask, nor open it through a link swapped in since.
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    OpenResult r = classify(rc, reason, "open");
    close();
    return r;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 1000);

  OpenResult result = OpenResult::Ok;
  auto fail = [&](OpenResult r) {
    close();
    return r;
  };

  // The first read also rolls back a commit that a killed process left unfinished.
  sqlite3_stmt* check = nullptr;
  if (!prepare("PRAGMA integrity_check", &check, reason, result, false)) return fail(result);
  rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    verdict = v ? v : "";
  }
  const int stepRc = rc;
  sqlite3_finalize(check);
  if (stepRc != SQLITE_ROW) return fail(classify(stepRc, reason, "integrity check"));
  if (verdict != "ok") {
    reason = "integrity check: " + verdict;
    return fail(OpenResult::Damaged);
  }

  if (!exec("PRAGMA journal_mode=DELETE") || !exec("PRAGMA synchronous=FULL"))
    return fail(classify(sqlite3_errcode(db_), reason, "settings"));

  // A fresh file gets the table; a database holding other tables is not ours.
  sqlite3_stmt* tables = nullptr;
  if (!prepare("SELECT name FROM sqlite_master WHERE type = 'table'", &tables, reason, result))
    return fail(result);
  bool hasPrefs = false, hasOthers = false;
  while ((rc = sqlite3_step(tables)) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
    if (name == nullptr || std::strncmp(name, "sqlite_", 7) == 0) continue;  // SQLite's own
    if (std::strcmp(name, "prefs") == 0)
      hasPrefs = true;
    else
      hasOthers = true;
  }
  sqlite3_finalize(tables);
  if (rc != SQLITE_DONE) return fail(classify(rc, reason, "schema"));
  if (!hasPrefs && hasOthers) {
    reason = "schema: the database holds other tables";
    return fail(OpenResult::Damaged);
  }
  if (!hasPrefs && !exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                         " int_value INTEGER, text_value TEXT)"))
    return fail(classify(sqlite3_errcode(db_), reason, "create"));

  if (!prepare("INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"
               " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind,"
               " int_value = excluded.int_value, text_value = excluded.text_value",
               &upsert_, reason, result) ||
      !prepare("DELETE FROM prefs WHERE key = ?1", &remove_, reason, result))
    return fail(result);

  sqlite3_stmt* load = nullptr;
  if (!prepare("SELECT key, kind, int_value, text_value FROM prefs", &load, reason, result))
    return fail(result);
  std::map<std::string, Value> loaded;
  while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(load, 0));
    std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(load, 0)));
    const int kind = sqlite3_column_int(load, 1);
    if (kind == kKindInt) {
      const sqlite3_int64 v = sqlite3_column_int64(load, 2);
      if (v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max())
        loaded[key] = static_cast<std::int32_t>(v);
    } else if (kind == kKindText) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(load, 3));
      loaded[key] =
          std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(load, 3)));
    }
    // Rows of any other kind are not ours to read; they are left as they are.
  }
  sqlite3_finalize(load);
  if (rc != SQLITE_DONE) return fail(classify(rc, reason, "load"));
  values_ = std::move(loaded);
  return OpenResult::Ok;
}

bool SqliteStore::flush() {
  if (pending_.empty()) {
    setSaveProblem(SaveProblem::None);
    return true;
  }
  if (db_ == nullptr) {  // open() hands out only stores it could load
    setSaveProblem(SaveProblem::WriteFailed);
    return false;
  }
  std::string failure;
  int failedCode = SQLITE_OK, failedErrno = 0;
  // The codes of the first failure, before a rollback replaces them.
  auto noteFailure = [&](int rc, const char* what) {
    failure = std::string(what) + ": " + sqlite3_errmsg(db_);
    failedCode = sqlite3_extended_errcode(db_);
    if (failedCode == SQLITE_OK) failedCode = rc;
    failedErrno = sqlite3_system_errno(db_);
  };
  auto step = [&](sqlite3_stmt* stmt, const char* what) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) noteFailure(rc, what);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
  };

  bool ok = exec("BEGIN IMMEDIATE");
  if (!ok) noteFailure(SQLITE_ERROR, "begin");
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const auto& [key, value] = *it;
    if (!value) {
      sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      ok = step(remove_, "delete");
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int32_t>(&*value)) {
      sqlite3_bind_int(upsert_, 2, kKindInt);
      sqlite3_bind_int64(upsert_, 3, *i);
      sqlite3_bind_null(upsert_, 4);
    } else {
      const auto& s = std::get<std::string>(*value);
      sqlite3_bind_int(upsert_, 2, kKindText);
      sqlite3_bind_null(upsert_, 3);
      sqlite3_bind_text(upsert_, 4, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    ok = step(upsert_, "write");
  }
  if (ok && !exec("COMMIT")) {
    ok = false;
    noteFailure(SQLITE_ERROR, "commit");
  }
  if (!ok) {
    if (sqlite3_get_autocommit(db_) == 0) exec("ROLLBACK");
    const SaveProblem problem = classifyFailure(failedCode, failedErrno, path_);
    // One line when the trouble begins or changes, not one for every retry.
    if (problem != saveProblem())
      logLine("preferences: flush of " + path_ + " failed (" + failure +
              (failedErrno != 0 && failedErrno != ENOENT
                   ? std::string(", ") + std::strerror(failedErrno)
                   : "") +
              ": " + saveProblemName(problem) + "); " + std::to_string(pending_.size()) +
              " change(s) kept for the next flush");
    setSaveProblem(problem);
    return false;
  }
  if (saveProblem() != SaveProblem::None)
    logLine("preferences: " + path_ + " is saved again; " + std::to_string(pending_.size()) +
            " held change(s) written");
  pending_.clear();
  setSaveProblem(SaveProblem::None);
#ifdef __EMSCRIPTEN__
  web::persistData();  // from the page's memory to its IndexedDB
#endif
  return true;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// "prefs.db.damaged-20260101-1200[-n]": a name that no file has yet.
std::string asideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int n = 1; exists(name) || exists(name + "-journal") || exists(name + "-wal"); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

// Moves the damaged file and its journals aside. A journal must not stay behind:
// SQLite would replay it into the fresh file.
bool moveAside(const std::string& path, std::string& aside) {
  aside = asideName(path);
  if (::rename(path.c_str(), aside.c_str()) != 0) return false;
  for (const char* suffix : {"-journal", "-wal"}) {
    const std::string from = path + suffix;
    if (exists(from)) ::rename(from.c_str(), (aside + suffix).c_str());
  }
  ::unlink((path + "-shm").c_str());
  return true;
}

using OpenResult = SqliteStore::OpenResult;

// Makes `path` a private regular file that this process can read and write, creating
// it when absent, before SQLite opens it: SQLite would create it by the umask, and its
// journal takes the database file's permissions. A directory or other non-file in its
// place is Damaged (set aside); a symbolic link is not followed but refused.
OpenResult prepareFile(const std::string& path, std::string& reason) {
  struct stat st {};
  std::string why;
  int fd = -1;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      reason = std::strerror(errno);
      return OpenResult::Failed;
    }
    fd = openPrivateFile(path, O_RDWR | O_CREAT | O_EXCL, why);
  } else if (S_ISLNK(st.st_mode)) {
    reason = "it is a symbolic link, which the store does not follow";
    return OpenResult::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    reason = "it is not a regular file";
    return OpenResult::Damaged;
  } else {
    fd = openPrivateFile(path, O_RDWR, why);
  }
  if (fd < 0) {
    reason = why;
    return OpenResult::Failed;
  }
  ::close(fd);
  return OpenResult::Ok;
}

// A journal that is not a regular file cannot hold a commit of this store, and SQLite
// would fail on it at every open: it is set aside. A regular one is made private.
bool prepareJournals(const std::string& path, std::string& reason) {
  for (const char* suffix : {"-journal", "-wal"}) {
    const std::string journal = path + suffix;
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode)) {
      const std::string aside = asideName(path) + suffix;
      if (::rename(journal.c_str(), aside.c_str()) != 0) {
        reason = journal +
                 " is not a regular file and could not be moved aside: " + std::strerror(errno);
        return false;
      }
      logLine("preferences: " + journal + " is not a regular file; moved to " + aside);
      continue;
    }
    std::string why;
    const int fd = openPrivateFile(journal, O_RDWR, why);
    if (fd < 0) {
      reason = journal + ": " + why;
      return false;
    }
    ::close(fd);
  }
  return true;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  return std::make_unique<MemoryStore>();
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::string& path,
                                                       std::string* error) {
  auto store = std::make_unique<SqliteStore>(path);
  std::string reason;
  auto attempt = [&] {
    if (!prepareJournals(path, reason)) return OpenResult::Failed;
    const OpenResult r = prepareFile(path, reason);
    return r == OpenResult::Ok ? store->load(reason) : r;
  };
  OpenResult result = attempt();
  if (result == OpenResult::Damaged) {
    std::string aside;
    if (!moveAside(path, aside)) {
      reason += std::string("; it could not be moved aside: ") + std::strerror(errno);
    } else {
      logLine("preferences: " + path + " could not be read as a store (" + reason + "); moved to " +
              aside + ", starting empty");
      result = attempt();
    }
  }
  if (result == OpenResult::Ok) return store;
  logLine("preferences: cannot open " + path + " (" + reason + ")");
  if (error != nullptr) *error = reason;
  return nullptr;
}

// ---------------------------------------------------------------------------

namespace {

std::unique_ptr<PreferenceStore>& processStore() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

PreferenceStore& prefs() {
  auto& s = processStore();
  if (!s) s = PreferenceStore::inMemory();
  return *s;
}

void setPrefs(std::unique_ptr<PreferenceStore> store) { processStore() = std::move(store); }

}  // namespace platform
