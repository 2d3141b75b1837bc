// tessarel: the text operations as a filter from standard input to standard output.
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "Filter.h"

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int k = 1; wide && k < count; ++k) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
        if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, arg.data(), n, nullptr, nullptr);
        args.push_back(arg);
    }
    LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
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

// Reads all of standard input; false on a read error.
bool ReadAll(tes::Units<char>& input) {
    struct stat info {};
    std::size_t capacity = 1 << 16;
    if (fstat(fileno(stdin), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        capacity = static_cast<std::size_t>(info.st_size) + 1;  // one more to see the end at once
    input.Reserve(capacity);
    AdviseLargePages(input.data(), input.capacity());
    while (true) {
        if (input.size() == input.capacity()) {
            input.Reserve(input.capacity() * 2);
            AdviseLargePages(input.data(), input.capacity());
        }
        const std::size_t n = std::fread(input.data() + input.size(), 1, input.capacity() - input.size(), stdin);
        input.SetSize(input.size() + n);
        if (n == 0) return !std::ferror(stdin);
    }
}

}  // namespace

int main(int argc, char** argv) {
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
    const std::vector<std::string> args = Arguments(argc, argv);
    std::string error;
    bool help = false;
    if (tes::CheckArguments(args, help, error) != tes::kExitOk) {
        std::fprintf(stderr, "tessarel : %s\n", error.c_str());
        return tes::kExitUsage;
    }
    tes::Units<char> input;
    if (!help && !ReadAll(input)) {
        std::fprintf(stderr, "tessarel : lecture de l'entr\xC3\xA9" "e impossible : %s\n", std::strerror(errno));
        return tes::kExitInput;
    }
    const int status = tes::RunFilter(
        args, std::move(input),
        [](std::string_view s) { return std::fwrite(s.data(), 1, s.size(), stdout) == s.size(); }, error);
    if (status == tes::kExitOk && std::fflush(stdout) != 0) error = "\xC3\xA9" "criture de la sortie impossible";
    if (!error.empty()) {
        std::fprintf(stderr, "tessarel : %s\n", error.c_str());
        return status == tes::kExitOk ? tes::kExitInput : status;
    }
    return status;
}
