#include "engine/Scene.h"

#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

void collectAll(Object& o, std::vector<Component*>& out) {
  for (auto& c : o.components()) out.push_back(c.get());
  for (std::size_t i = 0; i < o.childCount(); ++i) collectAll(*o.child(i), out);
}

void callOnDestroy(Object& o) {
  for (std::size_t i = 0; i < o.components().size(); ++i) o.components()[i]->onDestroy();
  for (std::size_t i = 0; i < o.childCount(); ++i) callOnDestroy(*o.child(i));
}

// Visible, not marked for removal, and enabled: what start and update require.
bool runnable(const Component& c) {
  if (!c.enabled()) return false;
  for (const Object* o = &c.object(); o; o = o->parent())
    if (!o->activeSelf() || o->destroyed()) return false;
  return true;
}

}  // namespace

Scene::Scene(int number, std::string name)
    : number_(number), name_(name), root_(std::make_unique<Object>(std::move(name), this)) {}

Scene::~Scene() {
  // Sequences first: their frames may hold pointers to the objects below.
  scheduler_.clear();
  if (awake_) callOnDestroy(*root_);
  root_.reset();
}

Object* Scene::findObject(std::string_view pathOrName) const {
  if (pathOrName.empty()) return nullptr;
  if (Object* o = root_->find(pathOrName)) return o;
  // A path may also be written with the scene root's name in front.
  const std::string& rootName = root_->name();
  if (pathOrName.size() > rootName.size() && pathOrName.substr(0, rootName.size()) == rootName &&
      pathOrName[rootName.size()] == '/') {
    if (Object* o = root_->find(pathOrName.substr(rootName.size() + 1))) return o;
  }
  return root_->findDescendant(pathOrName);
}

std::vector<Object*> Scene::findWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  root_->findWithTag(tag, out);
  return out;
}

void Scene::awakeComponent(Component& c) {
  if (c.awoken_) return;
  c.awoken_ = true;
  c.awake();
}

void Scene::awakeSubtree(Object& o) {
  std::vector<Component*> list;
  collectAll(o, list);
  for (Component* c : list) awakeComponent(*c);
}

void Scene::canvasChangedAll() {
  // A snapshot: a hook may add or remove objects.
  std::vector<Component*> list;
  collectAll(*root_, list);
  for (Component* c : list) c->onCanvasChanged();
}

void Scene::awakeAll() {
  // From here on, components added to the scene wake at once (Object::attach).
  awake_ = true;
  awakeSubtree(*root_);
}

void Scene::collectRunnable(Object& o) {
  if (!o.active_ || o.destroyed_) return;
  for (auto& c : o.components_) runnable_.push_back(c.get());
  for (auto& ch : o.children_) collectRunnable(*ch);
}

void Scene::updateAll() {
  // Snapshot in tree order: objects and components created by the hooks below
  // join on the next frame, and nothing is freed before removeDestroyed.
  runnable_.clear();
  collectRunnable(*root_);
  // Every object of the snapshot was visible when it was taken; a hook that hides,
  // moves or removes objects makes the full check necessary from then on.
  const std::uint64_t snapshot = hierarchyVersion_;
  auto stillRunnable = [&](const Component& c) {
    return hierarchyVersion_ == snapshot ? c.enabled() : runnable(c);
  };
  for (Component* c : runnable_) {
    if (c->started_ || !stillRunnable(*c)) continue;
    awakeComponent(*c);
    c->started_ = true;
    c->start();
  }
  for (Component* c : runnable_) {
    if (c->started_ && stillRunnable(*c)) c->update();
  }
}

void Scene::collectMarked(Object& o, std::vector<Object*>& out) {
  for (auto& ch : o.children_) {
    if (ch->destroyed_)
      out.push_back(ch.get());
    else
      collectMarked(*ch, out);
  }
}

void Scene::removeDestroyed() {
  // onDestroy may destroy further objects; those are taken on the next pass.
  for (int pass = 0; pass < 16 && destroyPending_; ++pass) {
    destroyPending_ = false;
    std::vector<Object*> marked;
    collectMarked(*root_, marked);
    for (Object* o : marked) callOnDestroy(*o);
    // Each parent's marked children leave in one sweep of its child list, so that
    // removing many siblings costs as much as their number (one erase each would
    // move the rest of the list every time). They are freed afterwards, in the
    // order they were found.
    std::unordered_map<const Object*, std::size_t> position;  // in `marked`
    std::unordered_set<Object*> seen;
    std::vector<Object*> parents;  // each once, in the order first met
    position.reserve(marked.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
      position.emplace(marked[i], i);
      Object* parent = marked[i]->parent();
      if (parent != nullptr && seen.insert(parent).second) parents.push_back(parent);
    }
    std::vector<std::unique_ptr<Object>> gone(marked.size());
    for (Object* parent : parents) {
      auto& children = parent->children_;
      std::size_t kept = 0;
      for (std::size_t i = 0; i < children.size(); ++i) {
        auto it = position.find(children[i].get());
        if (it != position.end()) {
          children[i]->parent_ = nullptr;
          gone[it->second] = std::move(children[i]);
        } else {
          if (kept != i) children[kept] = std::move(children[i]);
          ++kept;
        }
      }
      children.resize(kept);
    }
    for (Object* parent : parents) parent->childrenChanged();
    for (auto& o : gone) o.reset();
  }
}

}  // namespace engine
