/*
 * Takes server addresses apart and decides which of them may be used, working on text alone
 * without any name lookup. parseUrl() does the splitting and lower-cases scheme and host; the
 * checks for a typed address and for a redirect build on its result and compare those parts
 * directly. The remaining functions prepare the folder address and the player id so that the two
 * can be joined without escaping.
 */
#include "services/Url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace services {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
  const auto sep = text.find("://");
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  Url u;
  u.scheme = lower(text.substr(0, sep));
  if (!std::all_of(u.scheme.begin(), u.scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
      }))
    return std::nullopt;
  std::string_view rest = text.substr(sep + 3);
  const auto end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  // The last "@" is the divider, so whatever precedes it cannot pass for the host. Only the fact
  // is kept, not the name.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    u.hasUserInfo = true;
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  // An IPv6 address contains colons itself, so the brackets must be handled before a port is split
  // off: "[::1]:8080" gives "::1" and "8080".
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      u.port = std::string(after.substr(1));
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    u.port = std::string(authority.substr(colon + 1));
  }
  if (host.empty()) return std::nullopt;
  // An empty port passes, so "host:" means the same as "host".
  if (!std::all_of(u.port.begin(), u.port.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  for (char c : host)
    if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '\\') return std::nullopt;
  u.host = lower(host);
  // Not "/" + std::string(tail): g++ 12 warns wrongly (-Wrestrict) on that once optimised.
  u.path = std::string(tail);
  if (u.path.empty() || u.path.front() != '/') u.path.insert(u.path.begin(), '/');
  // A fragment is for the client alone and is not part of what a server is asked for.
  if (const auto hash = u.path.find('#'); hash != std::string::npos) u.path.erase(hash);
  return u;
}

bool isLoopbackHost(const std::string& host) {
  std::string h = lower(host);
  // "localhost." is the fully qualified spelling of the same name.
  if (!h.empty() && h.back() == '.') h.pop_back();
  if (h == "localhost") return true;
  in_addr v4{};
  if (::inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, h.c_str(), &v6) == 1)
    return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
  return false;
}

// The parse result is tested first because the later tests read through it. Plain http is kept to
// this machine, as a password would otherwise cross the network unencrypted.
std::string checkServerUrl(const std::string& text) {
  if (text.empty()) return "The server's address is missing";
  auto u = parseUrl(text);
  if (!u || (u->scheme != "http" && u->scheme != "https"))
    return "The server's address must begin with https://";
  if (u->hasUserInfo) return "The user name goes in its own field, not in the address";
  if (u->scheme == "http" && !isLoopbackHost(u->host))
    return "Plain http is accepted only to a loopback address";
  return "";
}

bool redirectAllowed(const Url& from, const Url& to) {
  if (to.scheme != "http" && to.scheme != "https") return false;
  if (from.scheme == "https" && to.scheme == "http") return false;
  if (to.scheme == "http" && !isLoopbackHost(to.host)) return false;
  return from.host == to.host && !to.hasUserInfo;
}

std::string folderUrl(const std::string& url) {
  std::string out = url;
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out + "/";
}

// Without slashes or percent signs the id stays a single path segment, and the ban on a leading
// dot rules out "." and "..".
bool isPlainName(const std::string& id) {
  if (id.empty() || id.size() > 128 || id.front() == '.') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  });
}

}  // namespace services
