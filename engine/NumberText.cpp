#include "engine/NumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <string>

namespace engine {

namespace {

// The "C" locale, made once: strtod_l reads with it and not the global one.
locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

bool decimalSyntax(std::string_view s) {
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t whole = digits();
  std::size_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (whole + fraction == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == s.size();
}

}  // namespace

std::optional<double> parseDouble(std::string_view text) {
  // strtod also takes white space, hexadecimal, "inf" and "nan": those are refused first.
  if (!decimalSyntax(text) || cLocale() == static_cast<locale_t>(nullptr)) return std::nullopt;
  const std::string s(text);
  char* end = nullptr;
  const double v = strtod_l(s.c_str(), &end, cLocale());
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace engine
