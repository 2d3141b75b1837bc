// The command-line filter: one operation, or a chain of them, from a file or standard input to
// a file or standard output.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Operations.h"
#include "Units.h"

namespace tes {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitInput = 1;  // the input could not be read, decoded or written
inline constexpr int kExitUsage = 2;  // the command line is wrong

// Receives the output in pieces; false when it could not be written.
using OutputSink = std::function<bool(std::string_view)>;

enum class Encoding { Utf8, Windows1252 };

// What the command line asks for, checked.
struct Command {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    OperationSet operations{};
    Options options;  // its quote symbol fits the encoding
    Encoding encoding = Encoding::Utf8;
    std::string input = "-";   // a file's name in UTF-8, or "-" for standard input
    std::string output = "-";  // a file's name in UTF-8, or "-" for standard output
};

// An argument as the messages show it: its control characters and its bytes that are not UTF-8
// escaped (\n, \t, \x1B, \xFF, \u0085), so that a message stays one line of valid UTF-8.
std::string Escaped(std::string_view argument);
// The same between "« " and " »".
std::string QuotedArgument(std::string_view argument);

// Why a file could not be read or written, in French.
std::string SystemReason(std::error_code error);

// The program's name and version, for --version.
extern const char kVersionLine[];

// The name the program was started under: argv[0] without its folder and without ".exe".
std::string ProgramName(std::string_view argv0);

// The usage, naming the program so.
std::string Usage(std::string_view program);

// Parses the arguments (after the program's name, in UTF-8). On an error returns nothing with a
// one-line French message in error; -h, --help and --version win over any error.
std::optional<Command> ParseCommand(const std::vector<std::string>& args, std::string& error);

// Runs the command's operations on the input bytes. On success writes the whole result to sink
// and returns kExitOk. On an error returns its status with a one-line French message in error,
// having written nothing, unless it was the writing itself that failed: all the memory that it
// needs is taken before the first write, so that running out of it writes nothing either. The
// text is held packed (text/Packed.h), and the stages that lengthen it are written as they are
// made: the memory stays within about the input's size and a few megabytes.
int RunFilter(const Command& command, Units<char> input, const OutputSink& sink, std::string& error);

}  // namespace tes
