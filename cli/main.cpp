// tessarel: the text operations as a filter, from a file or standard input to a file or
// standard output.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "Filter.h"

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The arguments, the program's name first, in UTF-8.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int k = 0; wide && k < count; ++k) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
        if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, arg.data(), n, nullptr, nullptr);
        args.push_back(arg);
    }
    LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Reason(std::error_code error) { return tes::SystemReason(error); }
std::string Reason(int errnoValue) { return Reason(std::error_code(errnoValue, std::generic_category())); }
#ifdef _WIN32
// A system error of Windows, as the errno value of the same reason where there is one.
std::string WindowsReason(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return Reason(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return Reason(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Reason(ENOSPC);
    case ERROR_WRITE_PROTECT: return Reason(EROFS);
    case ERROR_NOT_SAME_DEVICE: return Reason(EXDEV);
    default: return Reason(std::error_code(static_cast<int>(error), std::system_category()));
    }
}
#endif

std::string Quoted(const std::string& name) { return tes::QuotedArgument(name); }

std::FILE* OpenToRead(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

std::FILE* OpenToWrite(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

// Creates a file that did not exist; nothing, with errno set, when it did or could not be made.
std::FILE* CreateNew(const fs::path& path) {
#ifdef _WIN32
    const int fd = _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (fd >= 0 && !file) _close(fd);
#else
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (fd >= 0 && !file) close(fd);
#endif
    return file;
}

// Asks for large pages under a large buffer that is about to be filled: a 64 MB text then
// costs a few dozen page faults instead of sixteen thousand.
void AdviseLargePages([[maybe_unused]] char* data, [[maybe_unused]] std::size_t size) {
#ifdef __linux__
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLarge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// Reads all of a file; false, with errno set, on a read error.
bool ReadAll(std::FILE* file, tes::Units<char>& input) {
    struct stat info {};
    std::size_t capacity = 1 << 16;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        capacity = static_cast<std::size_t>(info.st_size) + 1;  // one more to see the end at once
    input.Reserve(capacity);
    AdviseLargePages(input.data(), input.capacity());
    while (true) {
        if (input.size() == input.capacity()) {
            input.Reserve(input.capacity() * 2);
            AdviseLargePages(input.data(), input.capacity());
        }
        const std::size_t n = std::fread(input.data() + input.size(), 1, input.capacity() - input.size(), file);
        input.SetSize(input.size() + n);
        if (n == 0) return !std::ferror(file);
    }
}

// Where the result goes: standard output, or a named file. A regular file (or a new one) is
// written under a temporary name in its folder and takes its place only once the whole result
// is there, so that a failure leaves it as it was; the temporary file goes with the failure.
class Output {
public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (file_ && file_ != stdout) std::fclose(file_);
        if (!temporary_.empty()) {
            std::error_code ignored;
            fs::remove(temporary_, ignored);
        }
    }

    // Opens the output named so ("-" for standard output); false with a message on a failure.
    bool Open(const std::string& name, std::string& error) {
        name_ = name;
        if (name == "-") {
            file_ = stdout;
            return true;
        }
        target_ = PathOf(name);
        std::error_code ec;
        if (fs::is_symlink(target_, ec)) {
            // The link stays; the file it leads to is replaced.
            const fs::path resolved = fs::canonical(target_, ec);
            if (!ec) target_ = resolved;
        }
        const fs::file_status status = fs::status(target_, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            // A device or the like is written as it is; a folder fails to open.
            file_ = OpenToWrite(target_);
            if (!file_) error = Failure(Reason(errno));
            return file_ != nullptr;
        }
        // A name of its own beside the target, hidden where dot names are.
#ifdef _WIN32
        const int pid = _getpid();
#else
        const int pid = static_cast<int>(getpid());
#endif
        for (int k = 0; k < 100 && !file_; ++k) {
            fs::path temporary = ".";
            temporary += target_.filename();
            temporary += ".tessarel-" + std::to_string(pid) + "-" + std::to_string(k);
            temporary = target_.parent_path() / temporary;
            file_ = CreateNew(temporary);
            if (file_) {
                temporary_ = temporary;
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (!file_) error = Failure(Reason(errno));
        return file_ != nullptr;
    }

    bool Write(std::string_view s) { return std::fwrite(s.data(), 1, s.size(), file_) == s.size(); }

    // Ends the writing: the file takes the target's place. False with a message on a failure.
    bool Finish(std::string& error) {
        if (file_ == stdout) {
            if (std::fflush(stdout) == 0) return true;
            error = Failure(Reason(errno));
            return false;
        }
        const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
        const int flushError = errno;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed || !closed) {
            error = Failure(Reason(flushed ? errno : flushError));
            return false;
        }
        if (temporary_.empty()) return true;
        std::error_code ec;
        // The replaced file's permissions carry over to its successor.
        if (const fs::file_status old = fs::status(target_, ec); fs::is_regular_file(old))
            fs::permissions(temporary_, old.permissions(), ec);
#ifdef _WIN32
        if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            error = Failure(WindowsReason(GetLastError()));
            return false;
        }
#else
        fs::rename(temporary_, target_, ec);
        if (ec) {
            error = Failure(Reason(ec));
            return false;
        }
#endif
        temporary_.clear();
        return true;
    }

    // A failed write, named.
    std::string Failure(const std::string& reason) const {
        if (name_ == "-") return "\xC3\xA9" "criture de la sortie impossible : " + reason;
        return "\xC3\xA9" "criture de " + Quoted(name_) + " impossible : " + reason;
    }

private:
    std::string name_;
    fs::path target_;
    fs::path temporary_;
    std::FILE* file_ = nullptr;
};

// Runs the command line (the arguments after the program's name); fail reports a failure.
template <class Fail>
int Run(const std::vector<std::string>& args, const std::string& program, const Fail& fail) {
    std::string error;
    const std::optional<tes::Command> command = tes::ParseCommand(args, error);
    if (!command) return fail(error, tes::kExitUsage);
    if (command->action != tes::Command::Action::Run) {
        const std::string text = command->action == tes::Command::Action::Help
                                     ? tes::Usage(program)
                                     : std::string(tes::kVersionLine) + "\n";
        if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
            return tes::kExitOk;
        return fail("\xC3\xA9" "criture de la sortie impossible : " + Reason(errno), tes::kExitInput);
    }

    // The input is opened and the output made ready before anything is read, so that a wrong
    // name fails at once.
    const bool fromFile = command->input != "-";
    std::FILE* in = fromFile ? OpenToRead(PathOf(command->input)) : stdin;
    const std::string inputName = fromFile ? Quoted(command->input) : "l'entr\xC3\xA9" "e";
    if (!in) return fail("lecture de " + inputName + " impossible : " + Reason(errno), tes::kExitInput);
    struct Closer {  // on a failure before the end of the reading
        std::FILE* file;
        ~Closer() {
            if (file && file != stdin) std::fclose(file);
        }
    } closer{in};
    Output output;
    if (!output.Open(command->output, error)) return fail(error, tes::kExitInput);
    tes::Units<char> input;
    const bool read = ReadAll(in, input);
    const int readError = errno;
    // Closed at once: the output may replace the input file, which Windows forbids while it is open.
    if (fromFile) std::fclose(in);
    closer.file = nullptr;
    if (!read) return fail("lecture de " + inputName + " impossible : " + Reason(readError), tes::kExitInput);

    int writeError = 0;
    const int status = tes::RunFilter(
        *command, std::move(input),
        [&](std::string_view s) {
            if (output.Write(s)) return true;
            writeError = errno != 0 ? errno : EIO;
            return false;
        },
        error);
    if (writeError != 0) error = output.Failure(Reason(writeError));
    if (status == tes::kExitOk && !output.Finish(error)) return fail(error, tes::kExitInput);
    if (status != tes::kExitOk) return fail(error, status);
    return tes::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A reader that goes away before the end is a failed write like any other: status 1 and its
    // line, rather than an end without a word.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    // The messages are in UTF-8; the console gets its code page back when the filter ends.
    struct ConsoleCodePage {
        UINT saved = GetConsoleOutputCP();
        ConsoleCodePage() { SetConsoleOutputCP(CP_UTF8); }
        ~ConsoleCodePage() { SetConsoleOutputCP(saved); }
    } consoleCodePage;
#endif
    // A failure of any kind, memory included, ends with one line on standard error; the output
    // file's temporary goes with the unwinding.
    std::string shownProgram = "tessarel";
    try {
        std::vector<std::string> args = Arguments(argc, argv);
        const std::string program = tes::ProgramName(args.empty() ? "" : args.front());
        shownProgram = tes::Escaped(program);
        if (!args.empty()) args.erase(args.begin());
        return Run(args, program, [&](const std::string& message, int status) {
            std::fprintf(stderr, "%s : %s\n", shownProgram.c_str(), message.c_str());
            return status;
        });
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s : m\xC3\xA9moire insuffisante\n", shownProgram.c_str());
    } catch (const std::length_error&) {
        std::fprintf(stderr, "%s : m\xC3\xA9moire insuffisante\n", shownProgram.c_str());
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s : erreur inattendue, le travail est abandonn\xC3\xA9\n", shownProgram.c_str());
    }
    return tes::kExitInput;
}
