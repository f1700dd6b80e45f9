// The main screen's word on a record that is not stored yet: after a game whose
// result a full disk or a read-only data folder refused, each column whose numbers
// hold it says so under them until a later save succeeds.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Widgets.h"
#include "menus/Launcher.h"
#include "menus/LauncherScreens.h"
#include "menus/SceneParts.h"
#include "scores/ScoreStore.h"

namespace menus {
namespace {

class UnsavedRecordMarks : public engine::Component {
 public:
  struct Column {
    const engine::Text* name = nullptr;
    engine::Object* mark = nullptr;
  };
  Column columns[2];

  // Runs while the records show; with everything saved it is one look at the store.
  void update() override {
    for (const Column& c : columns) {
      if (c.name == nullptr || c.mark == nullptr) continue;
      const bool unsaved = !c.name->text().empty() && Utilities::RecordUnsaved(c.name->text());
      if (c.mark->activeSelf() != unsaved) c.mark->setActive(unsaved);
    }
  }
};

}  // namespace

void buildUnsavedRecordMarks(Launcher& l) {
  engine::Object* records = l.MainScreenObject ? l.MainScreenObject->find("Records") : nullptr;
  if (records == nullptr) return;
  auto& marks = records->addComponent<UnsavedRecordMarks>();
  const char* names[] = {"HostRecordUnsaved", "GuestRecordUnsaved"};
  const engine::Text* columnNames[] = {l.HostPlayerName, l.GuestPlayerName};
  for (int i = 0; i < 2; ++i) {
    engine::Text* mark = addLabel(records, names[i], i == 0 ? -190 : 190, -180, 340, 24, 18,
                                  engine::Color{255, 150, 110, 255}, true);
    mark->setText("Not saved yet");
    mark->object().setActive(false);
    marks.columns[i] = {columnNames[i], &mark->object()};
  }
}

}  // namespace menus
