// Numbers read from text the same way whatever the process's locale ("0.5" is a half
// also where the decimal mark is a comma).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The whole of `text` as a decimal number ("12", "-0.25", "1e-7", "+3"); nullopt for
// anything else, including white space, hexadecimal, "inf", "nan" and numbers too
// large for a double.
std::optional<double> parseDouble(std::string_view text);

}  // namespace engine
