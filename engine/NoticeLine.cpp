/*
 * Polls the source from start() and update(), then copies its text to the label and hides the
 * strip when it is empty. The component sits on the outer node, and only the strip below it is
 * switched.
 */
#include "engine/NoticeLine.h"

#include "engine/Object.h"
#include "engine/SceneBuilding.h"
#include "engine/TextFit.h"
#include "engine/Widgets.h"

namespace engine {

void NoticeLine::refresh() {
  std::string text = source_ ? source_() : std::string();
  // The strip's own flag is compared too, so a strip switched by other code is put right even when
  // the text is unchanged.
  if (text == shown_ && (strip_ == nullptr || strip_->activeSelf() == !text.empty())) return;
  shown_ = std::move(text);
  if (label_ != nullptr) label_->setText(shown_);
  if (strip_ != nullptr) strip_->setActive(!shown_.empty());
}

NoticeLine& addNoticeLine(Object* parent, const char* name, float x, float y, float w, float h,
                          float fontSize, SpriteId stripSprite, Color stripTint, Color textColor,
                          NoticeLine::Source source) {
  Object* node = addNode(parent, name, x, y, w, h);
  Object* strip = addNode(node, "Line", 0, 0, w, h);
  auto& image = strip->addComponent<Image>();
  image.setSprite(stripSprite);
  image.setTint(stripTint);
  image.setRaycastTarget(false);
  Text* label = addLabel(strip, "LineText", 0, 0, w - 24, h - 8, fontSize, textColor, true);
  label->setFit(TextFit::Shrink, fontSize * 0.6f);
  strip->setActive(false);
  auto& notice = node->addComponent<NoticeLine>();
  notice.bind(strip, label);
  notice.setSource(std::move(source));
  return notice;
}

}  // namespace engine
