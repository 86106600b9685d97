/*
 * Opens the menu with some achievements and scores already reported, then reads the services panel
 * as a player would, as lines of plain text. The client answers on its tick, so the fixture signs
 * in, ticks, reports, and ticks again before the scene opens. The later tests skip the screen and
 * ask the panel's static functions for hints and rows directly.
 */
#include "ScreenFixture.h"

#include "engine/ui/Label.h"
#include "services/TimeUtils.h"
#include "social/SocialIdsConfig.h"
#include "ui/GameServicesPanel.h"
#include "ui/MenuPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Gameplay;
using Common::GameServicesPanel;
using ScreensTest::ScreenFixture;

namespace {

// Leaves one achievement unlocked exactly, one at 40 percent, one reported beyond its goal, and a
// score on both leaderboards.
struct MenuWithServices {
    ScreenFixture screen;
    Social::SocialIdsConfig ids;
    MenuWithServices() {
        auto& client = screen.Client();
        client.Authenticate([](bool, const std::string&) {});
        // Delivers the sign-in answer, so that the reports below come from a signed-in player.
        client.Tick();
        auto report = [&client, this](Social::SocialIdType type, double percent) {
            client.ReportProgress(ids.GetId(type), percent, [](bool) {});
        };
        report(Social::SocialIdType::AchievementQuibbet, 100);
        report(Social::SocialIdType::AchievementSadDeath, 40);
        report(Social::SocialIdType::AchievementDeathFlag, 250); // progress past the goal
        client.ReportScore(7, ids.GetId(Social::SocialIdType::LeaderboardLevelsCompleted), [](bool) {});
        // The time score is in hundredths of a second: 12025 is the 120.25 s that the leaderboard
        // test formats.
        client.ReportScore(12025, ids.GetId(Social::SocialIdType::LeaderboardTimeScores), [](bool) {});
        client.Tick();
        screen.OpenScene("Menu");
        screen.Frame();
    }
    GameServicesPanel& Panel() { return screen.Find<GameServicesPanel>(); }
    /// Every label's text under the panel's list, in order.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (Engine::Transform* row : Panel().rows->transform().Children()) {
            // A destroyed row can still hang under the list until its removal is carried out;
            // counting it would mix old rows with new ones.
            if (row->gameObject().IsDestroyPending())
                continue;
            std::string line;
            // Joins a row's labels with " | " and drops their markup, so the tests compare the
            // words and not the styling.
            for (auto* label : row->gameObject().GetComponentsInChildren<Engine::Label>())
                line += (line.empty() ? "" : " | ") + label->Parsed().PlainText();
            out.push_back(line);
        }
        return out;
    }
};

} // namespace

TEST(GameServicesPanel, AchievementsListEveryAchievementWithItsProgressCappedAt100) {
    MenuWithServices menu;
    GameServicesPanel& panel = menu.Panel();
    EXPECT_FALSE(panel.IsShown());
    menu.screen.Tap(*menu.screen.Find<Menu::MenuPanel>()._achievements);
    // The panel does not have to open in the same frame as the tap; it gets up to a second.
    ASSERT_TRUE(menu.screen.Until([&] { return panel.IsShown(); }, 1));
    menu.screen.Frame();
    auto lines = menu.Lines();
    EXPECT_EQ(lines.size(), 22u);
    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Quibbet | Win every level in the kitchen | unlocked"));
    EXPECT_TRUE(has("Sad Death | Win 3 levels in a row from level 8, no death or exit | 40 %"));
    // Reported at 250 percent, yet it reads as unlocked and not as "250 %".
    EXPECT_TRUE(has("Death Flag | Lose the hero 300 times (restarts don't count) | unlocked"));
    EXPECT_TRUE(has("Don't Jump | Win a certain level without a single jump | 0 %"));
    // Quibbet and Death Flag make the two; Sad Death at 40 percent does not count.
    EXPECT_EQ(panel.title->Parsed().PlainText(), "Achievements  2 of 22 unlocked");
    menu.screen.Shoot("services-achievements");

    // Escape returns to the menu.
    Engine::Input::SetKey(Engine::Key::Escape, true);
    menu.screen.Frame();
    Engine::Input::SetKey(Engine::Key::Escape, false);
    EXPECT_FALSE(panel.IsShown());
}

TEST(GameServicesPanel, LeaderboardsShowTheLocalBestsAndTheCloseButtonReturns) {
    MenuWithServices menu;
    GameServicesPanel& panel = menu.Panel();
    menu.screen.Tap(*menu.screen.Find<Menu::MenuPanel>()._social);
    ASSERT_TRUE(menu.screen.Until([&] { return panel.IsShown(); }, 1));
    menu.screen.Frame();
    auto lines = menu.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Levels completed | The highest level you have won | 7");
    // The expected time goes through a label too, so any markup from the formatter is stripped
    // just as in Lines.
    Engine::Label time;
    time.SetText(Common::TimeUtils::GetTime(120.25f));
    EXPECT_EQ(lines[1], "Total time | Best times added up; a level not yet won counts 10 min | " +
                            time.Parsed().PlainText());
    menu.screen.Shoot("services-leaderboards");

    // While it is open the menu below takes no taps.
    auto& menuPanel = menu.screen.Find<Menu::MenuPanel>();
    // Taps a level button lying under the open panel; had the tap gone through, a scene request
    // would be recorded.
    menu.screen.Tap(*menuPanel.ActiveItems().front()->_button);
    EXPECT_TRUE(menu.screen.Scenes().requests.empty());
    menu.screen.Tap(*panel.close);
    EXPECT_FALSE(panel.IsShown());
}

TEST(GameServicesPanel, EveryAchievementAndLeaderboardSaysWhatEarnsIt) {
    // Goes over the id types by number up to the count, so a newly added one without a hint fails
    // here.
    for (int i = 0; i < Social::SocialIdTypeCount; ++i) {
        auto type = static_cast<Social::SocialIdType>(i);
        std::string_view hint = GameServicesPanel::HintOf(type);
        EXPECT_FALSE(hint.empty()) << Social::ToString(type);
        EXPECT_LE(hint.size(), 56u) << Social::ToString(type)
                                    << ": one short line, or it runs past its column";
    }
}

TEST(GameServicesPanel, ANewScoreBoardShowsNoScoreYet) {
    GameServicesPanel::Row expected{"Levels completed", "no score yet", false,
                                    "The highest level you have won"};
    Varnel::Social::GameServicesScreen screen;
    screen.Shows = Varnel::Social::GameServicesScreen::Kind::Leaderboards;
    // A board with an id and no scores, as before the first win. It must still give a row, with
    // words in place of a number, since 0 would look like a real score.
    screen.Leaderboards.push_back(
        {Social::SocialIdsConfig().GetId(Social::SocialIdType::LeaderboardLevelsCompleted), {}});
    auto rows = GameServicesPanel::Rows(screen);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, expected.title);
    EXPECT_EQ(rows[0].value, expected.value);
    EXPECT_EQ(rows[0].hint, expected.hint);
}
