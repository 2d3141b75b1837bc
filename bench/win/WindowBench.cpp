// Timing of the Windows program, under Wine or Windows, printed as ratios from one run:
//   window_bench <Tessarel.exe> <minimal_window.exe> [runs] [kilobytes]
// 1. Start-up: from starting the process to the window shown with its first clipboard
//    notification handled, against a minimal program from its start to its window shown.
// 2. Each operation clicked on a 1 MB clipboard text with the preview open, from the click to
//    its result written and shown in the preview, against one plain clipboard write plus one
//    preview load of the same text; then the custom button with operations 1, 5, 7 and 8 chosen,
//    on quoted quoted-printable text, in the same way.
// Each figure is the median of the runs (5 unless given); the text is 1024 KB unless given.
//   window_bench --large [kilobytes]
// The window on a large text (20 MB unless given) with the preview open: its creation with the
// text on the clipboard, each operation and the undo, from the click to the result written and
// shown, the longest that the window went without answering, and the memory that the window's
// work took at its peak (the process's peak working set less its working set before the window
// was made), against the text's size; and the longest that the clipboard was held, as a thread
// that keeps trying to open it sees it.
#include <windows.h>

#include <psapi.h>
#include <richedit.h>

#include <algorithm>
#include <thread>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Handles.h"
#include "MailText.h"
#include "MainWindow.h"
#include "MemoryRegistry.h"
#include "Operations.h"

namespace {

using tes::Control;

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// A hidden window of the benchmark's own, to own the clipboard and hold a rich-text control.
struct Helper {
    HWND window = CreateWindowW(L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 50, 690, 400, nullptr, nullptr,
                                nullptr, nullptr);
    ~Helper() { DestroyWindow(window); }
};

void EmptyTheClipboard(HWND owner) {
    if (const tes::OpenedClipboard open(owner); open) EmptyClipboard();
}

// Starts a program and waits until ready() says so; gives the seconds taken and closes it.
double TimeStart(const std::wstring& path, const wchar_t* className, const std::function<bool(HWND)>& ready) {
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = Now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    const tes::OwnedHandle program(process.hProcess), thread(process.hThread);
    HWND window = nullptr;
    double took = -1;
    for (int i = 0; i < 60000; ++i) {
        window = FindWindowW(className, nullptr);
        if (window && IsWindowVisible(window) && ready(window)) {
            took = Now() - start;
            break;
        }
        Sleep(0);
    }
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 20000);
    return took;
}

BOOL CALLBACK FindById(HWND child, LPARAM state) {
    auto* wanted = reinterpret_cast<std::pair<int, HWND>*>(state);
    if (GetDlgCtrlID(child) != wanted->first) return TRUE;
    wanted->second = child;
    return FALSE;
}

HWND ChildWithId(HWND parent, Control control) {
    std::pair<int, HWND> state{static_cast<int>(tes::MainWindow::CommandId(control)), nullptr};
    EnumChildWindows(parent, FindById, reinterpret_cast<LPARAM>(&state));
    return state.second;
}

void StartUp(const std::wstring& program, const std::wstring& minimal, int runs, HWND owner) {
    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        // With the clipboard empty, the first notification disables the operation buttons: the
        // sign that it has been handled.
        EmptyTheClipboard(owner);
        ours.push_back(TimeStart(program, L"TMainForm", [](HWND window) {
            const HWND button = ChildWithId(window, Control::RemoveQuoteMarks);
            return button && !IsWindowEnabled(button);
        }));
        theirs.push_back(TimeStart(minimal, L"TesMinimal", [](HWND) { return true; }));
    }
    const double a = Median(ours), b = Median(theirs);
    std::printf("start-up to the first notification handled: %.1f ms; minimal window: %.1f ms; ratio %.2f\n",
                a * 1000, b * 1000, a / b);
}

