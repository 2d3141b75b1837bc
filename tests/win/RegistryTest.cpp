// The registry routines and the settings' round trip through the real registry, under Wine.
// The program's own key is copied aside first and put back afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "Notation.h"
#include "TestWindow.h"
#include "Handles.h"
#include "MainWindow.h"
#include "Registry_win.h"

namespace tes::test {
namespace {

// Checks that values written to HKEY_CURRENT_USER come back by name and type, first through the
// free functions, then through a main window that is closed and created again. The Routines tests
// share one scratch key, deleted before and after each of them. The window test works on the
// program's real key, so a guard empties that key first and refills it last. Some steps go through
// the eight-bit registry calls, to prove that both kinds of caller meet at the same value name.
const std::wstring kTestKey = L"Software\\Vandrell\\Tessarel test";
const std::wstring kProgramKey = L"Software\\Vandrell\\Tessarel";
// A sibling of the program's key, not a subkey, so deleting the program's tree leaves the copy
// intact.
const std::wstring kBackupKey = L"Software\\Vandrell\\Tessarel (copie des tests)";

// Keeps the user's settings aside for the life of the guard, leaving the program's key empty.
class SettingsAside {
public:
    SettingsAside() {
        // RegCopyTreeW merges into what is there, so values left by an interrupted run would
        // otherwise mix with the new copy.
        RegDeleteTreeW(HKEY_CURRENT_USER, kBackupKey.c_str());
        OwnedKey program;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kProgramKey.c_str(), 0, KEY_READ, program.Out()) == ERROR_SUCCESS) {
            OwnedKey backup;
            RegCreateKeyExW(HKEY_CURRENT_USER, kBackupKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, backup.Out(),
                            nullptr);
            saved_ = RegCopyTreeW(program.Get(), nullptr, backup.Get()) == ERROR_SUCCESS;
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey.c_str());
    }
    ~SettingsAside() {
        RegDeleteTreeW(HKEY_CURRENT_USER, kProgramKey.c_str());
        // With no copy made there is nothing to put back, and the program's key stays absent.
        if (!saved_) return;
        {
            // The inner scope ends both key objects before the backup tree is deleted.
            OwnedKey backup, program;
            RegOpenKeyExW(HKEY_CURRENT_USER, kBackupKey.c_str(), 0, KEY_READ, backup.Out());
            RegCreateKeyExW(HKEY_CURRENT_USER, kProgramKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            program.Out(), nullptr);
            RegCopyTreeW(backup.Get(), nullptr, program.Get());
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, kBackupKey.c_str());
    }
    // A copied guard would run the destructor twice: the second run would delete the settings just
    // restored, with the backup already gone.
    SettingsAside(const SettingsAside&) = delete;
    SettingsAside& operator=(const SettingsAside&) = delete;

private:
    bool saved_ = false;
};

class Routines : public testing::Test {
protected:
    ~Routines() override { RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey.c_str()); }
    // Also clears what a run that died before its destructor left behind.
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey.c_str()); }
};

TEST_F(Routines, WriteAndReadBackEachType) {
    const std::wstring key = kTestKey + L"\\Options";  // made with the key above it
    EXPECT_TRUE(RegWriteString(HKEY_CURRENT_USER, key, L"Quote", L"\u00bb \u2192"));
    // A registry DWORD is unsigned: -7 is stored as 4294967289 and must come back signed.
    EXPECT_TRUE(RegWriteInteger(HKEY_CURRENT_USER, key, L"Format", -7));
    EXPECT_TRUE(RegWriteBool(HKEY_CURRENT_USER, key, L"Police", true));
    // The defaults here differ from the stored values, so a read that falls back cannot pass.
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key, L"Quote", L"x"), L"\u00bb \u2192");
    EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, key, L"Format", 72), -7);
    EXPECT_TRUE(RegReadBool(HKEY_CURRENT_USER, key, L"Police", false));
    // An empty string that is present must not be taken for a missing value, which would give "x".
    EXPECT_TRUE(RegWriteString(HKEY_CURRENT_USER, key, L"Empty", L""));
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key, L"Empty", L"x"), L"");
}

