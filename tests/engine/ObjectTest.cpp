/*
 * Checks the engine's object tree: sibling order, lookup, visibility, cloning, component hooks,
 * redraw requests and deferred removal. Most tests build a scene in the callback given to Harness,
 * then step the engine with h.frames(n); those about hooks compare what components wrote to a
 * shared log. The components hold a raw pointer to that log, so it is declared before the Harness
 * and outlives any hook that runs during teardown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "engine/Widgets.h"

using namespace engine;
using enginetest::Harness;

namespace {

// Joins the names of the direct children in sibling order, so one-letter names turn an order into
// a short string. Grandchildren are left out: moving a child below a sibling drops its letter.
std::string childNames(const Object& o) {
  std::string s;
  for (std::size_t i = 0; i < o.childCount(); ++i) s += o.child(i)->name();
  return s;
}

// Records its hooks into a shared log.
struct Probe : Component {
  explicit Probe(std::vector<std::string>* log, std::string id) : log(log), id(std::move(id)) {}
  void awake() override { log->push_back(id + ".awake"); }
  void start() override { log->push_back(id + ".start"); }
  void update() override { log->push_back(id + ".update"); }
  void onDestroy() override { log->push_back(id + ".destroy"); }
  std::vector<std::string>* log;
  std::string id;
};

}  // namespace

TEST(Object, BringToFrontAndSetParentReorder) {
  Object root("Root");
  for (const char* n : {"A", "B", "C"}) root.addChild(n);
  // Front means last among the siblings: A leaves index 0, B and C move down to 0 and 1, and A
  // ends at index 2.
  root.child(0)->bringToFront();
  EXPECT_EQ(childNames(root), "BCA");
  EXPECT_EQ(root.find("B")->siblingIndex(), 0);
  root.find("A")->bringToFront();  // already last
  EXPECT_EQ(childNames(root), "BCA");
  Object* b = root.find("B");
  b->setParent(root.find("C"));
  EXPECT_EQ(childNames(root), "CA");
  EXPECT_EQ(b->path(), "C/B");
  // C is B's parent by now, so obeying would make a cycle cut off from the root.
  root.find("C")->setParent(b);  // below itself: refused
  EXPECT_EQ(childNames(root), "CA");
}

TEST(Object, FindByPathNameAndTag) {
  Harness h([](Scene& s) {
    Object* host = s.root().addChild("Host Name");
    host->addChild("Host Name Text")->setTag("label");
    Object* other = s.root().addChild("Panel");
    other->addChild("Host Name")->addChild("Deep")->setTag("label");
  });
  Object& root = h.root();
  EXPECT_EQ(root.name(), "Test");
  Object* text = root.find("Host Name/Host Name Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->path(), "Host Name/Host Name Text");
  // The path is followed name by name from the root's own children. A Deep does exist, but under
  // the other Host Name, inside Panel.
  EXPECT_EQ(root.find("Host Name/Deep"), nullptr);
  EXPECT_EQ(root.find("Panel/Host Name/Deep")->name(), "Deep");
  // The scene's lookup finds a bare name at depth. It takes a path too, with or without the root's
  // name in front.
  EXPECT_EQ(h.scene().findObject("Deep")->path(), "Panel/Host Name/Deep");
  EXPECT_EQ(h.scene().findObject("Host Name/Host Name Text"), text);
  EXPECT_EQ(h.scene().findObject("Test/Host Name/Host Name Text"), text);
  EXPECT_EQ(h.scene().findObject("Nowhere"), nullptr);
  EXPECT_EQ(root.findDescendant("Test"), &root);
  EXPECT_EQ(h.scene().findWithTag("label").size(), 2u);
  EXPECT_TRUE(h.scene().findWithTag("").empty());
}

TEST(Object, VisibleNeedsEveryAncestorActive) {
  Object root("Root");
  Object* panel = root.addChild("Panel");
  Object* label = panel->addChild("Label");
  panel->setActive(false);
  // activeSelf is the object's own flag, which a change to the parent leaves alone. Reactivating
  // the panel is therefore enough to show the label again.
  EXPECT_TRUE(label->activeSelf());
  EXPECT_FALSE(label->visible());
  panel->setActive(true);
  EXPECT_TRUE(label->visible());
}

TEST(Object, CloneCopiesTreeComponentsAndListeners) {
  std::vector<std::string> log;
  int presses = 0;
  Harness h([&](Scene& s) {
    Object* t = s.root().addChild("Template");
    t->setTag("card");
    t->setLocalPosition({1, 2, 0});
    t->setSize({10, 20});
    // The counter is captured by reference, so the listener copied to the clone raises the same
    // presses.
    t->addComponent<Button>().addListener([&] { ++presses; });
    t->addComponent<Probe>(&log, "p");  // not cloneable
    Object* label = t->addChild("Label");
    label->addComponent<Text>().setText("hi");
    label->addComponent<FadeGroup>().setAlpha(0.25f);
    label->setActive(false);
  });
  Object* t = h.root().find("Template");
  Object* copy = t->clone(&h.root());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, t);
  EXPECT_EQ(copy->siblingIndex(), 1);
  EXPECT_EQ(copy->tag(), "card");
  EXPECT_EQ(copy->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(copy->getComponent<Probe>(), nullptr);
  copy->getComponent<Button>()->press();
  EXPECT_EQ(presses, 1);
  Object* label = copy->find("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label, t->find("Label"));
  EXPECT_EQ(label->scene(), &h.scene());
  EXPECT_FALSE(label->activeSelf());
  EXPECT_EQ(label->getComponent<Text>()->text(), "hi");
  EXPECT_EQ(label->getComponent<FadeGroup>()->alpha(), 0.25f);
  // Changing the copy leaves the template alone.
  label->getComponent<Text>()->setText("copy");
  EXPECT_EQ(t->find("Label")->getComponent<Text>()->text(), "hi");
  int clicks = 0;
  Object* ch = h.root().addChild("Clickable");
  ch->addComponent<ClickHandler>([&] { ++clicks; });
  ch->clone(nullptr)->getComponent<ClickHandler>()->onPointerClick();
  EXPECT_EQ(clicks, 1);
}

TEST(Object, HooksAwakeAllStartWhenVisibleAndDeferredDestroy) {
  std::vector<std::string> log;
  Harness h([&](Scene& s) {
    s.root().addChild("A")->addComponent<Probe>(&log, "a");
    Object* hidden = s.root().addChild("H");
    hidden->addComponent<Probe>(&log, "h");
    hidden->setActive(false);
    EXPECT_TRUE(log.empty());  // nothing wakes while the scene is built
  });
  // awake reaches the hidden object too; only start and update wait until it is visible.
  EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "h.awake"}));
  log.clear();
  h.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.update"}));
  log.clear();
  // Added to a live scene: awake at once, start on the next frame.
  h.root().addChild("B")->addComponent<Probe>(&log, "b");
  EXPECT_EQ(log, (std::vector<std::string>{"b.awake"}));
  h.root().find("H")->setActive(true);
  log.clear();
  h.frames(1);
  // Both new starts come before any update, A's included, and A is not started a second time.
  // Updates then run in tree order: A, H, B.
  EXPECT_EQ(log,
            (std::vector<std::string>{"h.start", "b.start", "a.update", "h.update", "b.update"}));
  log.clear();
  Object* a = h.root().find("A");
  a->destroy();
  EXPECT_TRUE(a->destroyed());
  EXPECT_EQ(h.root().find("A"), a);  // still there until the frame ends
  EXPECT_TRUE(log.empty());
  h.frames(1);
  // a.update is missing: destroy stops the updates at once, while onDestroy waits until the others
  // have been updated.
  EXPECT_EQ(log, (std::vector<std::string>{"h.update", "b.update", "a.destroy"}));
  EXPECT_EQ(h.root().find("A"), nullptr);
}

TEST(Object, ComponentsAddedDuringUpdateStartNextFrame) {
  std::vector<std::string> log;
  struct Spawner : Component {
    std::vector<std::string>* log = nullptr;
    void update() override {
      // The check on the child count makes it spawn once. Without it the second frame would add
      // another Kid and a second k.awake to the log.
      if (object().childCount() == 0) object().addChild("Kid")->addComponent<Probe>(log, "k");
    }
  };
  Harness h([&](Scene& s) { s.root().addComponent<Spawner>().log = &log; });
  h.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"k.awake"}));
  h.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"k.awake", "k.start", "k.update"}));
}

TEST(Object, SettersRequestRedrawOnlyOnChange) {
  Harness h([](Scene& s) {
    Object* o = s.root().addChild("O");
    o->addComponent<Text>().setText("a");
    o->addChild("Hidden")->setActive(false);
  });
  h.frames(1);
  ASSERT_FALSE(h.engine.redrawPending());
  Object* o = h.root().find("O");
  Text* t = o->getComponent<Text>();
  // The flag is read between the change and the frame, because the frame clears it. Running that
  // frame also lets the next call start with nothing pending.
  auto changes = [&](const std::function<void()>& f) {
    f();
    bool pending = h.engine.redrawPending();
    h.frames(1);
    return pending;
  };
  EXPECT_FALSE(changes([&] { t->setText("a"); }));
  EXPECT_TRUE(changes([&] { t->setText("b"); }));
  EXPECT_FALSE(changes([&] { o->setLocalPosition({}); }));
  EXPECT_TRUE(changes([&] { o->setLocalPosition({1, 0, 0}); }));
  EXPECT_FALSE(changes([&] { o->setLocalScale(1); }));
  EXPECT_TRUE(changes([&] { o->setLocalEulerAngles({0, 0, 10}); }));
  EXPECT_FALSE(changes([&] { o->setActive(true); }));
  EXPECT_FALSE(changes([&] { o->bringToFront(); }));  // the only child: already in front
  // Changes to what is hidden cost no frame; showing it does.
  Object* hidden = h.root().find("O/Hidden");
  EXPECT_FALSE(changes([&] { hidden->setLocalPosition({5, 5, 0}); }));
  EXPECT_TRUE(changes([&] { hidden->setActive(true); }));
}

// A hook that hides, moves or removes objects stops their components within the
// same frame: a component later in the frame's order is not updated any more.
TEST(Object, ObjectsHiddenDuringUpdateAreNotUpdatedInThatFrame) {
  // Clearing act keeps it to one run: in a later frame Group/Leaf may be gone, and the actions use
  // the result of find unchecked.
  struct Hider : Component {
    std::function<void(Scene&)> act;
    void update() override {
      if (act) act(*object().scene());
      act = nullptr;
    }
  };
  const std::function<void(Scene&)> acts[] = {
      [](Scene& s) { s.root().find("Group")->setActive(false); },
      [](Scene& s) { s.root().find("Group/Leaf")->destroy(); },
      [](Scene& s) { s.root().find("Group/Leaf")->setParent(s.root().find("Off")); },
  };
  for (const auto& act : acts) {
    std::vector<std::string> log;
    Harness h([&](Scene& s) {
      // The root comes before its descendants in the update order, so Leaf has started but not yet
      // been updated when the action runs.
      s.root().addComponent<Hider>().act = act;
      s.root().addChild("Group")->addChild("Leaf")->addComponent<Probe>(&log, "leaf");
      s.root().addChild("Off")->setActive(false);
      s.root().addChild("Other")->addComponent<Probe>(&log, "other");
    });
    h.frames(1);  // every start comes first, then the updates in tree order
    // Only the action that destroys Leaf causes this entry within the frame. Dropping it lets one
    // expected list serve all three actions; what counts is that leaf.update is missing.
    std::erase(log, "leaf.destroy");
    EXPECT_EQ(log, (std::vector<std::string>{"leaf.awake", "other.awake", "leaf.start",
                                             "other.start", "other.update"}));
  }
}

// Many siblings removed at the end of one frame: the survivors keep their order,
// each removed object hears onDestroy once in tree order, and one destroyed from an
// onDestroy goes in the same frame's next pass.
TEST(Object, SiblingsRemovedTogetherKeepTheOthersInOrder) {
  // Through next, a test can destroy another object from inside onDestroy, while the frame's
  // removals are under way. Null means there is no follow-up.
  struct Chain : Component {
    std::vector<std::string>* log = nullptr;
    Object* next = nullptr;
    void onDestroy() override {
      log->push_back(object().name());
      if (next) next->destroy();
    }
  };
  std::vector<std::string> log;
  Harness h([&](Scene& s) {
    Object* list = s.root().addChild("List");
    for (const char* n : {"A", "B", "C", "D", "E", "F", "G", "H"})
      list->addChild(n)->addComponent<Chain>().log = &log;
    s.root().addChild("Other")->addChild("X")->addComponent<Chain>().log = &log;
  });
  Object* list = h.root().find("List");
  list->find("B")->getComponent<Chain>()->next = list->find("C");
  for (const char* path : {"List/B", "List/D", "List/E", "List/H", "Other/X"})
    h.root().find(path)->destroy();
  h.frames(1);
  EXPECT_EQ(childNames(*list), "AFG");
  EXPECT_EQ(h.root().find("Other")->childCount(), 0u);
  // The first pass takes B, D, E, H and X. B's hook marks C meanwhile, so C goes in the second
  // pass, after X, although it stands before D in the tree.
  EXPECT_EQ(log, (std::vector<std::string>{"B", "D", "E", "H", "X", "C"}));
}
