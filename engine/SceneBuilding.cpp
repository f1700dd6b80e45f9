/*
 * Each call appends to the parent and returns a raw pointer into the tree, which keeps ownership;
 * addLabel builds on addNode, so position and size mean the same in both.
 */
#include "engine/SceneBuilding.h"

#include "engine/Object.h"

namespace engine {

Object* addNode(Object* parent, const char* name, float x, float y, float w, float h) {
  Object* o = parent->addChild(name);
  o->setLocalPosition({x, y, 0});
  o->setSize({w, h});
  return o;
}

Text* addLabel(Object* parent, const char* name, float x, float y, float w, float h, float fontSize,
               Color color, bool bold, Align align) {
  Object* o = addNode(parent, name, x, y, w, h);
  auto& t = o->addComponent<Text>();
  t.setFontSize(fontSize);
  t.setColor(color);
  t.setBold(bold);
  t.setAlign(align);
  return &t;
}

}  // namespace engine
