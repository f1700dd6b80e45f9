// The backup folder of the browser build: a file the player keeps. A backup is
// written to the browser's own copy (the folder place, in the data directory kept in
// the browser) and handed to the player as a download, "tenslots-backup.json"; a read
// asks the player for a backup file to upload, and reads the browser's copy when the
// player chooses none. The file is the folder's document, so one made on the desktop
// can be uploaded here and the other way round.
#include <emscripten/emscripten.h>

#include <map>

#include "services/Places.h"

namespace services {

std::unique_ptr<BackupPlace> makeDownloadPlace(std::unique_ptr<BackupPlace> folder);

namespace {

constexpr std::size_t kMaxFile = 4 * 1024 * 1024;

// clang-format off
EM_JS(void, tenslots_offer_download, (const char* name, const char* data, int size), {
  var blob = new Blob([HEAPU8.slice(data, data + size)], {type: "application/json"});
  var a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = UTF8ToString(name);
  a.style.display = "none";
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
});
// Opens the browser's file chooser; the chosen file's text (or nothing, when none
// is chosen or it is over `limit` bytes) goes to tenslots_backup_file_chosen.
EM_JS(void, tenslots_choose_file, (int token, int limit), {
  var input = document.createElement("input");
  input.type = "file";
  input.accept = ".json,application/json";
  input.style.display = "none";
  var answered = false;
  function answer(bytes, why) {
    if (answered) return;
    answered = true;
    input.remove();
    var n = bytes ? bytes.length : 0;
    var at = _malloc(n + 1);
    if (n) HEAPU8.set(bytes, at);
    var w = lengthBytesUTF8(why) + 1;
    var whyAt = _malloc(w);
    stringToUTF8(why, whyAt, w);
    _tenslots_backup_file_chosen(token, bytes ? at : 0, n, whyAt);
    _free(at);
    _free(whyAt);
  }
  input.addEventListener("cancel", function() { answer(null, ""); });
  input.addEventListener("change", function() {
    var file = input.files && input.files[0];
    if (!file) return answer(null, "");
    if (file.size > limit) return answer(null, file.name + " is over 4 MB");
    file.arrayBuffer().then(function(b) { answer(new Uint8Array(b), ""); },
                            function(e) { answer(null, file.name + ": " + e); });
  });
  document.body.appendChild(input);
  input.click();
});
// clang-format on

using Chosen = std::function<void(std::optional<std::string> text, std::string why)>;

std::map<int, Chosen>& waiting() {
  static auto* w = new std::map<int, Chosen>();
  return *w;
}

class DownloadPlace : public BackupPlace {
 public:
  explicit DownloadPlace(std::unique_ptr<BackupPlace> folder) : folder_(std::move(folder)) {}

  Kind kind() const override { return Kind::Folder; }
  std::string where() const override { return "a file you download"; }

  void loginWithAndroidDeviceId(const std::string& id,
                                std::function<void(Result<LoginReply>)> done) override {
    folder_->loginWithAndroidDeviceId(id, std::move(done));
  }
  void loginWithCustomId(const std::string& id,
                         std::function<void(Result<LoginReply>)> done) override {
    folder_->loginWithCustomId(id, std::move(done));
  }

  void getUserData(std::function<void(Result<RecordReply>)> done) override {
    static int lastToken = 0;
    const int token = ++lastToken;
    waiting()[token] =
        whileAlive(alive_, [this, done](std::optional<std::string> text, std::string why) mutable {
          if (!why.empty())
            return done(failedWith<RecordReply>(makeFailure(
                Failure::Kind::TooLarge, "The backup file is too large", std::move(why))));
          if (!text) return folder_->getUserData(std::move(done));  // none chosen: our copy
          std::string reason;
          auto rec = recordFromJson(*text, &reason);
          if (!rec)
            return done(failedWith<RecordReply>(
                makeFailure(Failure::Kind::BadReply, "The backup file is damaged",
                            "the chosen backup file is " + reason)));
          done(succeeded<RecordReply>(RecordReply(std::move(*rec))));
        });
    tenslots_choose_file(token, static_cast<int>(kMaxFile));
  }

  void updateUserData(const Record& set, std::function<void(Result<bool>)> done) override {
    folder_->updateUserData(
        set, whileAlive(alive_, [this, done](Result<bool> r) {
          if (!r.ok()) return done(std::move(r));
          // The whole record as kept, which is what a later upload gives back.
          folder_->getUserData([done](Result<RecordReply> kept) {
            std::string why;
            std::optional<std::string> json;
            if (kept.ok() && kept.value->has_value()) json = recordToJson(**kept.value, &why);
            if (!json)
              return done(failedWith<bool>(makeFailure(
                  Failure::Kind::Other, "The backup file could not be made",
                  kept.ok() ? "the record is not UTF-8 text: " + why : kept.failure.report)));
            json->push_back('\n');
            tenslots_offer_download("tenslots-backup.json", json->data(),
                                    static_cast<int>(json->size()));
            done(succeeded(true));
          });
        }));
  }

 private:
  std::unique_ptr<BackupPlace> folder_;
  AliveToken alive_ = std::make_shared<char>();
};

}  // namespace

std::unique_ptr<BackupPlace> makeDownloadPlace(std::unique_ptr<BackupPlace> folder) {
  return std::make_unique<DownloadPlace>(std::move(folder));
}

}  // namespace services

// The file chooser's answer, from the page; handed on at the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void tenslots_backup_file_chosen(int token, const char* data,
                                                                 int size, const char* why) {
  auto& w = services::waiting();
  auto it = w.find(token);
  if (it == w.end()) return;
  auto chosen = std::move(it->second);
  w.erase(it);
  std::optional<std::string> text;
  if (data) text.emplace(data, static_cast<std::size_t>(size));
  services::post(
      [chosen = std::move(chosen), text = std::move(text),
       why = std::string(why ? why : "")]() mutable { chosen(std::move(text), std::move(why)); });
}
