/*
 * Turns the text table into fonts and answers which characters a font has. read() builds each font
 * from one line and appends it only when the whole line has passed, so one bad span drops the
 * font. It sorts the spans before storing them, because has() finds its span by binary search.
 */
#include "platform/FontTable.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace platform {

bool FontTable::Font::has(char32_t c) const {
  const auto code = static_cast<std::uint32_t>(c);
  // The search lands just past the last span that starts at or before the code, so only that
  // span's end is checked. With spans 41-5a and 61-7a, 0x5b lands past the first and fails against
  // 0x5a.
  auto it = std::upper_bound(spans.begin(), spans.end(), code,
                             [](std::uint32_t v, const auto& s) { return v < s.first; });
  return it != spans.begin() && code <= std::prev(it)->second;
}

namespace {

// "<lo>-<hi>" in hex, lo <= hi <= U+10FFFF.
bool readSpan(const std::string& text, std::pair<std::uint32_t, std::uint32_t>& out) {
  auto hex = [](const std::string& s, std::uint32_t& v) {
    // Six digits at most keep strtoul from overflowing, and the digit check refuses the sign,
    // blanks and 0x prefix it would accept.
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789abcdefABCDEF") != s.npos)
      return false;
    v = static_cast<std::uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
    return true;
  };
  const std::size_t dash = text.find('-');
  return dash != text.npos && hex(text.substr(0, dash), out.first) &&
         hex(text.substr(dash + 1), out.second) && out.first <= out.second &&
         out.second <= 0x10ffff;
}

}  // namespace

std::size_t FontTable::read(std::istream& in) {
  std::size_t skipped = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == line.npos) continue;
    std::istringstream words(line);
    Font f;
    std::string weight, spans, extra;
    bool ok = static_cast<bool>(words >> f.file >> weight >> spans) && !(words >> extra) &&
              (weight == "r" || weight == "b") && f.file.find('/') == f.file.npos &&
              f.file.front() != '.';
    f.bold = weight == "b";
    std::istringstream list(spans);
    std::string span;
    while (ok && std::getline(list, span, ',')) {
      std::pair<std::uint32_t, std::uint32_t> s;
      ok = readSpan(span, s);
      f.spans.push_back(s);
    }
    if (!ok || f.spans.empty()) {
      ++skipped;
      continue;
    }
    std::sort(f.spans.begin(), f.spans.end());
    fonts_.push_back(std::move(f));
  }
  return skipped;
}

}  // namespace platform
