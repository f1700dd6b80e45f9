// Keeps the keyboard focus inside a panel that opens over a screen (a dialog, a
// sub-screen): while its object is shown, Tab, Shift+Tab, Return and a press on a
// field reach only the widgets below it. Of several shown scopes the one shown last
// holds (of scopes shown in the same frame, the later in tree order). When the
// scope closes, the focus goes back to the widget that held it when it opened.
#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {

class FocusScope : public Component {
 public:
  void awake() override;  // known to the engine from here until it goes away
  std::unique_ptr<Component> clone() const override { return std::make_unique<FocusScope>(); }
};

}  // namespace engine
