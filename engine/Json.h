// A minimal JSON writer (commas handled for you) and string escaping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string jsonEscape(std::string_view s);  // with the surrounding quotes

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view k);
  JsonWriter& value(std::string_view s);
  JsonWriter& value(const char* s) { return value(std::string_view(s)); }
  JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
  JsonWriter& value(bool b);
  JsonWriter& value(int v);
  JsonWriter& value(std::int64_t v);
  JsonWriter& value(std::uint64_t v);
  JsonWriter& value(double v);  // NaN and infinities are written as null
  JsonWriter& value(float v) { return value(static_cast<double>(v)); }
  JsonWriter& null();
  JsonWriter& raw(std::string_view json);  // an already encoded value
  // Shorthand for key(k).value(v).
  template <class T>
  JsonWriter& field(std::string_view k, const T& v) {
    key(k);
    return value(v);
  }
  // Arrays written whole.
  template <class T>
  JsonWriter& array(std::string_view k, const T* data, std::size_t n) {
    key(k);
    beginArray();
    for (std::size_t i = 0; i < n; ++i) value(data[i]);
    return endArray();
  }
  const std::string& str() const { return out_; }

 private:
  void separate();
  std::string out_;
  std::vector<bool> first_;  // per open container: no element written yet
  bool afterKey_ = false;
};

}  // namespace engine
