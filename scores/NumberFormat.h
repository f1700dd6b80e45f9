// Short display texts for numbers: a money amount in three styles, large amounts
// abbreviated by a suffix, and the choice of a singular or plural word. The
// grouping, separators and currency are the device culture's (platform/Culture.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Utilities {

// The abbreviation suffixes by thousands: "", "K", "M", "B", "T", then "aa" to "zz".
// A decimal exponent e selects names()[e / 3].
const std::array<std::string, 681>& names();

// singleWord when inputNumber is 1, else multipleWord.
std::string Pluralize(std::int64_t inputNumber, const std::string& singleWord,
                      const std::string& multipleWord);

// "$" and the amount with grouping and 2 decimals; from 1,000,000 on abbreviated with
// 3 decimals ("$1.235M"). Zero is "$0.00".
std::string ToNormalString(double dummyValue);
// The culture's currency form with 2 decimals; from 1,000 on "$" and the amount
// abbreviated with 1 decimal ("$5.0K"). Zero is "$0".
std::string ToShortString(double dummyValue);
// "$" and the whole amount with grouping; from 1,000,000 on abbreviated with no
// decimals ("$1M"). Zero is "0".
std::string ToTruncString(double dummyValue);

}  // namespace Utilities
