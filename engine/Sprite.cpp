/*
 * Keeps one process-wide table of paint functions, reached by name or by a dense id. Defining a
 * new name grows two parallel vectors and the name map together; a known name only has its paint
 * function swapped, so its id stays valid.
 */
#include "engine/Sprite.h"

#include <map>
#include <memory>

#include "engine/Engine.h"

namespace engine {

namespace {

struct Registry {
  std::vector<std::string> names;  // index id - 1
  std::vector<PaintFn> paints;
  // The transparent comparison lets find take a string_view without building a string.
  std::map<std::string, SpriteId, std::less<>> ids;
  unsigned generation = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

SpriteId Sprites::define(const std::string& name, PaintFn paint) {
  Registry& r = registry();
  ++r.generation;
  Engine::requestRedraw();
  auto it = r.ids.find(name);
  if (it != r.ids.end()) {
    r.paints[static_cast<std::size_t>(it->second - 1)] = std::move(paint);
    return it->second;
  }
  r.names.push_back(name);
  r.paints.push_back(std::move(paint));
  SpriteId id = static_cast<SpriteId>(r.names.size());
  r.ids.emplace(name, id);
  return id;
}

SpriteId Sprites::find(std::string_view name) {
  Registry& r = registry();
  auto it = r.ids.find(name);
  return it == r.ids.end() ? 0 : it->second;
}

const std::string& Sprites::name(SpriteId id) {
  static const std::string empty;
  Registry& r = registry();
  if (id <= 0 || static_cast<std::size_t>(id) > r.names.size()) return empty;
  return r.names[static_cast<std::size_t>(id - 1)];
}

const PaintFn* Sprites::paint(SpriteId id) {
  Registry& r = registry();
  if (id <= 0 || static_cast<std::size_t>(id) > r.paints.size()) return nullptr;
  // This points into the vector, so it holds only until a define of a new name reallocates it.
  return &r.paints[static_cast<std::size_t>(id - 1)];
}

unsigned Sprites::generation() { return registry().generation; }

}  // namespace engine
