/*
 * Builds the notification icon's tooltip and menu as plain data from the states passed in, keeping
 * nothing between calls.
 */
#include "TrayMenu.h"

namespace tes {

// A pause wins over the last run: lastRun is ignored while automaticActive is false.
std::string TrayTip(bool automaticActive, std::string_view lastRun) {
    if (!automaticActive) return "Tessarel - mode automatique : en pause";
    if (lastRun.empty()) return "Tessarel - mode automatique : actif";
    return "Tessarel - " + std::string(lastRun);
}

std::vector<TrayMenuItem> TrayMenuOf(const std::function<bool(Control)>& enabled, bool automaticOn,
                                     bool automaticOffered) {
    std::vector<TrayMenuItem> menu;
    // Asks for the state once; the item keeps the answer, not the function.
    auto button = [&](Control control) {
        menu.push_back({control, std::string(Design(control).label), false, enabled(control)});
    };
    for (const OperationInfo& info : kOperations) button(ButtonOf(info.operation));
    button(Control::Custom);
    button(Control::Undo);
    menu.push_back({});
    // Tick and availability are independent: on with nothing to run gives a ticked, greyed item.
    menu.push_back({Control::Automatic, std::string(kAutomaticItem), automaticOn, automaticOffered});
    menu.push_back({});
    // From here the items keep the default enabled = true, whatever the buttons' states.
    menu.push_back({Control::ShowWindow, std::string(Design(Control::ShowWindow).caption)});
    menu.push_back({Control::Settings, "Réglages…"});
    menu.push_back({});
    menu.push_back({Control::Quit, std::string(Design(Control::Quit).caption)});
    return menu;
}

}  // namespace tes
