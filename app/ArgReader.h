// Reads a command line one option at a time: "--name value", "--name=value" and
// flags, so every command of the program splits its options alike.
#pragma once

#include <string>
#include <vector>

namespace app {

class ArgReader {
 public:
  explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next argument; false when there is none.
  bool next() {
    if (++index_ >= args_.size()) return false;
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
  bool hasInlineValue() const { return inlineValue_; }
  // The option's value: written after "=", else the next argument (consumed).
  bool takeValue(std::string& value) {
    if (!inlineValue_) {
      if (index_ + 1 >= args_.size()) return false;
      value_ = args_[++index_];
      inlineValue_ = true;  // taken once
    }
    value = value_;
    return true;
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t index_ = static_cast<std::size_t>(-1);
  std::string name_, value_;
  bool inlineValue_ = false;
};

}  // namespace app
