// A panel that shows the game's log while it lives: each line kept in the log goes
// on top of the first text label of the panel's object or its children, newest line
// first, and brings the panel to the front of its siblings; emptying the log empties
// the label. A scene that shows the log puts one on its panel; it listens from the
// panel's awake until the panel is destroyed, at the latest with its scene.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "platform/Log.h"

namespace engine {

class LogPanel : public Component, private platform::LogListener {
 public:
  LogPanel() = default;
  ~LogPanel() override;
  void awake() override;
  void onDestroy() override;

 private:
  void onKeptLine(std::string_view message) override;
  void onLogEmptied() override;
};

}  // namespace engine
