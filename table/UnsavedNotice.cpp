#include "table/UnsavedNotice.h"

#include "art/CardArt.h"
#include "engine/Engine.h"
#include "engine/NoticeLine.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "scores/ScoreStore.h"

namespace table {

void addUnsavedNotice(engine::Object* root) {
  // The band under the buttons (theirs end at y = -581), to the canvas edge.
  constexpr float kHeight = 42;
  constexpr float kY = -engine::Engine::kCanvasHeight / 2 + kHeight / 2 + 2;
  engine::addNoticeLine(root, "UnsavedNotice", 0, kY, engine::Engine::kCanvasWidth - 16, kHeight,
                        engine::kMinTextUnits, art::solid(), engine::Color{120, 20, 20, 235},
                        engine::Color{255, 255, 255, 255}, [] { return Utilities::UnsavedLine(); });
  // The strip's text shrinks no further than the table's least size.
  if (engine::Object* line = root->find("UnsavedNotice/Line/LineText"))
    if (auto* text = line->getComponent<engine::Text>())
      text->setFit(engine::TextFit::Shrink, engine::kMinTextUnits);
}

}  // namespace table