// The preview's load, as the program does it: the text streamed in as plain Unicode text.
DWORD CALLBACK StreamIn(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* rest = reinterpret_cast<std::pair<const char*, std::size_t>*>(cookie);
    const std::size_t n = std::min<std::size_t>(rest->second, static_cast<std::size_t>(size));
    std::memcpy(buffer, rest->first, n);
    rest->first += n;
    rest->second -= n;
    *done = static_cast<LONG>(n);
    return 0;
}

void LoadRichText(HWND edit, const tes::Text& text) {
    const std::u16string utf16 = text.ToUtf16();
    std::pair<const char*, std::size_t> rest{reinterpret_cast<const char*>(utf16.data()),
                                            utf16.size() * sizeof(char16_t)};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rest), 0, StreamIn};
    SendMessageW(edit, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
}

// Runs the window's message loop until the run of a click has ended and the news of its write
// has been handled (the preview shows the result). Gives the longest time that the window took
// to answer, in seconds.
double WaitForTheResult(tes::MainWindow& window) {
    double longest = 0;
    auto answer = [&] {
        const double start = Now();
        Pump();
        longest = std::max(longest, Now() - start);
    };
    // Until the result is written, and then shown whole: while the preview loads a text, a
    // second rich-text control is being filled behind the shown one.
    auto previews = [&] {
        int count = 0;
        for (HWND child = GetWindow(window.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32];
            if (GetClassNameW(child, name, 32) && lstrcmpiW(name, L"RICHEDIT50W") == 0) ++count;
        }
        return count;
    };
    while (window.Logic().Busy() || previews() > 1) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        answer();
    }
    for (int round = 0; round < 3; ++round) {
        Sleep(1);
        answer();
    }
    return longest;
}

