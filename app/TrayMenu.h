// The notification icon's menu and tooltip, from the states of the window's controls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"

namespace tes {

// The notification icon's tooltip: the program's name and the automatic mode's state, or what
// its last run did (see AutomaticRunMessage) while it is on.
std::string TrayTip(bool automaticActive, std::string_view lastRun = {});

// An item of the notification icon's menu: a command, or a separator when it has none.
struct TrayMenuItem {
    std::optional<Control> control;
    std::string caption;
    bool checked = false, enabled = true;
};
// The automatic mode's item in that menu.
inline constexpr std::string_view kAutomaticItem = "Mode automatique";

// The menu: the eight operations, the custom button and the undo, each enabled as its button
// is; the automatic mode, ticked when on and offered only with operations to run; showing the
// window, the settings, quitting.
std::vector<TrayMenuItem> TrayMenuOf(const std::function<bool(Control)>& enabled, bool automaticOn,
                                     bool automaticOffered);

}  // namespace tes
