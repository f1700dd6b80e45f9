#include "engine/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/NumberText.h"

namespace engine {

namespace {

// Whole numbers up to 2^53 are exact in a double and written as integers.
constexpr double kLargestWhole = 9007199254740992.0;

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
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    if (auto shorter = parseDouble(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))))
      v = *shorter;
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
