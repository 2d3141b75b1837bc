// The portable copy's settings file and the "start with Windows" value, without the system.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "Autostart.h"
#include "FakeWindow.h"
#include "IniFile.h"
#include "IniRegistry.h"

namespace tes::test {
namespace {

// The tests run the settings file's text form, the registry laid over it and the autostart entry
// against memory and fakes. Settings pass from IniRegistry through an IniFile to MemoryFile, which
// stands for the disk and counts the writes. A second registry or window opened on the same
// MemoryFile shows what really survived. T dereferences the converted text unchecked, so it must
// be given valid UTF-8.
Text T(std::string_view utf8) { return *Text::FromUtf8(utf8); }

// A settings file in memory.
struct MemoryFile : SettingsFile {
    // No value stands for a file that cannot be read, which differs from an empty one.
    std::optional<std::string> bytes;
    bool failReplace = false;
    // Counts successful replacements only; a refused one leaves both this and the bytes as they
    // were.
    int replaced = 0;
    std::optional<std::string> Read() override { return bytes; }
    bool Replace(std::string_view b) override {
        if (failReplace) return false;
        bytes = std::string(b);
        ++replaced;
        return true;
    }
};

// The last part of the path names the section in the file: this key is read from and written to
// [Options].
constexpr std::string_view kOptions = "Software\\Vandrell\\Tessarel\\Options";
constexpr std::string_view kPerso = "Software\\Vandrell\\Tessarel\\Bouton Perso";

TEST(IniFile, ReadsWhatItWritesWhateverTheValues) {
    IniFile file;
    // Quotes, a backslash, line ends, a control character and the format's own signs: unless
    // escaped, they would end the value or the line early.
    const Text awkward = T("a \"b\" \\ c\t\r\nd\x01 é → 😀 ; # = [x]");
    file.Set("Options", "Quote", T("> "));
    file.Set("Options", "Aperçu", std::uint32_t{1});
    // Numbers are kept as unsigned 32-bit values, so -120 goes in as 0xFFFFFF88 and must come back
    // with the same bits.
    file.Set("Options", "Top", static_cast<std::uint32_t>(-120));
    file.Set("Options", "HotkeyPaste", std::uint32_t{0xFFFFFFFF});
    file.Set("Bouton Perso", "Option01", std::uint32_t{0});
    file.Set("Tessarel", "Version", awkward);
    file.Set("Tessarel", "Empty", Text());
    const IniFile back = IniFile::Parse(file.Serialize());
    EXPECT_EQ(back.Count(), 7u);
    // Section and name are found whatever their ASCII case.
    EXPECT_EQ(std::get<Text>(*back.Find("options", "QUOTE")), T("> "));
    EXPECT_EQ(std::get<std::uint32_t>(*back.Find("Options", "Aperçu")), 1u);
    EXPECT_EQ(std::get<std::uint32_t>(*back.Find("Options", "Top")), static_cast<std::uint32_t>(-120));
    EXPECT_EQ(std::get<std::uint32_t>(*back.Find("Options", "HotkeyPaste")), 0xFFFFFFFFu);
    EXPECT_EQ(std::get<Text>(*back.Find("Tessarel", "Version")), awkward);
    EXPECT_EQ(std::get<Text>(*back.Find("Tessarel", "Empty")), Text());
    EXPECT_EQ(back.Serialize(), file.Serialize());
}

TEST(IniFile, ADamagedFileIsReadAsFarAsItIsSound) {
    // Seven bytes over the limit, counting the name and the sign, so the line is dropped and the
    // earlier Format=80 stands.
    const std::string longLine = "Format=" + std::string(kIniLineLimit, '7');
    const std::string text = std::string("\xEF\xBB\xBF") +
                             "Format=60\n"              // before any section: no key of its own
                             "[Options]\r\n"
                             "Format = 80 \r\n"         // spaces around the sign and the value
                             "Quote=\"unterminated\n"   // no closing quote
                             "Police=0x10\n"            // neither form
                             "TopMost=99999999999\n"    // no 32-bit number
                             "Left=\"bad \\q escape\"\n"
                             "Aperçu=1\n"
                             "Height=\xFF\xFE\n"        // not UTF-8
                             "=5\n"
                             "no sign here\n"
                             + longLine + "\n"
                             "[Bouton Perso\n"          // a broken section's values belong to none
                             "Option01=1\n"
                             "[Bouton Perso]\n"
                             "Option02=1\n"
                             "Option02=0\n"             // the last one counts
                             + std::string("\0\x01\x02garbage\n", 11) +
                             "Option03=1";              // no line end at the end
    // The size goes along with the data, since the garbage line holds a zero byte that would end a
    // plain C string.
    const IniFile file = IniFile::Parse(std::string_view(text.data(), text.size()));
    // Just the four values checked below. A rejected line that landed under another section or
    // name would raise the count.
    EXPECT_EQ(file.Count(), 4u);
    EXPECT_EQ(std::get<std::uint32_t>(*file.Find("Options", "Format")), 80u);
    EXPECT_EQ(std::get<std::uint32_t>(*file.Find("Options", "Aperçu")), 1u);
    EXPECT_EQ(std::get<std::uint32_t>(*file.Find("Bouton Perso", "Option02")), 0u);
    EXPECT_EQ(std::get<std::uint32_t>(*file.Find("Bouton Perso", "Option03")), 1u);
    // A rejected value is absent, not cut down to its readable start: Police=0x10 does not become
    // 0.
    for (const char* name : {"Quote", "Police", "TopMost", "Left", "Height"}) EXPECT_EQ(file.Find("Options", name), nullptr) << name;
    EXPECT_EQ(file.Find("Bouton Perso", "Option01"), nullptr);
}

TEST(IniFile, TheShippedFileIsWhatTheProgramWritesWithNoSettings) {
    std::ifstream in(TES_SOURCE_DIR "/packaging/Tessarel.ini", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string shipped{std::istreambuf_iterator<char>(in), {}};
    std::string expected = IniFile().Serialize();
    std::string lf;
    // Carriage returns are dropped on both sides, so the comparison holds whichever line ends the
    // source tree was checked out with.
    for (char c : expected) if (c != '\r') lf += c;
    std::string shippedLf;
    for (char c : shipped) if (c != '\r') shippedLf += c;
    EXPECT_EQ(shippedLf, lf);
    EXPECT_EQ(IniFile::Parse(shipped).Count(), 0u);
}

TEST(IniRegistry, KeepsTheRegistrysTypesAndWritesTheFileOnceAtCommit) {
    MemoryFile disk;
    // Format is quoted and so is text, while Quote is a bare number: each has the type its reader
    // below does not ask for.
    disk.bytes = "[Options]\nFormat=\"72\"\nQuote=5\nTop=-40\n[Bouton Perso]\nOption01=1\n";
    IniRegistry settings(disk);
    // A number stored as a string is missing, and a string stored as a number too.
    EXPECT_EQ(settings.ReadInteger(kOptions, "Format", 66), 66);
    EXPECT_EQ(settings.ReadString(kOptions, "Quote", T(">")), T(">"));
    EXPECT_EQ(settings.ReadInteger(kOptions, "Top", 0), -40);
    EXPECT_TRUE(settings.ReadBool(kPerso, "Option01", false));
    EXPECT_FALSE(settings.ReadBool(kPerso, "Option02", false));

    settings.WriteInteger(kOptions, "Format", 80);
    settings.WriteString("Software\\Vandrell\\Tessarel", "Version", T("2.0.0.0"));
    // Writes stay in memory until Commit, so several changes cost one replacement of the file.
    EXPECT_EQ(disk.replaced, 0);
    EXPECT_TRUE(settings.Commit());
    EXPECT_TRUE(settings.Commit());  // nothing new: the file is left alone
    EXPECT_EQ(disk.replaced, 1);
    EXPECT_NE(disk.bytes->find("[Tessarel]\r\nVersion=\"2.0.0.0\"\r\n"), std::string::npos);
    // The new number takes the place of the text "72", and values nobody wrote stay, even Quote=5,
    // which ReadString passed over.
    EXPECT_NE(disk.bytes->find("[Options]\r\nFormat=80\r\nQuote=5\r\nTop=-40\r\n"), std::string::npos);

    disk.failReplace = true;
    // A new change has to be waiting, since a Commit with nothing new succeeds without calling
    // Replace.
    settings.WriteBool(kPerso, "Option09", true);
    EXPECT_FALSE(settings.Commit());
}

TEST(IniRegistry, AFileThatCannotBeReadGivesTheDefaults) {
    MemoryFile disk;  // no bytes
    IniRegistry settings(disk);
    EXPECT_EQ(settings.ReadInteger(kOptions, "Format", 72), 72);
    // The fallback is handed back but not stored, so reading adds nothing to the file.
    EXPECT_EQ(settings.Content().Count(), 0u);
}

TEST(IniRegistry, TheWindowsSettingsComeBackFromTheFile) {
    MemoryFile disk;
    {
        // The block ends the first window and its registry, leaving only the disk to carry
        // settings to the second run.
        FakeProgram program;
        IniRegistry settings(disk);
        // The window is built by hand from the fake's parts so that its settings go to the
        // IniRegistry.
        WindowLogic form{program.clipboard, program.worker, program.view, program.watch, program.metrics,
                         settings, program.help, program.autostart, std::string(kFakeProgramPath)};
        form.Create();
        form.Click(Control::StayOnTop);
        form.Click(Control::ChainDecodeQuotedPrintable);
        form.Close();
    }
    // The test itself never calls Commit: the window's run up to the end of the block must have
    // brought the settings to the file.
    ASSERT_TRUE(disk.bytes);
    FakeProgram program;
    IniRegistry settings(disk);
    WindowLogic form{program.clipboard, program.worker, program.view, program.watch, program.metrics,
                     settings, program.help, program.autostart, std::string(kFakeProgramPath)};
    form.Create();
    EXPECT_TRUE(form.CurrentSettings().StayOnTop);
    EXPECT_TRUE(program.view.At(Control::ChainDecodeQuotedPrintable).checked);
}

TEST(Autostart, TheCommandStartsThisCopyInTheBackground) {
    EXPECT_EQ(AutostartCommand("C:\\Programs\\Tessarel\\Tessarel.exe"), T("\"C:\\Programs\\Tessarel\\Tessarel.exe\" /tray"));
    struct Case {
        std::string_view command;
        bool startsIt;
    };
    const std::string_view self = "C:\\Users\\Zoë\\Tessarel\\Tessarel.exe";
    // The whole path has to match, so the same file name in another folder does not count. Slash
    // direction, leading spaces and a missing /tray make no difference, but an opening quote
    // without its closing one matches nothing.
    for (const Case c : {Case{"\"C:\\Users\\Zoë\\Tessarel\\Tessarel.exe\" /tray", true},
                         Case{"\"c:\\users\\zoë\\tessarel\\TESSAREL.EXE\"", true},
                         Case{"C:\\Users\\Zoë\\Tessarel\\Tessarel.exe /tray", true},
                         Case{"  \"C:/Users/Zoë/Tessarel/Tessarel.exe\" /tray", true},
                         Case{"\"C:\\Old\\Tessarel.exe\" /tray", false},
                         Case{"\"C:\\Users\\ZOË\\Tessarel\\Tessarel.exe\" /tray", false},  // only ASCII letters fold
                         Case{"\"C:\\Users\\Zoë\\Tessarel\\Tessarel.exe /tray", false},
                         Case{"", false}}) {
        EXPECT_EQ(StartsProgram(T(c.command), self), c.startsIt) << c.command;
    }
}

TEST(Autostart, OnReplacesAnotherCopysValueAndOffRemovesOnlyThisCopys) {
    const std::string_view self = "C:\\New\\Tessarel.exe";
    FakeAutostart entry;
    entry.value = T("\"C:\\Old\\Tessarel.exe\" /tray");
    EXPECT_FALSE(StartsWithWindows(entry, self));
    // Turning off succeeds when the entry belongs to another copy, because this copy is already
    // off.
    EXPECT_TRUE(SetStartWithWindows(entry, self, false));
    EXPECT_EQ(entry.value, T("\"C:\\Old\\Tessarel.exe\" /tray"));  // not this copy's to remove
    EXPECT_TRUE(SetStartWithWindows(entry, self, true));
    EXPECT_EQ(entry.value, T("\"C:\\New\\Tessarel.exe\" /tray"));
    EXPECT_TRUE(StartsWithWindows(entry, self));
    EXPECT_TRUE(SetStartWithWindows(entry, self, false));
    EXPECT_FALSE(entry.value);
}

TEST(Autostart, TheSettingsDialogShowsAndChangesTheSystemsValue) {
    FakeProgram program;
    program.autostart.value = T("\"C:\\Old\\Tessarel.exe\" /tray");
    program.form.Create();
    std::optional<bool> shown;
    // Plays one visit to the settings dialog: records the box as it was shown, sets it to the
    // wanted state and accepts. The handler is installed before the click because the click is
    // what runs it.
    auto tick = [&](bool on) {
        program.view.settingsDialog = [&, on](SettingsChoices& choices) {
            shown = choices.startWithWindows;
            choices.startWithWindows = on;
            return true;
        };
        program.form.Click(Control::Settings);
    };
    tick(true);
    EXPECT_EQ(shown, false);  // another copy's value counts as off
    // Accepting with the box ticked overwrites the other copy's command with this program's own.
    EXPECT_EQ(program.autostart.value, AutostartCommand(kFakeProgramPath));
    tick(false);
    EXPECT_EQ(shown, true);
    EXPECT_FALSE(program.autostart.value);

    program.autostart.refuse = true;
    tick(true);
    // Stops the test when nothing was announced, since back() needs at least one entry.
    ASSERT_FALSE(program.view.announced.empty());
    EXPECT_EQ(program.view.announced.back(), kAutostartRefused);
}

}  // namespace
}  // namespace tes::test
