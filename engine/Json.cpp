#include "engine/Json.h"

#include <locale.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/NumberText.h"

namespace engine {

namespace {

// Whole numbers up to 2^53 are exact in a double and written as integers.
constexpr double kLargestWhole = 9007199254740992.0;

// The shortest decimal that reads back as `f`, as a double: the fewest significant
// digits printf rounds `f` to and strtod reads back as the same float (what
// floating-point to_chars gives, which the browser build's C++ library lacks).
// Printed in the C locale whatever the process's, so the mark is always a dot.
std::optional<double> shortestDecimal(float f) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (c == static_cast<locale_t>(nullptr)) return std::nullopt;
  const locale_t previous = uselocale(c);
  std::optional<double> out;
  for (int digits = 1; digits <= 9 && !out; ++digits) {  // 9 digits always round-trip
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) break;
    auto back = parseDouble(std::string_view(buf, static_cast<std::size_t>(n)));
    if (back && static_cast<float>(*back) == f) out = back;
  }
  uselocale(previous);
  return out;
}

void shortenNumbers(Json& v) {
  if (v.is_structured()) {
    for (auto& item : v) shortenNumbers(item);
    return;
  }
  if (!v.is_number_float()) return;
  const double d = v.get<double>();
  if (!std::isfinite(d)) {
    v = nullptr;
  } else if (d == std::floor(d) && std::fabs(d) <= kLargestWhole) {
    v = static_cast<std::int64_t>(d);
  } else if (const float f = static_cast<float>(d); static_cast<double>(f) == d) {
    // Positions and scales are floats: the double nearest the float's shortest
    // decimal prints as that decimal.
    if (auto shorter = shortestDecimal(f)) v = *shorter;
  }
}

}  // namespace

std::string jsonLine(Json value) {
  shortenNumbers(value);
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string jsonText(const Json& value) {
  return value.is_string() ? value.get<std::string>() : jsonLine(value);
}

}  // namespace engine
