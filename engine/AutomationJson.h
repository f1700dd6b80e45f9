// A small JSON reader for the automation driver: it reads the scene controller's
// state for `until`, and clients (the end-to-end tests) read the driver's answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  // The whole text must be one value (white space around it allowed); nullopt otherwise.
  static std::optional<JsonValue> parse(std::string_view text);

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isString() const { return type_ == Type::String; }
  bool isNumber() const { return type_ == Type::Number; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isArray() const { return type_ == Type::Array; }
  bool isObject() const { return type_ == Type::Object; }

  bool asBool() const { return bool_; }                    // false unless a true Bool
  double asNumber() const;                                 // 0 unless a Number
  const std::string& asString() const { return string_; }  // decoded; empty unless a String

  // Arrays: the elements; objects: the members in written order.
  std::size_t size() const { return isArray() ? items_.size() : members_.size(); }
  const std::vector<JsonValue>& items() const { return items_; }
  const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }
  // Object member by key (the first of that key), nullptr when absent or not an object.
  const JsonValue* get(std::string_view key) const;
  // Array element, nullptr when out of range or not an array.
  const JsonValue* at(std::size_t i) const;

  // The value as written in the source text.
  const std::string& raw() const { return raw_; }
  // The text form compared by `until`: a string without its quotes and escapes,
  // anything else exactly as written (numbers, true, false, null, arrays, objects).
  std::string text() const { return isString() ? string_ : raw_; }

 private:
  friend class JsonParser;
  Type type_ = Type::Null;
  bool bool_ = false;
  std::string string_;
  std::string raw_ = "null";
  std::vector<JsonValue> items_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

}  // namespace engine
