// Fetches one URL through the services' HTTP client and prints "<status> <body>"
// (or "failed: <message> | <report>"), with the game's own libcrypto in use before
// and after. Usage: services_tls_probe URL [CURL_LIBRARY]
// With --secrets DATA_DIR: stores a password, looks it up and prints
// "<where passwords go>|<the password found>".
#include <cstdio>
#include <optional>
#include <string>

#include "platform/DataDir.h"
#include "services/Curl.h"
#include "services/DeviceId.h"
#include "services/Http.h"
#include "services/Pump.h"
#include "services/Secrets.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::string(argv[1]) == "--secrets" && argc > 2) {
    platform::setDataDir(argv[2]);
    if (!services::storePassword("https://dav.example/x", "ann", "probe-Pw")) return 5;
    auto found = services::lookupPassword("https://dav.example/x", "ann");
    std::printf("%s|%s\n", services::passwordStoreName().c_str(), found ? found->c_str() : "");
    return 0;
  }
  if (argc > 2) services::setCurlLibraryForTests(argv[2]);
  services::setMachineIdPathForTests("/proc/self/cmdline");
  const std::string before = services::androidId();  // the static libcrypto's SHA-256
  std::optional<services::Result<services::HttpResponse>> got;
  services::HttpRequest req;
  req.url = argv[1];
  services::httpSend(req, [&](services::Result<services::HttpResponse> r) { got = std::move(r); });
  for (int i = 0; i < 600 && !got; ++i) {
    services::pumpNow();
    if (!got) services::waitForWork(0.05);
  }
  if (!got) return 3;
  if (before.size() != 64 || services::androidId() != before) return 4;
  if (got->ok())
    std::printf("%ld %s\n", got->value->status, got->value->body.c_str());
  else
    std::printf("failed: %s | %s\n", got->failure.message.c_str(), got->failure.report.c_str());
  return 0;
}
