// Resource numbers shared by the resource script and the program.
#pragma once

#define IDI_TESSAREL 1
// The notification icon while the automatic mode is on.
#define IDI_AUTOMATIC 2