TEST_F(Routines, AValueOfAnotherTypeIsMissing) {
    const std::wstring key = kTestKey;
    RegWriteString(HKEY_CURRENT_USER, key, L"Format", L"60");
    RegWriteInteger(HKEY_CURRENT_USER, key, L"Quote", 5);
    // The text "60" is not parsed as a number: the default 72 comes back.
    EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, key, L"Format", 72), 72);
    EXPECT_FALSE(RegReadBool(HKEY_CURRENT_USER, key, L"Format", false));
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key, L"Quote", L"> "), L"> ");
    EXPECT_TRUE(RegReadBool(HKEY_CURRENT_USER, key, L"Quote", false));  // 5: any number but 0
    // An expandable string is a string, read as it is.
    {
        OwnedKey open;
        // Opening does not create; the key exists because of the writes above.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, open.Out()), ERROR_SUCCESS);
        const wchar_t expandable[] = L"%TEMP%";
        // The size is in bytes and counts the terminator: seven wide characters, 14 bytes.
        RegSetValueExW(open.Get(), L"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expandable),
                       sizeof expandable);
    }
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key, L"Path", L""), L"%TEMP%");
}

TEST_F(Routines, AReadNeverMakesAKey) {
    const std::wstring key = kTestKey + L"\\Nowhere";
    EXPECT_EQ(RegReadInteger(HKEY_CURRENT_USER, key, L"Top", 3), 3);
    OwnedKey open;
    // Were the key made by the read above, this open would succeed.
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, open.Out()), ERROR_SUCCESS);
}

TEST_F(Routines, TheNameWithACedillaIsTheOneAnEightBitProgramWrites) {
    // A Windows-1252 program names the value with the byte 231.
    {
        OwnedKey open;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vandrell\\Tessarel test", 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, open.Out(), nullptr),
                  ERROR_SUCCESS);
        const DWORD one = 1;
        // The call converts the name from the ANSI code page, so the test needs one where 231 is
        // ç. The escape ends before "u", which is no hexadecimal digit.
        RegSetValueExA(open.Get(), "Aper\xE7u", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    }
    Win32Registry registry;
    EXPECT_TRUE(registry.ReadBool("Software\\Vandrell\\Tessarel test", "Aperçu", false));
}

TEST(Settings, SurviveACloseAndARestart) {
    // Declared first, so destroyed last: the second window closes before the guard clears the key
    // and restores the user's settings.
    SettingsAside aside;
    TestWindow helper;
    Win32Clipboard(helper.handle).SetTextBuf(T("texte"));
    Win32Registry registry;
    // Kept outside the block because the first window is gone when the heights are compared.
    int openMinHeight = 0;
    {
        auto window = MainWindow::Create(GetModuleHandleW(nullptr), registry);
        ASSERT_TRUE(window);
        for (Control c : {Control::PreviewToggle, Control::StayOnTop, Control::Font, Control::ChainRemoveQuoteMarks, Control::Automatic}) {
            // SendMessageW returns only once the click is handled, so the layout read after the
            // loop reflects all five.
            SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(MainWindow::CommandId(c), BN_CLICKED), 0);
        }
        openMinHeight = window->Logic().Layout().openMinHeight;
        // The 40 extra pixels are what must come back as PreviewHeight: with a minimum of 300, the
        // window is 340 high and 40 is saved.
        SetWindowPos(window->Handle(), nullptr, 123, 145, 900, openMinHeight + 40, SWP_NOZORDER);
    }  // closed: the settings are saved
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kProgramKey, L"Version", L""), L"2.0.0.0");
    {
        OwnedKey options;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vandrell\\Tessarel\\Options", 0, KEY_READ,
                                options.Out()),
                  ERROR_SUCCESS);
        // The size goes in as the buffer's capacity and comes out as the bytes stored.
        DWORD type = 0, value = 0, size = sizeof value;
        EXPECT_EQ(RegQueryValueExA(options.Get(), "Aper\xE7u", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
        EXPECT_EQ(value, 1u);
    }

    // Nothing passes from the first window but the registry's contents, so the checks below see
    // only what was saved.
    auto window = MainWindow::Create(GetModuleHandleW(nullptr), registry);
    ASSERT_TRUE(window);
    const Settings& settings = window->Logic().CurrentSettings();
    EXPECT_TRUE(settings.PreviewOn);
    EXPECT_TRUE(settings.StayOnTop);
    EXPECT_TRUE(settings.FixedFont);
    EXPECT_EQ(settings.PreviewHeight, 40);
    EXPECT_TRUE(window->Logic().Checked(Control::ChainRemoveQuoteMarks));
    EXPECT_TRUE(window->Logic().Checked(Control::Automatic));
    RECT r;
    GetWindowRect(window->Handle(), &r);
    EXPECT_EQ(r.left, 123);
    EXPECT_EQ(r.top, 145);
    EXPECT_EQ(r.bottom - r.top, openMinHeight + 40);
    // Asks the window itself, since the setting could be loaded without being applied.
    EXPECT_TRUE(GetWindowLongW(window->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

}  // namespace
}  // namespace tes::test
