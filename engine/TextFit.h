// Fitting a label into its rectangle's width: shrinking the type (down to a least
// size) or cutting each line with an ellipsis. Pure functions over a measure of
// widths, so the window back-end and the tests share them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class TextFit {
  Overflow,  // drawn whole, as wide as it is
  Shrink,    // smaller type until the widest line fits, then cut at the least size
  Ellipsis,  // each line too wide is cut and ends in "…"
};

// The width of one line at a font size, in the same units as the available width.
using MeasureLine = std::function<float(std::string_view line, float fontSize)>;

struct FittedText {
  std::string text;
  float fontSize = 0;
};

// The longest start of `line` (whole characters) that fits with "…" after it, plus
// "…"; the line itself when it fits; "…" alone when nothing more fits.
std::string ellipsize(std::string_view line, float available, float fontSize,
                      const MeasureLine& measure);

// `text` ("\n" breaks lines) fitted into `available` by `mode`. minFontSize bounds
// the shrinking; sizes are whole numbers. Shrink also keeps the lines within
// availableHeight when it and lineHeight (the distance of lines at a size) are given.
FittedText fitText(const std::string& text, float fontSize, float minFontSize, TextFit mode,
                   float available, const MeasureLine& measure, float availableHeight = 0,
                   const std::function<float(float fontSize)>& lineHeight = {});

}  // namespace engine
