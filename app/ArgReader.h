// Reads a command line one option at a time: "--name value", "--name=value" and
// flags, so every command of the program splits its options, checks their values and
// words its refusals alike. The first refusal ends the reading; error() says why.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next argument; false when there is none or a refusal ended the reading.
  bool next() {
    if (!error_.empty() || ++index_ >= args_.size()) return false;
    name_ = args_[index_];
    value_.clear();
    inlineValue_ = false;
    if (name_.rfind("--", 0) == 0) {
      if (std::size_t eq = name_.find('='); eq != std::string::npos) {
        value_ = name_.substr(eq + 1);
        name_ = name_.substr(0, eq);
        inlineValue_ = true;
      }
    }
    return true;
  }
  const std::string& name() const { return name_; }         // without "=value"
  const std::string& raw() const { return args_[index_]; }  // as given

  // A flag: sets `target`, or refuses "--name=value" with "<name> takes no value".
  bool flag(bool& target) {
    if (inlineValue_) return fail(name_ + " takes no value");
    target = true;
    return true;
  }

  // The option's value, written after "=" or as the next argument, into `out` when
  // `accept(value)` holds; otherwise refused with "<name> needs <what>".
  template <class Accept>
  bool value(std::string& out, const std::string& what, Accept accept) {
    std::string v;
    if (!takeValue(v) || !accept(v)) return fail(name_ + " needs " + what);
    out = std::move(v);
    return true;
  }
  bool value(std::string& out, const std::string& what) {
    return value(out, what, [](const std::string&) { return true; });
  }
  // A value that may not be empty.
  bool nonEmptyValue(std::string& out, const std::string& what) {
    return value(out, what, [](const std::string& v) { return !v.empty(); });
  }

  // A whole number from `min` to `max` (no space, fraction or plus sign); refused
  // with "<name> needs a whole number from <min> to <max>".
  template <class T>
  bool wholeNumber(T& out, T min, T max) {
    T n{};
    const auto accept = [&](const std::string& v) {
      return parseWhole(v, n) && n >= min && n <= max;
    };
    std::string ignored;
    if (!value(ignored, "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
               accept))
      return false;
    out = n;
    return true;
  }

  // Refuses the command line; false, for `return in.fail(...)`.
  bool fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }
  // Refuses the current argument as unknown: "<what>: <argument as given>".
  bool unknown(const std::string& what) { return fail(what + ": " + raw()); }
  const std::string& error() const { return error_; }

  // The whole of `s` as a number of type T.
  template <class T>
  static bool parseWhole(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
  }

 private:
  bool takeValue(std::string& value) {
    if (!inlineValue_) {
      if (index_ + 1 >= args_.size()) return false;
      value_ = args_[++index_];
      inlineValue_ = true;  // taken once
    }
    value = value_;
    return true;
  }

  const std::vector<std::string>& args_;
  std::size_t index_ = static_cast<std::size_t>(-1);
  std::string name_, value_, error_;
  bool inlineValue_ = false;
};

}  // namespace app
