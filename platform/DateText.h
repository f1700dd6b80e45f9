// Moments as the device culture writes them in full: the long date followed by the
// long time ("Thursday, December 17, 2026 6:07:58 PM" in US English), in local time,
// and such a text read back with the same pattern.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Moment = std::chrono::system_clock::time_point;

// The culture's full pattern (the locale of LC_TIME, by the rules of Culture.h):
// its full date pattern, a space, and its time pattern with seconds and without zone.
std::string fullDateTimePattern();

std::string formatFullDateTime(Moment when);
// The moment a text in the full pattern names, to the second; nullopt when the text
// is not one (another culture's form, a foreign value, trailing words).
std::optional<Moment> parseFullDateTime(std::string_view text);

}  // namespace platform
