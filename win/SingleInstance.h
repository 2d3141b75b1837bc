// The single-instance guard: a named event marks that a copy runs; a second copy brings the
// first one's window forward, hands it its first argument and ends.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace tes {

// What a second copy sends to the first with WM_COPYDATA: its first argument in the ANSI code
// page, cut to 255 bytes, after a length byte.
struct CopyDataPayload {
    unsigned char length;
    char text[255];
};
static_assert(sizeof(CopyDataPayload) == 256 && std::is_standard_layout_v<CopyDataPayload>);

CopyDataPayload MakePayload(std::string_view argument);

// The first argument of the command line, in the ANSI code page, as the run-time library splits it
// for a program with a wide entry point; nothing when there is none.
std::optional<std::string> FirstArgument();

// True when this process created the event of that name (also when the event cannot be made);
// later calls give the first answer. The event lives until the process ends.
bool IsFirstInstance(const char* name);

// When another copy runs, brings its window (of that class and caption) to the front, restored
// if it was minimised, sends it the argument if there is one, and gives true: the caller ends.
// A copy that is still starting may not have its window yet: the search goes on for up to
// `patience` before giving false, and start-up goes on with a window of its own.
bool ActivateRunningCopy(const char* className, const char* windowName, const std::optional<std::string>& argument,
                          DWORD patienceMs = 3000);

}  // namespace tes
