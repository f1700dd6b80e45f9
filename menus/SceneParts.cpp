/*
 * Builds the shared parts of the launcher's screens: titled panels, captioned buttons and entry
 * fields. Each builder hangs a new object under the given parent and returns a pointer into that
 * tree, so callers can add to it or keep it. A separate recursive walk lifts type that is too
 * small.
 */
#include "menus/SceneParts.h"

#include <string>

#include "art/CardArt.h"
#include "engine/Object.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"
#include "menus/LandscapeColumns.h"
#include "table/PanelDim.h"

namespace menus {

engine::Object* ScreenPanel(engine::Object* parent, const char* name, const char* title, float y,
                            float w, float h) {
  engine::Object* panel = addNode(parent, name, 0, y, w, h);
  panel->addComponent<engine::Image>().setSprite(art::panel());
  // A panel smaller than a screen is a dialog over another screen or the cloth.
  if (h < kScreenHeight) table::addDimLayer(panel);
  // Measured from the panel's middle: a height of 1180 puts the title at 530, one of 520 at 200.
  addLabel(panel, (std::string(name) + "Title").c_str(), 0, h / 2 - 60, w - 40, 56, 44, kGold, true)
      ->setText(title);
  // Laid out again, once built, for a landscape canvas.
  panel->addComponent<LandscapeColumns>();
  // Handed back hidden, so the caller must activate it; SubScreen does so at once and hides the
  // enclosing screen instead.
  panel->setActive(false);
  return panel;
}

engine::Button* MakeButton(engine::Object* parent, const char* name, const char* caption, float x,
                           float y, float w, float h, float fontSize, std::function<void()> press) {
  engine::Object* o = addNode(parent, name, x, y, w, h);
  o->addComponent<engine::Image>().setSprite(art::button());
  auto& button = o->addComponent<engine::Button>();
  button.addListener(std::move(press));
  o->addComponent<engine::ButtonMgr>();
  // The caption's box is inset 10 units at each side and 5 above and below.
  engine::Text* t = addLabel(o, (std::string(name) + "Text").c_str(), 0, 0, w - 20, h - 10,
                             fontSize, kDark, true);
  t->setText(caption);
  t->object().addComponent<engine::FadeGroup>();
  return &button;
}

engine::TextEntry* MakeEntryField(engine::Object* parent, const char* name, float x, float y,
                                  float w, float h, float fontSize, const char* placeholder) {
  engine::Object* field = addNode(parent, name, x, y, w, h);
  auto& bg = field->addComponent<engine::Image>();
  bg.setSprite(art::solid());
  bg.setTint({10, 14, 20, 200});
  auto& entry = field->addComponent<engine::TextEntry>();
  entry.setFontSize(fontSize);
  entry.setTextColor(kWhite);
  entry.setPlaceholder(placeholder);
  return &entry;
}

void RaiseSmallText(engine::Object* root) {
  if (root == nullptr) return;
  for (const auto& c : root->components()) {
    auto* t = dynamic_cast<engine::Text*>(c.get());
    if (t == nullptr) continue;
    if (t->fontSize() < kLeastFontSize) t->setFontSize(kLeastFontSize);
    // Checked apart from the size: a label set at 36 may still be allowed to shrink to 16. Passing
    // its own fit back keeps the mode.
    if (t->minFontSize() < kLeastFontSize) t->setFit(t->fit(), kLeastFontSize);
  }
  for (std::size_t i = 0; i < root->childCount(); ++i) RaiseSmallText(root->child(i));
}

}  // namespace menus
