/*
 * Registers with the platform's log in awake and unregisters in both onDestroy and the destructor,
 * so a panel deleted without onDestroy is also taken off.
 */
#include "engine/LogPanel.h"

#include <string>

#include "engine/Object.h"
#include "engine/Widgets.h"

namespace engine {

LogPanel::~LogPanel() { platform::removeLogListener(*this); }

void LogPanel::awake() { platform::addLogListener(*this); }

void LogPanel::onDestroy() { platform::removeLogListener(*this); }

void LogPanel::onKeptLine(std::string_view message) {
  // Lines that arrive while the panel has no object are dropped.
  if (!attached()) return;
  if (auto* text = object().getComponentInChildren<Text>())
    text->setText(std::string(message) + "\n" + text->text());
  object().bringToFront();
}

void LogPanel::onLogEmptied() {
  if (!attached()) return;
  if (auto* text = object().getComponentInChildren<Text>()) text->setText("");
}

}  // namespace engine
