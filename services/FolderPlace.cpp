// The backup folder: one JSON document per player, "<player id>.json", replaced whole
// through a temporary file that is synced and renamed over it, so a crash or a full
// disk leaves the previous backup as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/DataDir.h"
#include "services/Places.h"
#include "services/Url.h"

namespace services {

namespace {

constexpr std::size_t kMaxFile = 4 * 1024 * 1024;

Failure folderFailure(std::string report) {
  return makeFailure(Failure::Kind::Unreachable, "The backup folder cannot be written",
                     std::move(report));
}

// Makes the folder and its missing parents (each one made here readable by the owner
// only); the folder itself may be a symbolic link the player made to a synced folder.
bool makeFolder(const std::string& path, std::string& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      why = path + " is not a folder";
      return false;
    }
    return true;
  }
  for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
    if (at == std::string::npos) break;
  }
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = path + " is not a folder";
    return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

class FolderPlace : public PlayerIdPlace {
 public:
  explicit FolderPlace(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  }
  Kind kind() const override { return Kind::Folder; }
  std::string where() const override { return shortenedHome(folder_); }

  void getUserData(std::function<void(Result<RecordReply>)> done) override {
    Result<RecordReply> r;
    if (playerId_.empty()) {
      r.failure = notLoggedIn();
    } else if (auto rec = read(r.failure)) {
      r.value = RecordReply(std::move(*rec));
    }
    later(std::move(done), std::move(r));
  }

  void updateUserData(const Record& set, std::function<void(Result<bool>)> done) override {
    Result<bool> r;
    if (playerId_.empty()) {
      r.failure = notLoggedIn();
    } else if (auto rec = read(r.failure)) {
      for (const auto& [k, v] : set) (*rec)[k] = v;
      if (write(*rec, r.failure)) r.value = true;
    }
    later(std::move(done), std::move(r));
  }

 private:
  void login(const std::string& id, std::function<void(Result<LoginReply>)> done) override {
    Result<LoginReply> r;
    std::string why;
    if (!isPlainName(id)) {
      r.failure = makeFailure(Failure::Kind::Other, "This machine has no usable id",
                              "the player id cannot name a file: \"" + id + "\"");
    } else if (!makeFolder(folder_, why)) {
      r.failure = folderFailure(why);
    } else if (::access(folder_.c_str(), W_OK | X_OK) != 0) {
      r.failure = folderFailure("cannot write in " + folder_ + ": " + std::strerror(errno));
    } else {
      playerId_ = id;
      r.value = LoginReply{id, ""};
    }
    later(std::move(done), std::move(r));
  }

  std::string file() const { return folder_ + "/" + playerId_ + ".json"; }

  // The stored record (empty when there is none yet); nullopt with the failure set.
  std::optional<Record> read(Failure& failure) const {
    std::string why;
    const int fd = platform::openPrivateFile(file(), O_RDONLY, why);
    if (fd < 0) {
      if (errno == ENOENT) return Record{};
      failure = makeFailure(Failure::Kind::Unreachable, "The backup file cannot be read",
                            "cannot open " + file() + ": " + why);
      return std::nullopt;
    }
    std::string text;
    char buf[65536];
    ssize_t n;
    bool tooLarge = false;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      text.append(buf, static_cast<std::size_t>(n));
      if (text.size() > kMaxFile) {
        tooLarge = true;
        break;
      }
    }
    const int err = n < 0 ? errno : 0;
    ::close(fd);
    if (err) {
      failure = makeFailure(Failure::Kind::Unreachable, "The backup file cannot be read",
                            "cannot read " + file() + ": " + std::strerror(err));
      return std::nullopt;
    }
    if (tooLarge) {
      failure = makeFailure(Failure::Kind::TooLarge, "The backup file is too large",
                            file() + " is over 4 MB");
      return std::nullopt;
    }
    auto rec = recordFromJson(text, &why);
    // A damaged file is never taken for an empty record, and an update never
    // replaces it: it may be a copy that a file-sync tool has not finished yet.
    if (!rec)
      failure = makeFailure(Failure::Kind::BadReply, "The backup file is damaged",
                            file() + " is damaged (" + why + "); move it away to back up anew");
    return rec;
  }

  bool write(const Record& rec, Failure& failure) const {
    std::string why;
    auto json = recordToJson(rec, &why);
    if (!json) {
      failure = makeFailure(Failure::Kind::Other, "The score history cannot be written",
                            "the record is not UTF-8 text: " + why);
      return false;
    }
    json->push_back('\n');
    const std::string tmp = folder_ + "/." + playerId_ + ".json.tmp-" + randomSuffix();
    const int fd = platform::openPrivateFile(tmp, O_WRONLY | O_CREAT | O_EXCL, why);
    if (fd < 0) {
      failure = folderFailure("cannot create " + tmp + ": " + why);
      return false;
    }
    bool ok = writeAll(fd, *json);
    int err = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) ok = false, err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && ::rename(tmp.c_str(), file().c_str()) != 0) ok = false, err = errno;
    if (!ok) {
      ::unlink(tmp.c_str());
      failure = folderFailure("cannot write " + file() + ": " + std::strerror(err ? err : EIO));
      return false;
    }
    // The rename itself is durable only once the folder is synced.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }

  template <class T>
  void later(std::function<void(Result<T>)> done, Result<T> r) {
    post(whileAlive(alive_,
                    [done = std::move(done), r = std::move(r)]() mutable { done(std::move(r)); }));
  }

  std::string folder_;
  std::string playerId_;
  AliveToken alive_ = std::make_shared<char>();
};

}  // namespace

#ifdef __EMSCRIPTEN__
std::unique_ptr<BackupPlace> makeDownloadPlace(std::unique_ptr<BackupPlace> folder);
#endif

std::unique_ptr<BackupPlace> makeFolderPlace(const std::string& folder) {
  auto place =
      std::make_unique<FolderPlace>(folder.empty() ? platform::dataPath("backup") : folder);
#ifdef __EMSCRIPTEN__
  // In the browser the player keeps the backup as a downloaded file (web/DownloadPlace.cpp).
  return makeDownloadPlace(std::move(place));
#else
  return place;
#endif
}

}  // namespace services
