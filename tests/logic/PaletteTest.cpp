// The palettes: each text readable on its background in the light scheme (on the system's
// usual colours and on odd ones), in the dark scheme, and the high-contrast scheme's colours
// alone when it is on, over the dark mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "Palette.h"

namespace tes::test {
namespace {

std::string Hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

// The system's colours of a few schemes: the usual light one, another light one, two
// high-contrast ones and a light one with a dark face chosen by hand.
struct Named {
    const char* name;
    SystemColours colours;
};
const Named kSystems[] = {
    {"usual light",
     {{240, 240, 240}, kBlack, {109, 109, 109}, kWhite, kBlack, {0, 120, 215}, kWhite, kWhite, {160, 160, 160},
      {0, 102, 204}}},
    {"older light",
     {{212, 208, 200}, kBlack, {128, 128, 128}, kWhite, kBlack, {10, 36, 106}, kWhite, kWhite, {128, 128, 128},
      {0, 0, 128}}},
    {"high contrast black",
     {kBlack, kWhite, {0, 255, 0}, kBlack, kWhite, {0, 255, 255}, kBlack, kWhite, {128, 128, 128},
      {255, 255, 0}}},
    {"high contrast white",
     {kWhite, kBlack, {96, 0, 0}, kWhite, kBlack, {55, 0, 110}, kWhite, kBlack, {128, 128, 128},
      {0, 0, 159}}},
    {"dark face by hand",
     {kBlack, {255, 255, 0}, {128, 128, 128}, kBlack, {255, 255, 0}, {0, 0, 128}, kWhite, {64, 64, 64}, kBlack,
      {0, 0, 255}}},
};

TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        Rgb a, b;
        double ratio;
    };
    const Case cases[] = {{kBlack, kWhite, 21.0},
                          {kWhite, kBlack, 21.0},
                          {{119, 119, 119}, kWhite, 4.48},
                          {{118, 118, 118}, kWhite, 4.54},
                          {{0, 0, 255}, kWhite, 8.59},
                          {{255, 0, 0}, kBlack, 5.25},
                          {{32, 32, 32}, {32, 32, 32}, 1.0}};
    for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << Hex(c.a) << " on " << Hex(c.b);
}

TEST(Contrast, ReadableIsTheNearestMixThatIsReadable) {
    const Rgb face{240, 240, 240};
    for (const int least : {0, 30, 55, 90}) {
        const Rgb c = Readable(face, kBlack, least / 100.0);
        EXPECT_GE(ContrastRatio(c, face), kLeastContrast) << least;
        // The mix it is, at least as far as asked; one step nearer the face is not readable.
        int step = least;
        while (step < 100 && Mix(face, kBlack, step / 100.0) != c) ++step;
        ASSERT_LT(step, 100) << least;
        if (step > least) {
            EXPECT_LT(ContrastRatio(Mix(face, kBlack, (step - 1) / 100.0), face), kLeastContrast) << least;
        }
    }
    EXPECT_EQ(Readable(face, kBlack, 0.9), Mix(face, kBlack, 0.9));
    EXPECT_EQ(Readable(face, kBlack, 1.0), kBlack);
    // An ink too close to the face stays itself: nothing nearer is readable.
    EXPECT_EQ(Readable(face, Rgb{200, 200, 200}, 0.5), (Rgb{200, 200, 200}));
    EXPECT_EQ(Mix(kBlack, kWhite, 0.5), (Rgb{128, 128, 128}));
}

// Each text of the palette, and its background.
struct Pair {
    const char* what;
    Rgb ink, background;
};
std::vector<Pair> Texts(const Palette& p) {
    return {{"text on face", p.text, p.face},
            {"dim on face", p.dim, p.face},
            {"accent on face", p.accent, p.face},
            {"heading on face", p.heading, p.face},
            {"link on face", p.link, p.face},
            {"paper text on paper", p.paperText, p.paper},
            {"pressed text on pressed face", p.pressedText, p.pressedFace},
            {"dim on pressed face", p.dim, p.pressedFace},
            {"accent on pressed face", p.accent, p.pressedFace},
            {"focus on face", p.focus, p.face}};
}

