#include "table/PanelDim.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/SceneBuilding.h"
#include "engine/Widgets.h"

namespace table {

namespace {
// Wide enough to cover the window beside the canvas too, wherever the panel sits.
constexpr float kDimSpan = 8;
}  // namespace

engine::Object* addDimLayer(engine::Object* panel) {
  if (panel == nullptr) return nullptr;
  engine::Object* dim =
      engine::addNode(panel, "DimLayer", 0, 0, engine::Engine::kCanvasWidth * kDimSpan,
                      engine::Engine::kCanvasHeight * kDimSpan);
  auto& shade = dim->addComponent<engine::Image>();
  shade.setTint(kDimColor);
  shade.setOverBars(true);
  // It only darkens: what lies beneath still takes its clicks, as before the layer
  // (the game goes on under the leave dialog).
  shade.setRaycastTarget(false);
  // The panel's picture, drawn over the layer: the panel's own image would be drawn
  // before its children, under the layer.
  if (auto* picture = panel->getComponent<engine::Image>()) {
    engine::Object* face =
        engine::addNode(panel, "PanelFace", 0, 0, panel->size().x, panel->size().y);
    auto& faceImage = face->addComponent<engine::Image>();
    faceImage.setSprite(picture->sprite());
    faceImage.setTint(picture->tint());
    picture->setEnabled(false);
  }
  return dim;
}

}  // namespace table
