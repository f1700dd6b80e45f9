#include "engine/TextFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Utf8.h"

namespace engine {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (true) {
    std::size_t end = text.find('\n', pos);
    out.push_back(text.substr(pos, end == std::string_view::npos ? end : end - pos));
    if (end == std::string_view::npos) return out;
    pos = end + 1;
  }
}

float widest(std::string_view text, float size, const MeasureLine& measure) {
  float w = 0;
  for (std::string_view l : lines(text)) w = std::max(w, measure(l, size));
  return w;
}

}  // namespace

std::string ellipsize(std::string_view line, float available, float fontSize,
                      const MeasureLine& measure) {
  if (measure(line, fontSize) <= available) return std::string(line);
  // Binary search over whole characters for the longest start that fits.
  std::size_t lo = 0, hi = utf8::length(line);
  auto cut = [&](std::size_t n) {
    std::string s(line.substr(0, utf8::offsetOf(line, n)));
    while (!s.empty() && s.back() == ' ') s.pop_back();  // no space before the dots
    return s + std::string(kEllipsis);
  };
  while (lo < hi) {
    std::size_t mid = (lo + hi + 1) / 2;
    if (measure(cut(mid), fontSize) <= available)
      lo = mid;
    else
      hi = mid - 1;
  }
  return cut(lo);
}

FittedText fitText(const std::string& text, float fontSize, float minFontSize, TextFit mode,
                   float available, const MeasureLine& measure, float availableHeight,
                   const std::function<float(float)>& lineHeight) {
  FittedText out{text, fontSize};
  if (mode == TextFit::Overflow || !(available > 0)) return out;
  std::size_t count = lines(text).size();
  auto fits = [&](float size) {
    if (widest(text, size, measure) > available) return false;
    return !(availableHeight > 0 && lineHeight) ||
           static_cast<float>(count) * lineHeight(size) <= availableHeight;
  };
  if (mode == TextFit::Shrink ? fits(fontSize) : widest(text, fontSize, measure) <= available)
    return out;
  if (mode == TextFit::Shrink) {
    float least = std::min(fontSize, std::max(1.0f, minFontSize));
    // Widths grow about in proportion to the size; hinting makes it a little uneven,
    // so step down from the estimate until it fits.
    float w = widest(text, fontSize, measure);
    float size = std::floor(std::max(least, w > available ? fontSize * available / w : fontSize));
    while (size > least && !fits(size)) size -= 1;
    out.fontSize = std::max(size, least);
    if (widest(text, out.fontSize, measure) <= available) return out;
  }
  std::string cut;
  bool first = true;
  for (std::string_view l : lines(text)) {
    if (!first) cut += '\n';
    first = false;
    cut += ellipsize(l, available, out.fontSize, measure);
  }
  out.text = std::move(cut);
  return out;
}
}  // namespace engine
