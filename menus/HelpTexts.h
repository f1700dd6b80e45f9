// The texts of the How To Play and Privacy screens, as headed sections, and their
// layout: gold headings over left-aligned paragraphs, top to bottom.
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

// Lays the sections out under `panel`, the first heading's top at `top`, each in a
// column `width` wide centred on the panel. Returns the y below the last line.
float TextSections(engine::Object* panel, const std::vector<TextSection>& sections, float top,
                   float width);

}  // namespace menus
