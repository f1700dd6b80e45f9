// The parts of a server's address that the places check: scheme, host and port,
// whether the host is this machine, and names joined under a folder URL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

struct Url {
  std::string scheme;  // lower case: "http" or "https" (others are refused by the checks)
  std::string host;    // lower case, IPv6 without its brackets
  std::string port;    // empty: the scheme's own
  std::string path;    // from the first "/" on (query included); "/" when none
  bool hasUserInfo = false;
};

// nullopt when the text is not an absolute URL with a host.
std::optional<Url> parseUrl(std::string_view text);
// "localhost", 127.0.0.0/8 or ::1.
bool isLoopbackHost(const std::string& host);
// Empty when `text` may be used for a backup place; else the reason, for the player.
std::string checkServerUrl(const std::string& text);
// Whether a redirect from `from` to `to` may be followed: the same host, and never
// from https down to http.
bool redirectAllowed(const Url& from, const Url& to);
// The URL with exactly one "/" at its end.
std::string folderUrl(const std::string& url);
// Whether `id` can name a file on a disk or a server as it is: letters, digits,
// ".", "_" and "-", not beginning with ".", at most 128 characters.
bool isPlainName(const std::string& id);

}  // namespace services
