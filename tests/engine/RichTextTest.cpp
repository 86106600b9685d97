#include "engine/ui/RichText.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr std::optional<Color> None = std::nullopt;
constexpr Color Red{1, 0, 0, 1}, Green{0, 128 / 255.0f, 0, 1}, Blue{0, 0, 1, 1};
constexpr Color HalfRed{1, 0, 0, 128 / 255.0f};

RichTextRun Run(std::string text, std::optional<Color> color = None, float mspace = 0, bool em = true) {
    return RichTextRun{std::move(text), color, mspace, em};
}

struct Case {
    const char* name;
    const char* markup;
    std::vector<RichTextRun> runs;
    int problems;
};

class RichTextParse : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(RichTextParse, SplitsIntoStyledRuns) {
    const Case& c = GetParam();
    RichText parsed = RichText::Parse(c.markup);
    EXPECT_EQ(parsed.runs, c.runs);
    EXPECT_EQ(static_cast<int>(parsed.problems.size()), c.problems)
        << testing::PrintToString(parsed.problems);

    // Parsed over an earlier text's runs (as a label changing every frame does): the same,
    // nothing left of what was there.
    RichText reused = RichText::Parse("<color=#ff0000>a<mspace=1em>b</mspace>c</color>d<color=#zz>e\nf</b>");
    RichText::Parse(c.markup, reused);
    EXPECT_EQ(reused.runs, c.runs);
    EXPECT_EQ(reused.problems, parsed.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    testing::Values(
        Case{"plain", "Level 3", {Run("Level 3")}, 0}, Case{"empty", "", {}, 0},
        Case{"rgba", "<color=#ff000080>hot</color> pan", {Run("hot", HalfRed), Run(" pan")}, 0},
        Case{"rgb_is_opaque_and_case_blind", "<COLOR=#FF0000>a</Color>", {Run("a", Red)}, 0},
        Case{"quoted_value", "<color=\"#0000ff\">b</color>", {Run("b", Blue)}, 0},
        Case{"nested_colours_restore_outer",
             "<color=#ff0000>a<color=#008000>b</color>c</color>",
             {Run("a", Red), Run("b", Green), Run("c", Red)},
             0},
        // The stopwatch's own markup: colours inside a monospaced span.
        Case{"timer",
             "<mspace=0.42em><color=#008000ff>01</color>:<color=#0000ffff>02</color></mspace>",
             {Run("01", Green, 0.42f), Run(":", None, 0.42f), Run("02", Blue, 0.42f)},
             0},
        Case{"mspace_in_units",
             "<mspace=12px>7</mspace><mspace=9>8</mspace>",
             {Run("7", None, 12, false), Run("8", None, 9, false)},
             0},
        Case{"unknown_tags_are_text", "<b>bold</b> <size=3>x", {Run("<b>bold</b> <size=3>x")}, 0},
        Case{"lone_brackets_are_text", "a < b > c <", {Run("a < b > c <")}, 0},
        Case{"bracket_before_tag", "1<<color=#ff0000>2</color>", {Run("1<"), Run("2", Red)}, 0},
        Case{"bad_colour_digits", "<color=#gg0000>x</color>", {Run("<color=#gg0000>x</color>")}, 2},
        Case{"bad_colour_length", "<color=#fff>x", {Run("<color=#fff>x")}, 1},
        Case{"named_colour_not_supported", "<color=red>x", {Run("<color=red>x")}, 1},
        Case{"bad_mspace",
             "<mspace=-1em>1</mspace><mspace=wide>2",
             {Run("<mspace=-1em>1</mspace><mspace=wide>2")},
             3},
        Case{"stray_close", "a</color>", {Run("a</color>")}, 1},
        Case{"unclosed_lasts_to_end", "<color=#ff0000>a\nb", {Run("a\nb", Red)}, 1},
        Case{"close_kinds_independent",
             "<color=#ff0000><mspace=1em>a</color>b</mspace>",
             {Run("a", Red, 1), Run("b", None, 1)},
             0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RichText, ProblemsNameTheTagAndPlainTextDropsMarkup) {
    RichText parsed = RichText::Parse("<color=#12>x</color><mspace=0.5em>y");
    ASSERT_EQ(parsed.problems.size(), 3u);
    EXPECT_NE(parsed.problems[0].find("<color=#12>"), std::string::npos);
    EXPECT_NE(parsed.problems[1].find("</color>"), std::string::npos);
    EXPECT_NE(parsed.problems[2].find("not closed"), std::string::npos);
    EXPECT_EQ(parsed.PlainText(), "<color=#12>x</color>y");
}

// A label patches its runs in place when only plain text changed; whatever the change, what
// it holds must be what a fresh parse of the new text gives.
TEST(LabelText, EveryChangeEndsAsAFreshParse) {
    Scene scene("Test");
    Label& label = scene.CreateGameObject("timer").AddComponent<Label>();
    const char* texts[] = {
        "<mspace=0.42em><color=#008000ff>01</color>:<color=#0000ffff>02</color></mspace>",
        "<mspace=0.42em><color=#008000ff>01</color>:<color=#0000ffff>03</color></mspace>", // digit
        "<mspace=0.42em><color=#008000ff>91</color>:<color=#0000ffff>33</color></mspace>", // two runs
        "<mspace=0.42em><color=#008001ff>91</color>:<color=#0000ffff>33</color></mspace>", // in a tag
        "<mspace=0.42em><color=#008001ff>91</color>;<color=#0000ffff>33</color></mspace>", // merged run
        "<mspace=0.42em><color=#008001ff>9<</color>;<color=#0000ffff>33</color></mspace>", // a bracket
        "<mspace=0.42em><color=#008001ff>9x</color>;<color=#0000ffff>33</color></mspace>", // bracket gone
        "a < b > c", // a lone bracket is text, but not a place to patch
        "a < b > d",
        "a ? b > d",
        "<b>x</b> y", // unknown tags are shown as text
        "<c>x</b> z",
        "<color=#zz>e", // a problem stays a problem
        "<color=#zz>f",
    };
    for (const char* text : texts) {
        label.SetText(text);
        RichText fresh = RichText::Parse(text);
        EXPECT_EQ(label.Text(), text);
        EXPECT_EQ(label.Parsed().runs, fresh.runs) << text;
        EXPECT_EQ(label.Parsed().problems, fresh.problems) << text;
    }
}

// A stopwatch writes only its digits: a patch must leave the label as a fresh parse of the
// text so changed would, and one that would touch markup must change nothing.
TEST(LabelText, APatchOfPlainBytesIsAFreshParseAndOneIntoMarkupIsRefused) {
    Scene scene("Test");
    Label& label = scene.CreateGameObject("timer").AddComponent<Label>();
    const std::string start =
        "<mspace=0.42em><color=#008000ff>01</color>:<color=#0000ffff>02</color></mspace>";
    label.SetText(start);
    const std::size_t minutes = start.find("01"), seconds = start.find("02");
    struct Case {
        std::size_t at;
        std::string_view bytes;
        bool takes;
    };
    const Case cases[] = {
        {seconds, "59", true},           // both digits
        {minutes + 1, "7", true},        // one
        {seconds, "59", true},           // no change at all
        {minutes, "0>", false},          // a bracket would become markup
        {minutes - 2, "00", false},      // inside a tag
        {minutes + 1, "3:<", false},     // runs on into the closing tag
        {start.size() - 1, "xx", false}, // past the end
        {start.size(), "", true},        // nothing at the very end
    };
    std::string expected = start;
    for (const Case& c : cases) {
        const std::string before = label.Text();
        EXPECT_EQ(label.PatchText(c.at, c.bytes), c.takes) << c.at << " " << c.bytes;
        if (c.takes)
            expected.replace(c.at, c.bytes.size(), c.bytes);
        else
            EXPECT_EQ(label.Text(), before) << "a refused patch changes nothing";
        EXPECT_EQ(label.Text(), expected);
        RichText fresh = RichText::Parse(expected);
        EXPECT_EQ(label.Parsed().runs, fresh.runs) << c.at << " " << c.bytes;
    }
}
