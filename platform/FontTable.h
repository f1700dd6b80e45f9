// A table of fallback fonts and the characters each has, one font a line:
//     <file name> <r|b> <first>-<last>,<first>-<last>,...   (code points in hex)
// as web/fallback-fonts.py writes it for the browser build, which fetches each font the
// first time a text needs it. An earlier font wins a character two fonts have.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class FontTable {
 public:
  struct Font {
    std::string file;  // a plain file name, never a path
    bool bold = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;  // sorted, inclusive
    bool has(char32_t c) const;
  };

  // Reads the lines of `in`; a line that is not as above is skipped whole. Returns
  // how many lines were skipped.
  std::size_t read(std::istream& in);
  const std::vector<Font>& fonts() const { return fonts_; }

  // The first font of weight `bold` that has `c`, else the first of the other weight,
  // among those `usable` lets through; -1 when none.
  template <typename Usable>
  int find(char32_t c, bool bold, Usable usable) const {
    for (bool sameWeight : {true, false}) {
      for (std::size_t i = 0; i < fonts_.size(); ++i) {
        const Font& f = fonts_[i];
        if ((!sameWeight || f.bold == bold) && f.has(c) && usable(i)) return static_cast<int>(i);
      }
    }
    return -1;
  }

 private:
  std::vector<Font> fonts_;
};

}  // namespace platform