void Operations(int runs, std::size_t kSize, HWND owner) {
    using tes::bench::MailKind;
    using tes::bench::MailText;
    // Each operation on the text that it is made for.
    const tes::Text quoted = tes::Text::FromCp1252(MailText(MailKind::Quoted, kSize));
    const tes::Text printable = tes::Text::FromCp1252(MailText(MailKind::QuotedPrintable, kSize));
    const tes::Text html = tes::Text::FromCp1252(MailText(MailKind::Html, kSize));
    const tes::Text plain = tes::Text::FromCp1252(MailText(MailKind::Plain, kSize));
    const tes::Text* inputs[] = {&quoted, &quoted, &printable, &html, &printable, &plain, &quoted, &plain};
    // The custom button's chain: the quote marks removed, the quoted-printable decoded, the lines
    // reformatted and quoted again.
    const tes::Text chainInput = tes::Text::FromCp1252(MailText(MailKind::QuotedQuotedPrintable, kSize));
    constexpr int kChain[] = {1, 5, 7, 8};

    tes::Win32Clipboard clipboard(owner);
    // The yardstick first, before the program's window joins the viewer chain.
    // A preview as the program makes it: loaded while hidden, then shown.
    auto NewEdit = [owner] {
        const HWND e = CreateWindowExW(WS_EX_CLIENTEDGE, L"RICHEDIT50W", L"",
                                       WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                           ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_DISABLENOSCROLL,
                                       0, 0, 680, 300, owner, nullptr, nullptr, nullptr);
        SendMessageW(e, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
        return e;
    };
    HWND edit = NewEdit();
    auto yardstick = [&](const tes::Text& text) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double start = Now();
            clipboard.SetTextBuf(text);
            LoadRichText(edit, text);
            ShowWindow(edit, SW_SHOW);
            times.push_back(Now() - start);
            Pump();
            // Emptied by a new control: some controls take long to empty themselves.
            DestroyWindow(edit);
            edit = NewEdit();
        }
        return Median(times);
    };
    double baseline[8];
    for (int n = 1; n <= 8; ++n) {
        baseline[n - 1] = n > 1 && inputs[n - 1] == inputs[n - 2] ? baseline[n - 2] : yardstick(*inputs[n - 1]);
    }
    const double chainBaseline = yardstick(chainInput);
    DestroyWindow(edit);

    tes::MemoryRegistry registry;  // the user's settings stay as they are
    registry.WriteBool("Software\\Vandrell\\Tessarel\\Options", "Aper\u00e7u", true);
    for (const int n : kChain) {
        registry.WriteBool("Software\\Vandrell\\Tessarel\\Bouton Perso", 
                           tes::Info(static_cast<tes::Operation>(n)).chainValue, true);
    }
    std::printf("text of %zu KB, %d runs\n", kSize >> 10, runs);
    auto window = tes::MainWindow::Create(GetModuleHandleW(nullptr), registry);
    // The median time of a click on the button, from the click to its result written and shown.
    auto timeClicks = [&](Control button, const tes::Text& input) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            clipboard.SetTextBuf(input);
            Pump();
            const double start = Now();
            SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(tes::MainWindow::CommandId(button), BN_CLICKED), 0);
            WaitForTheResult(*window);
            times.push_back(Now() - start);
        }
        return Median(times);
    };
    for (int n = 1; n <= 8; ++n) {
        const double t = timeClicks(tes::ButtonOf(static_cast<tes::Operation>(n)), *inputs[n - 1]);
        std::printf("operation %d (%-23s): %7.1f ms; write and load of its input: %7.1f ms; ratio %.2f\n", n,
                    std::string(tes::kOperations[n - 1].name).c_str(), t * 1000, baseline[n - 1] * 1000,
                    t / baseline[n - 1]);
        std::fflush(stdout);
    }
    // The chain as chosen, and as the window keeps it: an operation that another one chosen
    // performs already is left out.
    std::string chosen, kept;
    for (const int n : kChain) chosen += (chosen.empty() ? "" : "+") + std::to_string(n);
    for (int n = 1; n <= 8; ++n) {
        if (window->Logic().Checked(tes::ChainItemOf(static_cast<tes::Operation>(n)))) kept += (kept.empty() ? "" : "+") + std::to_string(n);
    }
    const double t = timeClicks(Control::Custom, chainInput);
    std::printf("%-37s: %7.1f ms; write and load of its input: %7.1f ms; ratio %.2f\n",
                ("custom chain " + chosen + " (runs " + kept + ")").c_str(), t * 1000, chainBaseline * 1000,
                t / chainBaseline);
    std::fflush(stdout);
}

std::size_t WorkingSet(bool peak) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
}

// Puts a text on the clipboard as another program would: no mark of the program's.
void PutText(HWND owner, const tes::Text& text) {
    const std::size_t bytes = (text.Utf16Length() + 1) * sizeof(char16_t);
    const tes::OpenedClipboard open(owner);
    if (!open) return;
    EmptyClipboard();
    if (const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        *text.CopyUtf16(static_cast<char16_t*>(tes::LockedGlobal(block).Data())) = u'\0';
        SetClipboardData(CF_UNICODETEXT, block);
    }
}

// Keeps trying to open the clipboard, as another program would, and records the longest time
// that it could not.
class HoldProbe {
public:
    HoldProbe() : thread_([this] { Probe(); }) {}
    ~HoldProbe() {
        stop_ = true;
        thread_.join();
    }
    // The longest hold since the last call, in seconds.
    double TakeLongest() { return longest_.exchange(0); }

private:
    void Probe() {
        double heldSince = -1;
        while (!stop_) {
            const double now = Now();
            if (OpenClipboard(nullptr)) {
                CloseClipboard();
                heldSince = -1;
            } else {
                if (heldSince < 0) heldSince = now;
                double seen = longest_.load();
                while (now - heldSince > seen && !longest_.compare_exchange_weak(seen, now - heldSince)) {
                }
            }
            Sleep(1);
        }
    }
    std::atomic<bool> stop_{false};
    std::atomic<double> longest_{0};
    std::thread thread_;
};

