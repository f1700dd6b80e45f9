/*
 * Turns JSON text into a tree of values, each keeping the exact piece of source it was read from.
 * The parse methods share one cursor, pos_, which moves forward as text is accepted; parseValue
 * chooses a reader by the first character, and arrays and objects call it again one level deeper.
 * A false from any reader goes straight up to parseDocument, which answers nullopt, so callers
 * never see a half-filled tree. Numbers are checked while parsing but converted when asked for,
 * from the kept source text.
 */
#include "engine/AutomationJson.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace engine {

// Recursive descent over the text; depth is bounded so hostile input cannot
// exhaust the stack.
class JsonParser {
 public:
  explicit JsonParser(std::string_view s) : s_(s) {}

  // White space is skipped before the value so that parseValue starts on its first character, and
  // after it so that anything left over, as in "1 2", fails the end check.
  std::optional<JsonValue> parseDocument() {
    JsonValue v;
    skipSpace();
    if (!parseValue(v, 0)) return std::nullopt;
    skipSpace();
    if (pos_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  static constexpr int kMaxDepth = 200;

  // These four characters are JSON's whole set of white space; std::isspace would also let form
  // feeds and vertical tabs through.
  void skipSpace() {
    while (pos_ < s_.size() &&
           (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
  }

  // Looks at the word's own length and no further. For "truex" it succeeds and leaves the cursor
  // on "x", which the caller then refuses.
  bool literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // Needs the cursor on the value's first character and a fresh v, because strings, items and
  // members are appended to it. The outermost value has depth 0, so 201 nested arrays are accepted
  // and a 202nd is refused.
  bool parseValue(JsonValue& v, int depth) {
    if (depth > kMaxDepth || pos_ >= s_.size()) return false;
    std::size_t start = pos_;
    bool ok = false;
    char c = s_[pos_];
    if (c == '{') {
      v.type_ = JsonValue::Type::Object;
      ok = parseObject(v, depth);
    } else if (c == '[') {
      v.type_ = JsonValue::Type::Array;
      ok = parseArray(v, depth);
    } else if (c == '"') {
      v.type_ = JsonValue::Type::String;
      ok = parseString(v.string_);
    } else if (c == 't' || c == 'f') {
      v.type_ = JsonValue::Type::Bool;
      v.bool_ = c == 't';
      ok = literal(c == 't' ? "true" : "false");
    } else if (c == 'n') {
      v.type_ = JsonValue::Type::Null;
      ok = literal("null");
    } else {
      // Any other first character lands here, so parseNumber is also what refuses stray text such
      // as "]" or "x".
      v.type_ = JsonValue::Type::Number;
      ok = parseNumber();
    }
    // The slice runs from the first character to the cursor, without the white space around the
    // value. "[1, 2]" is kept whole by the array, while its items keep "1" and "2".
    if (ok) v.raw_ = std::string(s_.substr(start, pos_ - start));
    return ok;
  }

  // Repeated keys are all kept in written order. After a comma the loop demands another quoted
  // key, so {"a":1,} fails on the closing brace.
  bool parseObject(JsonValue& v, int depth) {
    ++pos_;  // {
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    while (true) {
      skipSpace();
      std::string key;
      if (pos_ >= s_.size() || s_[pos_] != '"' || !parseString(key)) return false;
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != ':') return false;
      ++pos_;
      skipSpace();
      JsonValue member;
      if (!parseValue(member, depth + 1)) return false;
      v.members_.emplace_back(std::move(key), std::move(member));
      skipSpace();
      if (pos_ >= s_.size()) return false;
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] != '}') return false;
      ++pos_;
      return true;
    }
  }

  // The empty array is dealt with before the loop, which needs a value on each round; "[1,]"
  // therefore fails in parseValue at the bracket.
  bool parseArray(JsonValue& v, int depth) {
    ++pos_;  // [
    skipSpace();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      skipSpace();
      JsonValue item;
      if (!parseValue(item, depth + 1)) return false;
      v.items_.push_back(std::move(item));
      skipSpace();
      if (pos_ >= s_.size()) return false;
      if (s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (s_[pos_] != ']') return false;
      ++pos_;
      return true;
    }
  }

  // False when there is no digit at all, which is how "-", "1." and "1e" are refused.
  bool digits() {
    std::size_t start = pos_;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    return pos_ > start;
  }

  // Moves the cursor over the number without computing it. A leading 0 ends the whole part, so
  // "01" stops before the 1 and the caller refuses what is left.
  bool parseNumber() {
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '0')
      ++pos_;
    else if (!digits())
      return false;
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (!digits()) return false;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!digits()) return false;
    }
    return true;
  }

  bool hex4(std::uint32_t& out) {
    if (pos_ + 4 > s_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Writes one code point as one to four bytes, six bits in each byte after the first. 0xE9 takes
  // two: 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
  static void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  bool parseString(std::string& out) {
    ++pos_;  // opening quote
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '"') return true;
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
      // text would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (pos_ >= s_.size()) return false;
      char e = s_[pos_++];
      switch (e) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          std::uint32_t cp;
          if (!hex4(cp)) return false;
          // A code point above 0xFFFF is written as two escapes, a high half and then a low half.
          // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low;
            if (pos_ + 2 > s_.size() || s_[pos_] != '\\' || s_[pos_ + 1] != 'u') return false;
            pos_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  // A view, so the text must outlive the parser; the values copy what they keep and do not depend
  // on it afterwards.
  std::string_view s_;
  std::size_t pos_ = 0;
};

std::optional<JsonValue> JsonValue::parse(std::string_view text) {
  return JsonParser(text).parseDocument();
}

double JsonValue::asNumber() const { return isNumber() ? std::strtod(raw_.c_str(), nullptr) : 0.0; }

// Searches from the front, which makes the first of several equal keys win. The pointer leads into
// this value and is good while the value lives unchanged.
const JsonValue* JsonValue::get(std::string_view key) const {
  if (!isObject()) return nullptr;
  for (const auto& [k, v] : members_)
    if (k == key) return &v;
  return nullptr;
}

const JsonValue* JsonValue::at(std::size_t i) const {
  return isArray() && i < items_.size() ? &items_[i] : nullptr;
}

}  // namespace engine