TEST(Palette, EveryTextIsReadableInTheLightAndDarkSchemes) {
    for (const Named& system : kSystems) {
        for (const Scheme scheme : {Scheme::Light, Scheme::Dark}) {
            const Palette p = ChoosePalette(scheme, system.colours);
            for (const Pair& pair : Texts(p)) {
                EXPECT_GE(ContrastRatio(pair.ink, pair.background), kLeastContrast)
                    << system.name << (scheme == Scheme::Dark ? ", dark: " : ", light: ") << pair.what << " ("
                    << Hex(pair.ink) << " on " << Hex(pair.background) << ")";
            }
        }
    }
    // The dark scheme's disabled pictures still show, less than the enabled ones (the light
    // scheme's are the system's grey text).
    const Palette dark = ChoosePalette(Scheme::Dark, kSystems[0].colours);
    EXPECT_GE(ContrastRatio(dark.disabled, dark.face), 3.0);
    EXPECT_LT(ContrastRatio(dark.disabled, dark.face), ContrastRatio(dark.dim, dark.face));
}

TEST(Palette, LightTakesTheSystemsColoursAndKeepsReadableAccents) {
    for (const Named& system : kSystems) {
        const SystemColours& s = system.colours;
        const Palette p = ChoosePalette(Scheme::Light, s);
        EXPECT_EQ(p.face, s.face) << system.name;
        EXPECT_EQ(p.text, s.text) << system.name;
        EXPECT_EQ(p.disabled, s.grayText) << system.name;
        EXPECT_EQ(p.paper, s.window) << system.name;
        EXPECT_EQ(p.paperText, s.windowText) << system.name;
        EXPECT_EQ(p.light, s.light) << system.name;
        EXPECT_EQ(p.shadow, s.shadow) << system.name;
    }
    // On the usual face the blue accent stays; on a black face it would not be readable.
    EXPECT_EQ(ChoosePalette(Scheme::Light, kSystems[0].colours).accent, (Rgb{0, 84, 190}));
    EXPECT_EQ(ChoosePalette(Scheme::Light, kSystems[4].colours).accent, kSystems[4].colours.text);
}

TEST(Palette, DarkIsDarkWhateverTheSystemsColours) {
    for (const Named& system : kSystems) {
        const Palette p = ChoosePalette(Scheme::Dark, system.colours);
        EXPECT_LT(ContrastRatio(p.face, kBlack), 1.5) << system.name;
        EXPECT_LT(ContrastRatio(p.paper, kBlack), 1.5) << system.name;
        EXPECT_GT(ContrastRatio(p.text, kBlack), 15.0) << system.name;
        EXPECT_EQ(p, ChoosePalette(Scheme::Dark, kSystems[0].colours)) << system.name;
    }
}

TEST(Palette, HighContrastUsesTheSchemesColoursOnly) {
    for (const Named& system : kSystems) {
        const SystemColours& s = system.colours;
        const Palette p = ChoosePalette(Scheme::HighContrast, s);
        const Rgb all[] = {p.face,  p.text,      p.dim,  p.disabled, p.accent,      p.heading,     p.link,
                           p.paper, p.paperText, p.light, p.shadow,  p.pressedFace, p.pressedText, p.focus};
        const Rgb scheme[] = {s.face,      s.text,          s.grayText, s.window, s.windowText,
                              s.highlight, s.highlightText, s.hotLight};
        for (const Rgb c : all) {
            EXPECT_NE(std::find(std::begin(scheme), std::end(scheme), c), std::end(scheme))
                << system.name << ": " << Hex(c) << " is none of the scheme's colours";
        }
        EXPECT_EQ(p.face, s.face) << system.name;
        EXPECT_EQ(p.text, s.text) << system.name;
        EXPECT_EQ(p.dim, s.text) << system.name;
        EXPECT_EQ(p.accent, s.text) << system.name;
        EXPECT_EQ(p.pressedFace, s.highlight) << system.name;
        EXPECT_EQ(p.pressedText, s.highlightText) << system.name;
    }
}

TEST(Palette, HighContrastWinsOverTheDarkMode) {
    struct Case {
        bool highContrast, dark;
        Scheme scheme;
    };
    const Case cases[] = {{false, false, Scheme::Light},
                          {false, true, Scheme::Dark},
                          {true, false, Scheme::HighContrast},
                          {true, true, Scheme::HighContrast}};
    for (const Case& c : cases) EXPECT_EQ(SchemeOf(c.highContrast, c.dark), c.scheme) << c.highContrast << c.dark;
}

}  // namespace
}  // namespace tes::test
