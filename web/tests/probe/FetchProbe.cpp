// The tests' probe: runs a list of backup-place requests in the browser and reports
// each reply to the page as JSON. probe_run takes
//   {"place": "webdav" | "hosted" | "file", "url", "user", "password", "titleId",
//    "limits": {"totalMs", "maxReply"}, "cancelFirst": bool,
//    "steps": [{"op": "login", "id"} | {"op": "get"} | {"op": "update", "set": {...}}]}
// and answers through window.probeDone with [{"op","ok","value" | "kind","message",
// "report"}, ...]. Steps run one after the other; the frame loop pumps the replies.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "services/Http.h"
#include "services/Places.h"
#include "services/Pump.h"

namespace services {
// The device-id module is not part of the probe: the hosted place asks this alone.
bool platformHasAndroidId() { return false; }
}  // namespace services

namespace {

using nlohmann::json;

EM_JS(void, probe_report, (const char* text), { window.probeDone(UTF8ToString(text)); });

const char* kindName(services::Failure::Kind k) {
  using K = services::Failure::Kind;
  switch (k) {
    case K::Unreachable:
      return "Unreachable";
    case K::Refused:
      return "Refused";
    case K::TooLarge:
      return "TooLarge";
    case K::BadReply:
      return "BadReply";
    case K::NotConfigured:
      return "NotConfigured";
    case K::Other:
      break;
  }
  return "Other";
}

struct Run {
  std::unique_ptr<services::BackupPlace> place;
  json steps;
  std::size_t next = 0;
  json results = json::array();
};

std::unique_ptr<Run> current;

template <class T>
json answer(const std::string& op, const services::Result<T>& r, json value) {
  if (!r.ok())
    return {{"op", op},
            {"ok", false},
            {"kind", kindName(r.failure.kind)},
            {"message", r.failure.message},
            {"report", r.failure.report}};
  return {{"op", op}, {"ok", true}, {"value", value}};
}

void step();

void record(json result) {
  current->results.push_back(std::move(result));
  ++current->next;
  step();
}

void step() {
  Run& run = *current;
  if (run.next >= run.steps.size()) {
    const std::string text = run.results.dump();
    current.reset();  // the place goes with its run
    probe_report(text.c_str());
    return;
  }
  const json& s = run.steps[run.next];
  const std::string op = s.value("op", "");
  if (op == "login") {
    run.place->loginWithCustomId(s.value("id", ""), [](services::Result<services::LoginReply> r) {
      record(answer("login", r, r.ok() ? json(r.value->playerId) : json()));
    });
  } else if (op == "get") {
    run.place->getUserData([](services::Result<services::RecordReply> r) {
      json v;
      if (r.ok() && r.value->has_value()) v = **r.value;
      record(answer("get", r, v));
    });
  } else if (op == "update") {
    services::Record set = s.value("set", json::object()).get<services::Record>();
    run.place->updateUserData(set,
                              [](services::Result<bool> r) { record(answer("update", r, true)); });
  } else {
    record({{"op", op}, {"ok", false}, {"report", "no such step"}});
  }
}

void frame() { services::pumpNow(); }

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void probe_run(const char* text) {
  json cmd = json::parse(text);
  services::HttpLimits limits;
  if (cmd.contains("limits")) {
    limits.totalMs = cmd["limits"].value("totalMs", limits.totalMs);
    limits.maxReply = cmd["limits"].value("maxReply", limits.maxReply);
  }
  services::setHttpLimitsForTests(limits);
  auto run = std::make_unique<Run>();
  const std::string place = cmd.value("place", "");
  if (place == "webdav")
    run->place = services::makeWebDavPlace(cmd.value("url", ""), cmd.value("user", ""),
                                           cmd.value("password", ""));
  else if (place == "hosted")
    run->place = services::makeHostedPlace(cmd.value("titleId", ""), cmd.value("url", ""));
  else
    run->place = services::makeFolderPlace("/probe-backup");
  run->steps = cmd.value("steps", json::array());
  current = std::move(run);
  if (cmd.value("cancelFirst", false)) {
    // A request stopped before its reply: its callback never runs, and the reply that
    // still comes harms nothing.
    services::HttpRequest req;
    req.url = cmd.value("url", "");
    services::httpCancel(services::httpSend(req, [](services::Result<services::HttpResponse>) {
      probe_report("\"a cancelled request answered\"");
    }));
  }
  step();
}

int main() {
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
