// The About box: the icon and the logo, the version, the author line and the link to the web
// site, shown modally below the main window's tool bar.
#pragma once

#include <windows.h>

#include "Modal_win.h"

namespace tes {

using AboutBoxContext = ModalContext;

void ShowAboutBox(const AboutBoxContext& context);

// The box's controls, for the tests.
enum AboutBoxControl : int { kAboutVersion = 201, kAboutAuthor = 202, kAboutWeb = 203, kAboutIcon = 204, kAboutLogo = 205 };

}  // namespace tes
