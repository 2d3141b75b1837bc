// The single-instance guard, with the real program as the second copy. This test program plays
// the first copy: it holds the event and a window of the class and caption that the program
// looks for.
//   instance_tests <Tessarel.exe> [gtest options]
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Handles.h"
#include "SingleInstance.h"

namespace tes::test {
namespace {

std::wstring programPath;

// A window of the running copy's class and caption that records what it receives.
class FirstCopy {
public:
    FirstCopy() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TMainForm";
        RegisterClassW(&windowClass);
        handle = CreateWindowW(L"TMainForm", L"Tessarel", WS_OVERLAPPEDWINDOW, 10, 10, 300, 100, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ShowWindow(handle, SW_SHOWNORMAL);
    }
    ~FirstCopy() { DestroyWindow(handle); }

    HWND handle = nullptr;
    std::vector<std::vector<unsigned char>> received;  // each WM_COPYDATA payload

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<FirstCopy*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* bytes = static_cast<const unsigned char*>(data->lpData);
            self->received.emplace_back(bytes, bytes + data->cbData);
            return TRUE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

// The event that marks a running copy, held as the first copy holds it.
struct HeldEvent {
    OwnedHandle handle{CreateEventA(nullptr, FALSE, FALSE, "Tessarel")};
};

// Starts the program with the arguments; its process, or nothing when it cannot start.
OwnedHandle StartProgram(const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + programPath + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return OwnedHandle();
    CloseHandle(process.hThread);
    return OwnedHandle(process.hProcess);
}

// Starts the program and handles this thread's messages until it ends or the time is up.
// Gives its exit status, or -1 when it was still running.
int RunProgram(const std::wstring& arguments, DWORD ms) {
    const OwnedHandle program = StartProgram(arguments);
    if (!program) return -2;
    HANDLE process = program.Get();
    const DWORD start = GetTickCount();
    DWORD exitCode = static_cast<DWORD>(-1);
    while (GetTickCount() - start < ms) {
        const DWORD wait = MsgWaitForMultipleObjects(1, &process, FALSE, 50, QS_ALLINPUT);
        if (wait == WAIT_OBJECT_0) {
            GetExitCodeProcess(process, &exitCode);
            break;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    return static_cast<int>(exitCode);
}

TEST(SecondCopy, BringsTheFirstForwardAndHandsItsArgumentCut) {
    HeldEvent event;
    FirstCopy first;
    ShowWindow(first.handle, SW_MINIMIZE);
    const std::string argument = std::string(250, 'a') + std::string(50, 'b');
    EXPECT_EQ(RunProgram(std::wstring(argument.begin(), argument.end()), 20000), 0);
    EXPECT_FALSE(IsIconic(first.handle));
    ASSERT_EQ(first.received.size(), 1u);
    const auto& payload = first.received[0];
    ASSERT_EQ(payload.size(), 256u);
    EXPECT_EQ(payload[0], 255);
    EXPECT_EQ(std::string(payload.begin() + 1, payload.end()), argument.substr(0, 255));
}

TEST(SecondCopy, DoesNotWaitForAFirstCopyThatDoesNotAnswer) {
    HeldEvent event;
    FirstCopy first;  // its messages are not handled while the second copy runs
    const OwnedHandle program = StartProgram(L"argument");
    ASSERT_TRUE(program);
    EXPECT_EQ(WaitForSingleObject(program.Get(), 15000), WAIT_OBJECT_0);
    TerminateProcess(program.Get(), 1);
}

TEST(SecondCopy, WithoutArgumentSendsNothing) {
    HeldEvent event;
    FirstCopy first;
    EXPECT_EQ(RunProgram(L"", 20000), 0);
    EXPECT_TRUE(first.received.empty());
}

TEST(SecondCopy, ThatFindsNoWindowStartsVisibleAfterAWhile) {
    HeldEvent event;  // a first copy that is still starting, or stuck
    const OwnedHandle program = StartProgram(L"");
    ASSERT_TRUE(program);
    HWND window = nullptr;
    for (int i = 0; i < 400 && !(window && IsWindowVisible(window)); ++i) {
        Sleep(50);
        window = FindWindowW(L"TMainForm", L"Tessarel");
    }
    EXPECT_TRUE(window && IsWindowVisible(window));
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program.Get(), 20000), WAIT_OBJECT_0);
}

TEST(Payload, IsLengthPrefixedAndCut) {
    EXPECT_EQ(MakePayload("").length, 0);
    const CopyDataPayload payload = MakePayload("caf\xE9");
    EXPECT_EQ(payload.length, 4);
    EXPECT_EQ(std::string(payload.text, 4), "caf\xE9");
    EXPECT_EQ(MakePayload(std::string(300, 'x')).length, 255);
}

}  // namespace
}  // namespace tes::test

int wmain(int argc, wchar_t** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fputs("usage: instance_tests <Tessarel.exe> [gtest options]\n", stderr);
        return 2;
    }
    tes::test::programPath = argv[1];
    return RUN_ALL_TESTS();
}
