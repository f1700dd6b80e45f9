// The automation driver's queries: get, find, tree, pref, state, scene and screenshot,
// each answered at once, between frames.
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "engine/AutomationParts.h"
#include "engine/Engine.h"
#include "engine/Slider.h"
#include "engine/TextEntry.h"
#include "engine/Widgets.h"
#include "platform/PreferenceStore.h"

namespace engine {

namespace automation {

// The controller fills a new object on each call, so the result is a snapshot that later frames do
// not change.
std::optional<Json> controllerState(const Engine& engine) {
  Scene* scene = engine.activeScene();
  if (!scene || !scene->controller()) return std::nullopt;
  Json state = Json::object();
  scene->controller()->writeState(state);
  return state;
}

// `key` is matched as one whole name, not as a path into nested objects. The type check comes
// first because the controller writes into the value itself and could leave something other than
// an object.
std::optional<std::string> stateField(const Engine& engine, const std::string& key) {
  auto state = controllerState(engine);
  if (!state || !state->is_object()) return std::nullopt;
  auto field = state->find(key);
  if (field == state->end()) return std::nullopt;
  return jsonText(*field);
}

}  // namespace automation

using namespace automation;

namespace {

// The widgets `get` reports on: a button, entry field or slider on the object.
struct Widgets {
  // Borrowed from the object and null where it has no such component; a Widgets is for use at once
  // and must not outlive the object.
  const Button* button;
  const TextEntry* entry;
  const Slider* slider;
  explicit Widgets(const Object& o)
      : button(o.getComponent<Button>()),
        entry(o.getComponent<TextEntry>()),
        slider(o.getComponent<Slider>()) {}
  // null when there is none of them.
  Json interactable() const {
    // The first widget present decides, in this order, while focused() is true when any one of
    // them has the focus.
    if (button) return button->interactable();
    if (entry) return entry->interactable();
    if (slider) return slider->interactable();
    return nullptr;
  }
  Json focused() const {
    if (!button && !entry && !slider) return nullptr;
    return (button && button->focused()) || (entry && entry->focused()) ||
           (slider && slider->focused());
  }
};

// Goes down through all children, inactive ones too; "active" is the object's own flag.
Json treeOf(const Object& o) {
  Json children = Json::array();
  for (std::size_t i = 0; i < o.childCount(); ++i) children.push_back(treeOf(*o.child(i)));
  return Json{{"name", o.name()}, {"active", o.activeSelf()}, {"children", std::move(children)}};
}

// Each match is added before its own descendants are searched, so the results come in the order of
// the tree. The object passed in is not tested itself, so `find` does not report the root by name.
void collectNamed(const Object& o, std::string_view name, std::vector<const Object*>& out) {
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    const Object& c = *o.child(i);
    if (c.name() == name) out.push_back(&c);
    collectNamed(c, name, out);
  }
}

}  // namespace

// Gathers everything from the object as it stands between frames and changes nothing. Values that
// do not apply, such as "value" without a slider, are answered as null and not left out, so a
// client finds the same fields for any object.
std::string Automation::get(std::string_view args) const {
  std::string path;
  if (!wholeArg(args, path)) return error("usage: get PATH");
  Scene* scene = engine_.activeScene();
  Object* o = scene ? scene->findObject(path) : nullptr;
  if (!o) return error("no object " + path);
  // Fade groups multiply up the chain of parents: 0.5 on the object and 0.5 on its parent give
  // 0.25, and with no group the answer stays 1.
  float alpha = 1;
  for (const Object* p = o; p; p = p->parent())
    if (auto* g = p->getComponent<FadeGroup>()) alpha *= g->alpha();
  Vec3 pos = o->localPosition();
  Vec3 euler = o->localEulerAngles();
  euler = {euler.x + 0.0f, euler.y + 0.0f, euler.z + 0.0f};  // -0 reads as 0
  Vec2 world = o->worldCenter();
  // To a thousandth of a unit: a turned object's matrix is a hair off its true scale.
  const Affine m = o->worldMatrix();
  auto thousandths = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
  // The length of the matrix's x axis is the scale along the object's width, however it is turned.
  // At scale 2 and a quarter turn the pair is about 0 and 2, so a size of 100 still gives 200.
  // Scales of the parents are included, unlike in "scale" below.
  const float width = thousandths(o->size().x * std::hypot(m.a, m.b));
  const float height = thousandths(o->size().y * std::hypot(m.c, m.d));
  Json a = okObject();
  a["path"] = o->path();
  a["tag"] = o->tag();
  a["active"] = o->activeSelf();
  a["visible"] = o->visible();
  a["x"] = pos.x;
  a["y"] = pos.y;
  a["scale"] = o->localScale().x;
  a["rotation"] = {euler.x, euler.y, euler.z};
  a["world"] = {world.x, world.y};
  a["width"] = width;
  a["height"] = height;
  a["alpha"] = alpha;
  const Widgets widgets(*o);
  const Text* text = o->getComponentInChildren<Text>();
  // A password field answers its dots, never its text.
  a["text"] = widgets.entry ? Json(widgets.entry->shownText())
              : text        ? Json(text->text())
                            : Json(nullptr);
  a["interactable"] = widgets.interactable();
  a["value"] = widgets.slider ? Json(widgets.slider->value()) : Json(nullptr);
  a["focused"] = widgets.focused();
  const Image* img = o->getComponent<Image>();
  // Sprite 0 counts as no image, the same as having no Image component.
  a["image"] = img && img->sprite() != 0 ? Json(Sprites::name(img->sprite())) : Json(nullptr);
  return jsonLine(std::move(a));
}

