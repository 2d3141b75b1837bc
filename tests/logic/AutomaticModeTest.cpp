// What the automatic mode leaves alone, the lists of programs, the undo that its balloon offers
// and the paste that puts the content from before back: the rules alone, then the window
// against the fakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CopyRules.h"
#include "FakeClipboard.h"
#include "FakeWindow.h"
#include "Notation.h"
#include "WindowLogic.h"

namespace tes::test {
namespace {

constexpr std::string_view kOptions = "Software\\Vandrell\\Tessarel\\Options";

//--- the lists of programs

TEST(ProgramList, MatchesNamesAndPathsWithStarsWhateverTheCase) {
    struct Case {
        const char* list;
        const char* program;
        bool matches;
    };
    const Case cases[] = {
        {"keepassxc.exe", "C:\\Program Files\\KeePassXC\\KeePassXC.exe", true},
        {"KEEPASSXC.EXE", "c:\\outils\\keepassxc.exe", true},
        {"keepass.exe", "C:\\KeePassXC\\KeePassXC.exe", false},  // a name is the whole name
        {"keepass*.exe", "C:\\KeePassXC\\KeePassXC.exe", true},
        {"*pass*", "D:\\1Password.exe", true},
        {"idea*.exe", "C:\\JetBrains\\idea64.exe", true},
        {"idea*.exe", "C:\\JetBrains\\ideas.txt", false},
        {"*", "C:\\x.exe", true},
        {"**a**", "C:\\bab.exe", true},
        {"a*b*c", "C:\\aXbYbZc", true},
        {"a*b*c", "C:\\aXcYb", false},
        // An entry with a separator is held against the whole path, either separator for both.
        {"C:\\Outils\\*\\app.exe", "c:\\outils\\v2\\APP.exe", true},
        {"C:/Outils/*/app.exe", "C:\\Outils\\v2\\app.exe", true},
        {"C:\\Outils\\app.exe", "D:\\Outils\\app.exe", false},
        {"\\app.exe", "C:\\Outils\\app.exe", false},
        {"*\\app.exe", "C:\\Outils\\app.exe", true},
        // Blanks around the entries and empty entries do not count; a folder is no program.
        {"  ;; thunderbird.exe ;", "C:\\Mozilla Thunderbird\\thunderbird.exe", true},
        {";;", "C:\\x.exe", false},
        {"", "C:\\x.exe", false},
        {"thunderbird.exe", "C:\\Mozilla Thunderbird\\", false},
        // An unknown program matches nothing, not even a star.
        {"*", "", false},
        // The path of a Linux program copied through the bridge, with slashes.
        {"xclip", "/usr/bin/xclip", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramList(c.list).Matches(c.program), c.matches) << c.list << " / " << c.program;
    }
    EXPECT_TRUE(ProgramList("").Empty());
    EXPECT_TRUE(ProgramList(" ; ;").Empty());
}

TEST(ProgramList, ALongListOfStarsStaysQuick) {
    // A list of 10,000 characters, every entry full of stars that almost match: each is held
    // against the name in at most its length times the name's steps.
    std::string list;
    while (list.size() < 10'000) list += "*a*a*a*a*a*a*a*b;";
    const ProgramList many(list);
    EXPECT_FALSE(many.Matches("C:\\" + std::string(250, 'a') + ".exe"));
    EXPECT_TRUE(ProgramList(list + std::string(5'000, '*') + "z.exe").Matches("C:\\" + std::string(250, 'a') + "z.exe"));
    // One entry of 10,000 characters.
    EXPECT_TRUE(ProgramList(std::string(9'990, '*') + "code.exe").Matches("C:\\VS Code\\Code.exe"));
}

TEST(ProgramList, TheDefaultListNamesTheUsualSecretsEditorsTerminalsAndSpreadsheets) {
    const ProgramList excluded{kExcludedProgramsDefault};
    for (const char* program :
         {"KeePass.exe", "KeePassXC.exe", "1Password.exe", "Bitwarden.exe", "Dashlane.exe", "Enpass.exe", "NordPass.exe",
          "Proton Pass.exe", "Code.exe", "devenv.exe", "idea64.exe", "pycharm64.exe", "notepad++.exe",
          "WindowsTerminal.exe", "conhost.exe", "powershell.exe", "pwsh.exe", "putty.exe", "mintty.exe", "EXCEL.EXE",
          "scalc.exe"}) {
        EXPECT_TRUE(excluded.Matches(std::string("C:\\Programs\\") + program)) << program;
    }
    for (const char* program : {"thunderbird.exe", "OUTLOOK.EXE", "olk.exe", "firefox.exe", "chrome.exe", "msedge.exe",
                                "WINWORD.EXE", "notepad.exe", "explorer.exe", "soffice.bin"}) {
        EXPECT_FALSE(excluded.Matches(std::string("C:\\Programs\\") + program)) << program;
    }
    EXPECT_TRUE(ProgramList(kOnlyProgramsDefault).Empty());
}

TEST(ProgramList, TheSystemsBrokersAreKnownWhereverTheyStand) {
    for (const char* broker : {"C:\\Windows\\System32\\RuntimeBroker.exe", "c:\\windows\\system32\\applicationframehost.exe",
                               "C:\\Windows\\System32\\svchost.exe", "TextInputHost.exe"}) {
        EXPECT_TRUE(IsBrokerProgram(broker)) << broker;
    }
    for (const char* program : {"C:\\Mail\\olk.exe", "C:\\Windows\\explorer.exe", "", "RuntimeBroker.exe.bak"}) {
        EXPECT_FALSE(IsBrokerProgram(program)) << program;
    }
}

//--- the rules

TEST(CopyRules, SayWhyACopyIsLeftAlone) {
    const ProgramList excluded{"keepassxc.exe;code.exe"};
    struct Case {
        CopyOrigin origin;
        const char* only;
        std::optional<std::string> why;
    };
    const std::string mail = "C:\\Mozilla Thunderbird\\thunderbird.exe";
    const Case cases[] = {
        {{mail, {"CF_UNICODETEXT", "HTML Format", "Rich Text Format", "CF_LOCALE"}}, "", std::nullopt},
        {{"C:\\KeePassXC\\KeePassXC.exe", {"CF_UNICODETEXT"}}, "", "Mode automatique : copie de KeePassXC.exe ignorée"},
        {{mail, {"CF_UNICODETEXT"}, true}, "", "Mode automatique : contenu confidentiel ignoré"},
        {{"C:\\Office\\EXCEL.EXE", {"CF_UNICODETEXT", "XML Spreadsheet", "Biff12"}}, "", "Mode automatique : cellules de tableur ignorées"},
        {{"C:\\LibreOffice\\soffice.bin", {"CF_UNICODETEXT", "Biff8"}}, "", "Mode automatique : cellules de tableur ignorées"},
        {{"C:\\windows\\explorer.exe", {"CF_HDROP", "FileNameW", "CF_UNICODETEXT"}}, "", "Mode automatique : fichiers ignorés"},
        {{"C:\\Firefox\\firefox.exe", {"CF_DIB", "CF_UNICODETEXT", "HTML Format"}}, "", "Mode automatique : image ignorée"},
        {{"C:\\Firefox\\firefox.exe", {"image/png", "CF_UNICODETEXT"}}, "", "Mode automatique : image ignorée"},
        // A word processor puts a picture of the text beside it, as a metafile: text all the same.
        {{"C:\\Office\\WINWORD.EXE", {"CF_UNICODETEXT", "CF_ENHMETAFILE", "CF_METAFILEPICT"}}, "", std::nullopt},
        // With the only programs named, another's copy, or an unknown program's, is left alone.
        {{mail, {"CF_UNICODETEXT"}}, "thunderbird.exe", std::nullopt},
        {{"C:\\Notes\\notepad.exe", {"CF_UNICODETEXT"}}, "thunderbird.exe", "Mode automatique : copie de notepad.exe ignorée"},
        {{"", {"CF_UNICODETEXT"}}, "thunderbird.exe", "Mode automatique : copie d'un programme inconnu ignorée"},
        {{"", {"CF_UNICODETEXT"}}, "", std::nullopt},
        // Excluded wins over named.
        {{"C:\\VS Code\\Code.exe", {"CF_UNICODETEXT"}}, "code.exe", "Mode automatique : copie de Code.exe ignorée"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WhyLeftAlone(c.origin, excluded, ProgramList(c.only)), c.why) << c.origin.program;
    }
}

TEST(CopyRules, OnlyATextWithASpaceInsideIsMail) {
    struct Case {
        const char* notation;
        bool mail;
    };
    const Case cases[] = {
        {"https://shop.example/cart?color=FF8800&size=A4&ref=C3A9&lang=de&cat=faq", false},
        {"Kx9=A7fB&amp;2>z=3D", false},
        {"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U", false},
        {"C:\\Users\\Zo=E9\\Fichiers&amp;Co\\", false},
        {"⏎␣⇥mot@example.org⏎⏎", false},  // one word between line ends is still one word
        {"", false},
        {"␣␣⏎", false},
        {"a␣b", true},
        {"ligne⏎ligne", true},
        {"a⇥b", true},
        {"a\u00A0b", true},  // a no-break space
        {"> Bonjour,⏎> merci.", true},
    };
    for (const Case& c : cases) EXPECT_EQ(HoldsInnerSpace(T(c.notation)), c.mail) << c.notation;
    // Wide texts: Unicode's spaces count, a joiner does not.
    EXPECT_TRUE(HoldsInnerSpace(*Text::FromUtf8("日本語\u3000テキスト")));
    EXPECT_TRUE(HoldsInnerSpace(*Text::FromUtf8("a\u2028b")));
    EXPECT_FALSE(HoldsInnerSpace(*Text::FromUtf8("日本語\u200Dテキスト")));
    EXPECT_FALSE(HoldsInnerSpace(*Text::FromUtf8("日本語…テキスト")));  // an ellipsis, Windows-1252's 0x85
    EXPECT_FALSE(HoldsInnerSpace(*Text::FromUtf8("\u3000日本語テキスト\u2029")));
}

//--- the window

struct Program : FakeProgram {
    Program() {
        form.Create();
        // Decode, reformat and add quote marks, automatically.
        for (int n : {4, 6, 7, 8}) form.Click(MenuItem(n));
    }
};

class AutomaticMode : public testing::Test, protected Program {};

TEST_F(AutomaticMode, LeavesAloneWhatIsNotMailAndSaysWhy) {
    struct Case {
        const char* program;
        std::vector<std::string> formats;
        const char* notation;
        const char* status;  // nothing: the copy is run
    };
    const Case cases[] = {
        {"C:\\Shop\\firefox.exe", {}, "https://shop.example/cart?color=FF8800&size=A4&ref=C3A9", kOneWordLeftAlone.data()},
        {"C:\\KeePassXC\\keepassxc.exe", {}, "Kx9=A7fB␣&amp;2>z=3D", "Mode automatique : copie de keepassxc.exe ignorée"},
        {"C:\\VS Code\\Code.exe", {}, "a␣>>␣1;⏎>␣ls", "Mode automatique : copie de Code.exe ignorée"},
        {"C:\\Office\\excel.exe", {"XML Spreadsheet"}, "1=E9⇥2=E9⏎3⇥4", "Mode automatique : copie de excel.exe ignorée"},
        {"C:\\Calc\\calc.exe", {"Biff8"}, "1=E9⇥2=E9⏎3⇥4", "Mode automatique : cellules de tableur ignorées"},
        {"C:\\Mozilla Thunderbird\\thunderbird.exe", {}, "Caf=E9␣cr=E8me", nullptr},
    };
    for (const Case& c : cases) {
        const std::uint32_t before = clipboard.sequence;
        view.undoBalloons.clear();
        clipboard.CopyFrom(c.program, T(c.notation), c.formats);
        if (c.status) {
            EXPECT_EQ(*clipboard.content, T(c.notation)) << c.program;
            EXPECT_EQ(clipboard.sequence, before + 1) << "nothing written of " << c.program << "'s copy";
            EXPECT_EQ(view.status, c.status);
            EXPECT_TRUE(view.undoBalloons.empty()) << "a copy left alone says nothing outside the window";
        } else {
            EXPECT_EQ(*clipboard.content, T(">␣Café␣crème")) << c.program;
            EXPECT_EQ(view.undoBalloons,
                      std::vector<std::string>{"Décodé, reformaté, citations ajoutées.\n" + std::string(kClickToUndo)});
        }
    }
    // A result that is the copy itself is not written either.
    const std::uint32_t before = clipboard.sequence;
    clipboard.CopyFrom("C:\\thunderbird.exe", T(">␣déjà␣cité"));
    EXPECT_EQ(clipboard.sequence, before + 1);
    EXPECT_EQ(view.status, kAutomaticUnchanged);
}

TEST_F(AutomaticMode, FollowsTheListsAsTheSettingsDialogLeavesThem) {
    view.settingsDialog = [](SettingsChoices& choices) {
        EXPECT_EQ(choices.excludedPrograms, kExcludedProgramsDefault);
        EXPECT_EQ(choices.onlyPrograms, "");
        choices.excludedPrograms = "";
        choices.onlyPrograms = "thunderbird.exe";
        return true;
    };
    form.Click(Control::Settings);
    clipboard.CopyFrom("C:\\Notes\\notepad.exe", T("a␣=E9"));
    EXPECT_EQ(*clipboard.content, T("a␣=E9"));
    EXPECT_EQ(view.status, "Mode automatique : copie de notepad.exe ignorée");
    clipboard.CopyFrom("C:\\KeePassXC\\keepassxc.exe", T("a␣=E9"));  // no longer excluded, but not named
    EXPECT_EQ(*clipboard.content, T("a␣=E9"));
    clipboard.CopyFrom("C:\\Mozilla Thunderbird\\thunderbird.exe", T("a␣=E9"));
    EXPECT_EQ(*clipboard.content, T(">␣a␣é"));
    // Stored as they were typed, and read back.
    form.Close();
    EXPECT_EQ(registry.ReadString(kOptions, "ExcludedPrograms", T("?")), T(""));
    EXPECT_EQ(registry.ReadString(kOptions, "OnlyPrograms", T("?")), T("thunderbird.exe"));
    FakeProgram fresh;
    fresh.registry.WriteString(kOptions, "OnlyPrograms", T("a.exe;␣b*.exe"));
    fresh.form.Create();
    EXPECT_EQ(fresh.settings.OnlyPrograms, "a.exe; b*.exe");
    EXPECT_EQ(fresh.settings.ExcludedPrograms, kExcludedProgramsDefault);
    EXPECT_FALSE(fresh.settings.RestoreAfterPaste);
}

TEST_F(AutomaticMode, ItsBalloonUndoesTheRunWhileTheClipboardHoldsItsResult) {
    clipboard.CopyFrom("C:\\thunderbird.exe", T("Caf=E9␣cr=E8me"));
    ASSERT_EQ(*clipboard.content, T(">␣Café␣crème"));
    EXPECT_EQ(form.CurrentTrayTip(), "Tessarel - Mode automatique : décodé, reformaté, citations ajoutées");
    form.BalloonClicked();
    EXPECT_EQ(*clipboard.content, T("Caf=E9␣cr=E8me"));
    // Once only: a second click on it undoes nothing more.
    form.BalloonClicked();
    EXPECT_EQ(*clipboard.content, T("Caf=E9␣cr=E8me"));

    // Another copy since the run: the click leaves it, and says so.
    clipboard.CopyFrom("C:\\thunderbird.exe", T("Caf=E9␣noir"));
    ASSERT_EQ(*clipboard.content, T(">␣Café␣noir"));
    clipboard.CopyFrom("C:\\KeePassXC\\keepassxc.exe", T("secret␣phrase"));
    form.BalloonClicked();
    EXPECT_EQ(*clipboard.content, T("secret␣phrase"));
    EXPECT_EQ(view.balloons.back(), kNothingToUndo);

    // A balloon that says something else takes the offer's place: a click on it undoes nothing.
    clipboard.CopyFrom("C:\\thunderbird.exe", T("Caf=E9␣au␣lait"));
    ASSERT_EQ(*clipboard.content, T(">␣Café␣au␣lait"));
    worker.hold = true;
    form.Click(Control::RemoveQuoteMarks);
    form.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
    EXPECT_EQ(view.balloons.back(), kWorkingStatus);
    worker.hold = false;
    worker.ReleaseAll();
    form.Click(Control::AddQuoteMarks);
    ASSERT_EQ(*clipboard.content, T(">␣Café␣au␣lait"));
    form.BalloonClicked();
    EXPECT_EQ(*clipboard.content, T(">␣Café␣au␣lait"));
}

TEST_F(AutomaticMode, TheStatusBarSaysWhenItIsPaused) {
    form.ShowHint("");
    EXPECT_EQ(view.status, kAutomaticOnStatus);
    form.Click(MenuItem(8));
    EXPECT_EQ(view.status, kAutomaticPausedStatus);
    EXPECT_EQ(form.CurrentTrayTip(), "Tessarel - mode automatique : en pause");
    FakeProgram nothingChosen;
    nothingChosen.form.Create();
    nothingChosen.form.ShowHint("");
    EXPECT_EQ(nothingChosen.view.status, "");
}

TEST_F(AutomaticMode, TransformAndPasteCanPutTheContentFromBeforeBack) {
    form.Click(MenuItem(8));  // the mode off: the shortcut alone runs the chain
    const ClipboardFormat picture{42, {1, 2, 3}, {}};
    clipboard.CopyFrom("C:\\thunderbird.exe", T("Caf=E9␣cr=E8me"), {"Rich Text Format"}, {picture});
    form.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
    EXPECT_EQ(view.pastes, 1);
    EXPECT_EQ(*clipboard.content, T(">␣Café␣crème"));  // off by default: the result stays

    view.settingsDialog = [](SettingsChoices& choices) {
        choices.restoreAfterPaste = true;
        return true;
    };
    form.Click(Control::Settings);
    clipboard.CopyFrom("C:\\thunderbird.exe", T("Caf=E9␣cr=E8me"), {"Rich Text Format"}, {picture});
    worker.hold = true;
    form.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
    worker.Release();  // the run, which pastes
    EXPECT_EQ(view.pastes, 2);
    EXPECT_EQ(*clipboard.content, T(">␣Café␣crème"));
    worker.Release();  // the wait after the paste, then the undo
    worker.Release();
    EXPECT_EQ(*clipboard.content, T("Caf=E9␣cr=E8me"));
    EXPECT_EQ(clipboard.others, std::vector<ClipboardFormat>{picture});  // every format

    // A copy made during the wait stays.
    clipboard.CopyFrom("C:\\thunderbird.exe", T("Caf=E9␣noir"));
    form.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
    worker.Release();
    clipboard.CopyFrom("C:\\notepad.exe", T("plus␣récent"));
    worker.Release();
    worker.Release();
    EXPECT_EQ(*clipboard.content, T("plus␣récent"));
    worker.hold = false;
    form.Close();
    EXPECT_TRUE(registry.ReadBool(kOptions, "RestoreAfterPaste", false));
}

}  // namespace
}  // namespace tes::test