void Large(std::size_t size, HWND owner) {
    using tes::bench::MailKind;
    using tes::bench::MailText;
    const tes::Text quoted = tes::Text::FromCp1252(MailText(MailKind::Quoted, size));
    const tes::Text printable = tes::Text::FromCp1252(MailText(MailKind::QuotedPrintable, size));
    const tes::Text html = tes::Text::FromCp1252(MailText(MailKind::Html, size));
    const tes::Text plain = tes::Text::FromCp1252(MailText(MailKind::Plain, size));
    const tes::Text* inputs[] = {&quoted, &quoted, &printable, &html, &printable, &plain, &quoted, &plain};
    const double mb = static_cast<double>(size) / (1 << 20);
    std::printf("text of %.1f MB, preview open\n", mb);
    HoldProbe probe;

    PutText(owner, quoted);
    tes::MemoryRegistry registry;
    registry.WriteBool("Software\\Vandrell\\Tessarel\\Options", "Aper\u00e7u", true);
    const std::size_t before = WorkingSet(false);
    double start = Now();
    auto window = tes::MainWindow::Create(GetModuleHandleW(nullptr), registry);
    ShowWindow(window->Handle(), SW_SHOW);
    WaitForTheResult(*window);
    std::printf("start-up with the text on the clipboard: %7.1f ms; memory at peak %zu MB\n", (Now() - start) * 1000,
                (WorkingSet(true) - before) >> 20);
    for (int n = 1; n <= 8; ++n) {
        PutText(owner, *inputs[n - 1]);
        WaitForTheResult(*window);
        probe.TakeLongest();
        start = Now();
        SendMessageW(window->Handle(), WM_COMMAND,
                     MAKEWPARAM(tes::MainWindow::CommandId(tes::ButtonOf(static_cast<tes::Operation>(n))), BN_CLICKED), 0);
        const double clicked = Now() - start;  // the click's own part: it reads the clipboard
        const double unanswered = std::max(clicked, WaitForTheResult(*window));
        std::printf("operation %d (%-23s): %7.1f ms; longest without answering: %6.1f ms; clipboard held at most "
                    "%6.1f ms; memory at peak %4zu MB, after %4zu MB\n",
                    n, std::string(tes::kOperations[n - 1].name).c_str(), (Now() - start) * 1000, unanswered * 1000,
                    probe.TakeLongest() * 1000,
                    (WorkingSet(true) - before) >> 20, (WorkingSet(false) - before) >> 20);
        std::fflush(stdout);
    }
    start = Now();
    SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(tes::MainWindow::CommandId(Control::Undo), BN_CLICKED), 0);
    WaitForTheResult(*window);
    std::printf("undo: %7.1f ms\n", (Now() - start) * 1000);
    const double peak = static_cast<double>(WorkingSet(true) - std::min(WorkingSet(true), before)) / (1 << 20);
    std::printf("peak memory of the window's work: %.0f MB; ratio to the text %.1f\n", peak, peak / mb);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wstring(argv[1]) == L"--large") {
        const std::size_t kilobytes = argc > 2 ? static_cast<std::size_t>(std::max(1, _wtoi(argv[2]))) : 20480;
        if (!tes::LoadRichEdit()) return 1;
        Helper helper;
        Large(kilobytes << 10, helper.window);
        return 0;
    }
    if (argc < 3) {
        std::fputs("usage: window_bench <Tessarel.exe> <minimal_window.exe> [runs] [kilobytes]\n"
                   "       window_bench --large [kilobytes]\n",
                   stderr);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 5;
    const std::size_t kilobytes = argc > 4 ? static_cast<std::size_t>(std::max(1, _wtoi(argv[4]))) : 1024;
    if (!tes::LoadRichEdit()) return 1;
    Helper helper;
    StartUp(argv[1], argv[2], runs, helper.window);
    Operations(runs, kilobytes << 10, helper.window);
    return 0;
}