// Finding nothing is a success with an empty list; errors are kept for a missing argument or
// scene.
std::string Automation::find(std::string_view args) const {
  std::string what;
  if (!wholeArg(args, what)) return error("usage: find NAME | find tag:TAG");
  Scene* scene = engine_.activeScene();
  if (!scene) return error("no scene is open");
  std::vector<const Object*> found;
  // rfind from position 0 tests the prefix alone. "tag:Enemy" looks for the tag "Enemy", so an
  // object whose name starts with "tag:" cannot be found by name.
  if (what.rfind("tag:", 0) == 0) {
    for (Object* o : scene->findWithTag(std::string_view(what).substr(4))) found.push_back(o);
  } else {
    collectNamed(scene->root(), what, found);
  }
  Json paths = Json::array();
  for (const Object* o : found) paths.push_back(o->path());
  Json a = okObject();
  a["paths"] = std::move(paths);
  return jsonLine(std::move(a));
}

std::string Automation::tree() const {
  Scene* scene = engine_.activeScene();
  if (!scene) return error("no scene is open");
  Json a = okObject();
  a["tree"] = treeOf(scene->root());
  return jsonLine(std::move(a));
}

// The verb decides how the rest is read: has, get and delete take all of it as the key, so spaces
// need no quotes there. set has more words after the key, so a key with spaces must be quoted.
std::string Automation::pref(std::string_view args) {
  std::string_view rest = args;
  std::string_view verb = takeWord(rest);
  platform::PreferenceStore& store = platform::prefs();
  std::string key;
  // Each change is flushed before it is answered, so "ok" means the store reported a successful
  // save and not just a changed value in memory.
  auto flushed = [&store] {
    return store.flush() ? okAnswer() : error("the preferences could not be saved");
  };
  if (verb == "has" || verb == "get" || verb == "delete") {
    if (!wholeArg(rest, key)) return error("usage: pref " + std::string(verb) + " KEY");
    if (verb == "delete") {
      store.deleteKey(key);
      return flushed();
    }
    // Kept in a local because the iterator below points into it. An unknown key is no error: the
    // answer is ok with "exists" false and no kind or value.
    auto all = store.all();
    auto it = all.find(key);
    Json a = okObject();
    a["exists"] = it != all.end();
    if (verb == "get" && it != all.end()) {
      if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
        a["kind"] = "int";
        a["value"] = *i;
      } else {
        // Whatever is not an int is read as a string; std::get would throw if the store ever held
        // a third type.
        a["kind"] = "text";
        a["value"] = std::get<std::string>(it->second);
      }
    }
    return jsonLine(std::move(a));
  }
  if (verb == "set") {
    auto usage = [] { return error("usage: pref set KEY int N | pref set KEY text TEXT"); };
    if (!takeArg(rest, key)) return usage();
    std::string_view kind = takeWord(rest);
    if (kind == "int") {
      // Read as 64 bits and then checked against the 32-bit range, so 2147483648 is refused before
      // the cast could change it.
      auto n = parseInt(trim(rest));
      if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
          *n > std::numeric_limits<std::int32_t>::max())
        return error("pref set: the value must be a 32-bit integer");
      store.setInt(key, static_cast<std::int32_t>(*n));
      return flushed();
    }
    if (kind == "text") {
      // The text as written after one separator (leading spaces count), or a JSON string.
      if (!rest.empty()) rest.remove_prefix(1);
      // One separator is gone by now, so two spaces before "hi" store " hi". With nothing left, an
      // empty string is stored.
      std::string text(rest);
      // There is no trimming here, so a space after the closing quote makes the text count as
      // written, with its quote marks.
      if (!rest.empty() && rest.front() == '"' && quotedLength(rest) == rest.size()) {
        auto decoded = decodeQuoted(rest);
        if (!decoded) return usage();
        text = *decoded;
      }
      store.setString(key, text);
      return flushed();
    }
    return usage();
  }
  return error("usage: pref has|get|set|delete KEY ...");
}

// Unlike stateField, which gives nullopt for both cases, this tells a missing scene from a scene
// without a controller.
std::string Automation::state() const {
  Scene* scene = engine_.activeScene();
  if (!scene) return error("no scene is open");
  auto state = controllerState(engine_);
  if (!state) return error("scene " + scene->name() + " has no controller");
  // How the preference store stands, whatever the scene.
  if (state->is_object()) {
    // Added to this answer and not to the controller's state, so stateField does not see these two
    // fields. They replace any field of the same name the controller wrote. Inserting by key needs
    // an object, hence the check around them.
    const platform::PreferenceStore& store = platform::prefs();
    (*state)["saveProblem"] = platform::saveProblemName(store.saveProblem());
    (*state)["unsavedWrites"] = store.hasUnsavedWrites();
  }
  Json a = okObject();
  a["state"] = std::move(*state);
  return jsonLine(std::move(a));
}

std::string Automation::scene() const {
  Scene* s = engine_.activeScene();
  if (!s) return error("no scene is open");
  Json a = okObject();
  a["scene"] = s->number();
  a["name"] = s->name();
  return jsonLine(std::move(a));
}

std::string Automation::screenshot(std::string_view args) {
  std::string path;
  if (!wholeArg(args, path)) return error("usage: screenshot FILE");
  std::string why;
  // The backend puts its reason for a failure in `why`; if it leaves that empty, the answer still
  // says something.
  if (!engine_.backend().screenshot(path, why))
    return error("screenshot failed: " + (why.empty() ? std::string("unknown reason") : why));
  Json a = okObject();
  a["file"] = path;
  return jsonLine(std::move(a));
}

}  // namespace engine
