#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/Json.h"

using namespace engine;

TEST(Json, WriterPlacesCommasAndNests) {
  JsonWriter w;
  const int nums[] = {1, 2};
  w.beginObject()
      .field("ok", true)
      .field("name", "A \"q\" \\ b")
      .array("n", nums, 2)
      .key("o")
      .beginObject()
      .endObject()
      .key("a")
      .beginArray()
      .value(0.1f)
      .value(6.5)
      .value(100.0)
      .null()
      .value(std::nan(""))
      .raw("{\"x\":1}")
      .endArray()
      .field("big", std::uint64_t{18446744073709551615u})
      .endObject();
  EXPECT_EQ(w.str(),
            R"({"ok":true,"name":"A \"q\" \\ b","n":[1,2],"o":{},"a":[0.1,6.5,100,null,null,)"
            R"({"x":1}],"big":18446744073709551615})");
}

TEST(Json, EscapesControlsKeepsUtf8AndReplacesBrokenBytes) {
  EXPECT_EQ(jsonEscape("a\nb\t\x01"), R"("a\nb\t\u0001")");
  EXPECT_EQ(jsonEscape("caf\xC3\xA9 \xE2\x82\xAC"), "\"caf\xC3\xA9 \xE2\x82\xAC\"");
  EXPECT_EQ(jsonEscape("x\xFFy\xC3"), R"("x\ufffdy\ufffd")");
}

TEST(Json, NumbersRoundTrip) {
  for (double v : {1.0 / 3, 12345.678901234, -0.25, 1e-7}) {
    JsonWriter w;
    w.value(v);
    EXPECT_EQ(std::stod(w.str()), v);
  }
  JsonWriter f;
  f.value(-12.375f);
  EXPECT_EQ(f.str(), "-12.375");
}
