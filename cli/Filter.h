// The command-line filter: one operation, or a chain of them, from standard input to standard
// output.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../text/Units.h"

namespace tes {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitInput = 1;  // the input could not be read, decoded or written
inline constexpr int kExitUsage = 2;  // the command line is wrong

// Receives the output in pieces; false when it could not be written.
using OutputSink = std::function<bool(std::string_view)>;

extern const char kUsage[];

// Checks the arguments (after the program's name, in UTF-8) before any input is read. Returns
// kExitOk, or kExitUsage with a message in error; --help sets help instead.
int CheckArguments(const std::vector<std::string>& args, bool& help, std::string& error);

// Runs the filter on the arguments (after the program's name, in UTF-8) and the input bytes.
// On success writes the whole result to sink and returns kExitOk. On an error returns its
// status with a one-line French message in error, having written nothing, unless it was the
// writing itself that failed.
int RunFilter(const std::vector<std::string>& args, Units<char> input, const OutputSink& sink, std::string& error);

}  // namespace tes
