// JSON for the automation driver's answers and the controllers' states, with
// nlohmann's library. Objects keep their fields in the order they were set, so an
// answer reads as it was written.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

// One line of JSON, as the driver answers: no indentation, text in UTF-8 (bytes that
// are not UTF-8 become U+FFFD instead of making the line unreadable), and numbers in
// their shortest form: a whole number without ".0" ("400"), a value that is exactly a
// float by the float's shortest decimal ("0.1", not "0.10000000149011612"), NaN and
// infinities as null.
std::string jsonLine(Json value);

// The text form `until` compares and clients read fields by: a string without its
// quotes and escapes, anything else as jsonLine writes it.
std::string jsonText(const Json& value);

}  // namespace engine
