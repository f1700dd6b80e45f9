// The automation driver's reading of a command line: words, quoted arguments and
// numbers.
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/AutomationParts.h"
#include "engine/NumberText.h"

namespace engine::automation {

namespace {

// Line ends are not counted as white space here, so one inside a command line would be part of a
// word.
bool isSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Both the word and what remains are views into the caller's text. "  10 20" gives "10" and leaves
// " 20", separator included, which `pref set` relies on for text with leading spaces.
std::string_view takeWord(std::string_view& rest) {
  while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && !isSpace(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// A backslash skips the character after it, so an escaped quote does not end the literal: "a\"b"
// has length 6. The shortest literal, "", has length 2, so 0 can stand for none.
std::size_t quotedLength(std::string_view s) {
  if (s.empty() || s.front() != '"') return 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '\\')
      ++i;
    else if (s[i] == '"')
      return i + 1;
  }
  return 0;
}

// Parsing with exceptions off turns a malformed literal into a discarded value, which is not a
// string and so gives nullopt.
std::optional<std::string> decodeQuoted(std::string_view literal) {
  Json v = Json::parse(literal, nullptr, false);
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

bool takeArg(std::string_view& rest, std::string& out) {
  while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '"') {
    std::size_t n = quotedLength(rest);
    if (n == 0) return false;
    auto decoded = decodeQuoted(rest.substr(0, n));
    if (!decoded) return false;
    out = *decoded;
    rest.remove_prefix(n);
    // The closing quote must end the argument: "a"b is refused and not split in two.
    return rest.empty() || isSpace(rest.front());
  }
  out = std::string(takeWord(rest));
  return !out.empty();
}

bool wholeArg(std::string_view rest, std::string& out) {
  rest = trim(rest);
  // The quotes count when one literal covers the whole text. "a" "b" is taken as written, quote
  // marks included. A quoted empty string is accepted, while a missing argument is not.
  if (!rest.empty() && rest.front() == '"' && quotedLength(rest) == rest.size()) {
    auto decoded = decodeQuoted(rest);
    if (!decoded) return false;
    out = *decoded;
    return true;
  }
  out = std::string(rest);
  return !out.empty();
}

std::optional<std::int64_t> parseInt(std::string_view s) {
  std::int64_t v = 0;
  // std::from_chars does not accept a leading plus, so it is taken off first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Headless frames for T seconds; the small margin keeps 0.1 * 60 at 6 frames.
std::int64_t framesFor(double seconds) {
  // Part of a frame counts as a whole one: 0.11 seconds is 6.6 frames and gives 7, while 0 seconds
  // gives 0.
  return static_cast<std::int64_t>(std::ceil(seconds * 60.0 - 1e-6));
}

std::optional<double> parseSeconds(std::string_view s) {
  auto t = parseDouble(s);
  if (!t || *t < 0 || *t > Automation::kMaxSeconds) return std::nullopt;
  return t;
}

}  // namespace engine::automation
