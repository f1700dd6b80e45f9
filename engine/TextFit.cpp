#include "engine/TextFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Graphemes.h"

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

namespace {

// The longest start of `line` that fits with "…" after it, plus "…" (also when the
// whole line would fit: the lines after it were cut away).
std::string cutWithEllipsis(std::string_view line, float available, float fontSize,
                            const MeasureLine& measure) {
  // Binary search over whole characters for the longest start that fits.
  const std::vector<std::size_t> ends = graphemes::boundaries(line);
  std::size_t lo = 0, hi = ends.size() - 1;
  auto cut = [&](std::size_t n) {
    std::string s(line.substr(0, ends[n]));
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

}  // namespace

std::string ellipsize(std::string_view line, float available, float fontSize,
                      const MeasureLine& measure) {
  if (measure(line, fontSize) <= available) return std::string(line);
  return cutWithEllipsis(line, available, fontSize, measure);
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
  std::size_t keep = count;  // lines kept; those below are cut away
  if (mode == TextFit::Shrink) {
    // Sizes are whole numbers, searched as such: a float stepped by 1 stops moving
    // at 2^24.
    const auto least = static_cast<long long>(std::min(fontSize, std::max(1.0f, minFontSize)));
    // Widths grow about in proportion to the size; hinting makes it a little uneven,
    // so from the estimate the largest size that fits is searched for.
    float w = widest(text, fontSize, measure);
    double estimate = w > available ? static_cast<double>(fontSize) * available / w : fontSize;
    if (availableHeight > 0 && lineHeight) {
      const double h = static_cast<double>(count) * lineHeight(fontSize);
      if (h > availableHeight) estimate = std::min(estimate, fontSize * availableHeight / h);
    }
    long long lo = least, hi = std::max(least, static_cast<long long>(std::floor(estimate)));
    while (lo < hi) {
      const long long mid = lo + (hi - lo + 1) / 2;
      if (fits(static_cast<float>(mid)))
        lo = mid;
      else
        hi = mid - 1;
    }
    out.fontSize = static_cast<float>(lo);
    // At the least size the lines that do not fit the height go, the last one kept
    // ending in "…".
    if (availableHeight > 0 && lineHeight) {
      const float step = lineHeight(out.fontSize);
      if (step > 0 && static_cast<float>(count) * step > availableHeight)
        keep = std::max<std::size_t>(1, static_cast<std::size_t>(availableHeight / step));
    }
    if (keep == count && widest(text, out.fontSize, measure) <= available) return out;
  }
  std::string cut;
  const std::vector<std::string_view> all = lines(text);
  for (std::size_t i = 0; i < keep; ++i) {
    if (i > 0) cut += '\n';
    cut += i + 1 == keep && keep < count ? cutWithEllipsis(all[i], available, out.fontSize, measure)
                                         : ellipsize(all[i], available, out.fontSize, measure);
  }
  out.text = std::move(cut);
  return out;
}
}  // namespace engine
