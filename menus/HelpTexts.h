// The texts of the How To Play and Privacy screens, as headed sections, and their
// layout: gold headings over left-aligned paragraphs, top to bottom, scrolling.
#pragma once

#include <vector>

namespace engine {
class Object;
}

namespace menus {

struct TextSection {
  const char* heading;
  const char* body;  // lines broken with "\n" to fit the screens' width
};

const std::vector<TextSection>& HowToPlaySections();
const std::vector<TextSection>& PrivacySections();

// A scrolling area `name` of w x h at (0, y) under panel, holding the sections one
// under another (wheel, drag and keys scroll it when they do not all fit).
engine::Object* TextSections(engine::Object* panel, const char* name,
                             const std::vector<TextSection>& sections, float y, float w, float h);

}  // namespace menus
