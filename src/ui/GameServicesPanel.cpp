/*
 * Lists the local client's achievements or leaderboards in a panel built at run time. Construct
 * subscribes to the client, whose screen events reach Show; Show drops the old rows, has Rows turn
 * the screen into plain text, and has AddRow create the objects. Titles and hints come from
 * mapping each game-services id back to its enum type. The objects made are remembered in
 * _rowObjects, which ClearRows needs to remove them before the next fill.
 */
#include "ui/GameServicesPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "services/TimeUtils.h"
#include "social/SocialIdType.h"
#include "social/SocialIdsConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace Gameplay::Common {
namespace {

using Varnel::Social::GameServicesScreen;

/// "AchievementDontJump" -> "Don't Jump"; "LeaderboardTimeScores" -> "Time Scores".
std::string TitleOf(std::string_view typeName) {
    // A name with neither prefix is kept whole.
    for (std::string_view prefix : {"Achievement", "Leaderboard"})
        if (typeName.starts_with(prefix))
            typeName.remove_prefix(prefix.size());
    std::string out;
    for (char c : typeName) {
        // The cast matters because isupper is undefined for negative char values. A space goes
        // before each capital but the first character, so "TickTack" becomes "Tick Tack".
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty())
            out += ' ';
        out += c;
    }
    // An enum name cannot hold an apostrophe, so it is put back here. Replacing four characters
    // keeps the space: "Dont Press" turns into "Don't Press".
    if (out.starts_with("Dont "))
        out.replace(0, 4, "Don't");
    return out;
}

/// Game-services id -> type, from the settings' ids; empty when the settings lack them.
std::map<std::string, Social::SocialIdType> TypesById() {
    std::map<std::string, Social::SocialIdType> byId;
    // An exception from the config or from one lookup ends the loop, but entries stored before it
    // stay in the map. An id without an entry is later shown as it is.
    try {
        Social::SocialIdsConfig ids;
        for (int i = 0; i < Social::SocialIdTypeCount; ++i) {
            auto type = static_cast<Social::SocialIdType>(i);
            // If two types share an id, the later one in enum order replaces the earlier.
            byId[ids.GetId(type)] = type;
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("GameServicesPanel: showing raw ids: ") + e.what());
    }
    return byId;
}

std::pair<std::string, std::string> TitleAndHintIn(const std::map<std::string, Social::SocialIdType>& byId,
                                                   const std::string& id) {
    auto it = byId.find(id);
    if (it == byId.end())
        return {id, ""};
    // The enum value is the index into the name table, so the table must keep the enum's order.
    return {TitleOf(Social::SocialIdTypeNames[static_cast<std::size_t>(it->second)]),
            std::string(GameServicesPanel::HintOf(it->second))};
}

} // namespace

// Builds the id map afresh on each call, which suits a single lookup; Rows builds it once and
// reuses it for its whole list.
std::pair<std::string, std::string> GameServicesPanel::TitleAndHint(const std::string& id) {
    return TitleAndHintIn(TypesById(), id);
}

// The views point at string literals, so they stay valid after the call. There is no default case,
// which lets a compiler warn about a type without a hint; such a value reaches the empty result at
// the end, and AddRow then leaves out the hint line.
std::string_view GameServicesPanel::HintOf(Social::SocialIdType type) {
    using enum Social::SocialIdType;
    switch (type) {
    case AchievementQuibbet:
        return "Win every level in the kitchen";
    case LeaderboardLevelsCompleted:
        return "The highest level you have won";
    case AchievementSunset:
        return "Come back after three days or more away";
    case AchievementSupportDevelopers:
        return "Watch 10 adverts";
    case AchievementKestrin:
        return "All your best times together: 35 min 0.63 s or less";
    case AchievementDeathFlag:
        return "Lose the hero 300 times (restarts don't count)";
    case AchievementSleepwalker:
        return "Win 10 levels";
    case AchievementCrazy:
        return "Win 50 levels";
    case AchievementHappyDeath:
        return "Get caught by a knife, a saw, a fork and an oven";
    case AchievementTickTack:
        return "Play five days in a row";
    case AchievementSadDeath:
        return "Win 3 levels in a row from level 8, no death or exit";
    case AchievementSolo:
        return "Win a certain level without switching cockroach";
    case AchievementFatCockroach:
        return "Send a crew member to nibble the cheese";
    case AchievementSecretElevator:
        return "Ride the secret lift: win level 45";
    case LeaderboardTimeScores:
        return "Best times added up; a level not yet won counts 10 min";
    case AchievementSwitchManiac:
        return "Flip a certain lever 10 times in one go";
    case AchievementSilverSaw:
        return "Knife, saw, fork and oven all get you in one level";
    case AchievementDontPress:
        return "Win a certain level with 15 pad presses or fewer";
    case AchievementStrange:
        return "Win 20 levels";
    case AchievementSisyphus:
        return "On a certain level: reach the end, walk back, then win";
    case AchievementFinally:
        return "Win every level and earn every other achievement";
    case AchievementOldman:
        return "Win a certain level crouching all the way";
    case AchievementMuttonheaded:
        return "Win 5 levels";
    case AchievementDontJump:
        return "Win a certain level without a single jump";
    }
    return {};
}

void GameServicesPanel::Construct(Varnel::Social::LocalGameServices* localClient,
                                  Varnel::Social::ISocialPlatform* platform) {
    // A client passed directly wins; otherwise the platform is tried. The cast gives null for a
    // null platform or another kind of client, and then nothing is subscribed and no screen opens
    // the panel.
    _client = localClient ? localClient : dynamic_cast<Varnel::Social::LocalGameServices*>(platform);
    if (_client)
        _screenListener = _client->AddScreenListener([this](const GameServicesScreen& s) { Show(s); });
}

void GameServicesPanel::Start() {
    if (close)
        _closeListener = close->OnClick.AddListener([this] { Hide(); });
    // The listener exists from Construct on, so a screen may already have been shown before Start.
    // Rows present at this point mean just that, and the panel is then left open.
    if (panel && _rowObjects.empty())
        panel->SetActive(false);
}

void GameServicesPanel::OnDestroy() {
    // The callback captures this object, so it must be removed before the object goes. A listener
    // id of 0 stands for not subscribed.
    if (_client && _screenListener)
        _client->RemoveScreenListener(_screenListener);
    _client = nullptr;
    if (close && _closeListener)
        close->OnClick.RemoveListener(_closeListener);
    _closeListener = 0;
}

void GameServicesPanel::Update() {
    if (IsShown() && Engine::Input::GetKeyDown(Engine::Key::Escape))
        Hide();
}

bool GameServicesPanel::IsShown() const {
    // The panel object's own active flag is the state, so there is no second flag to keep in step.
    return panel && panel->ActiveSelf();
}

void GameServicesPanel::Hide() {
    // The rows are kept while hidden; the next Show clears them.
    if (panel)
        panel->SetActive(false);
}

// Produces text and flags without touching the scene, in the order the screen gives. One id map
// serves the whole list.
std::vector<GameServicesPanel::Row> GameServicesPanel::Rows(const GameServicesScreen& screen) {
    auto byId = TypesById();
    auto titleOf = [&byId](const std::string& id) { return TitleAndHintIn(byId, id).first; };
    auto hintOf = [&byId](const std::string& id) { return TitleAndHintIn(byId, id).second; };
    std::vector<Row> out;
    if (screen.Shows == GameServicesScreen::Kind::Achievements) {
        for (const auto& a : screen.Achievements) {
            // Either the completed flag or a percentage of 100 or more marks the row as done.
            Row row{titleOf(a.Id), "", a.Completed || a.PercentCompleted >= 100, hintOf(a.Id)};
            if (row.done) {
                row.value = "unlocked";
            } else {
                // The finite check comes first because clamp passes NaN through, and converting
                // NaN to int is undefined.
                double percent =
                    std::isfinite(a.PercentCompleted) ? std::clamp(a.PercentCompleted, 0.0, 100.0) : 0;
                // The cast drops the fraction, so 99.9 reads "99 %" and an open row cannot show
                // 100.
                row.value = std::to_string(static_cast<int>(percent)) + " %";
            }
            out.push_back(row);
        }
        return out;
    }
    // Any kind other than Achievements ends up here and is listed as leaderboards.
    for (const auto& board : screen.Leaderboards) {
        auto it = byId.find(board.Id);
        bool isTime = it != byId.end() && it->second == Social::SocialIdType::LeaderboardTimeScores;
        Row row{titleOf(board.Id), "no score yet", board.Best.has_value(), hintOf(board.Id)};
        // Time scores are stored in hundredths. Dividing as double keeps the fraction: 6150 gives
        // 61.5, where integer division would give 61.
        if (board.Best)
            row.value = isTime
                            ? TimeUtils::GetTime(static_cast<float>(static_cast<double>(*board.Best) / 100.0))
                            : std::to_string(*board.Best);
        // Known boards get a plainer title than the one made from the enum name. Each known id
        // other than the time board is called "Levels completed", so a further board type needs
        // its own case here.
        if (it != byId.end())
            row.title = isTime ? "Total time" : "Levels completed";
        out.push_back(row);
    }
    return out;
}

void GameServicesPanel::ClearRows() {
    for (Engine::GameObject* go : _rowObjects)
        go->scene().Destroy(*go);
    // The pointers refer to destroyed objects by now and must not be visited again by the next
    // clear.
    _rowObjects.clear();
}

// Needs a non-null rows object and a perColumn of at least 1, both of which Show ensures. The
// caller's scale multiplies row height and font sizes alike, so their proportions hold.
void GameServicesPanel::AddRow(const Row& row, int index, int columns, int perColumn, float scale) {
    Engine::Scene& scene = gameObject().scene();
    Engine::GameObject& go = scene.CreateGameObject("Row " + std::to_string(index + 1), &rows->transform());
    auto& rt = go.AddComponent<Engine::RectTransform>();
    int column = index / perColumn, line = index % perColumn;
    // One column (a short list) sits in the middle, not spread over the whole board.
    float inset = columns == 1 ? 0.12f : 0;
    // One column gets a share of 0.76 and spans 0.12 to 0.88 of the width; two columns get 0.5
    // each with no inset.
    float share = (1 - 2 * inset) / static_cast<float>(columns);
    rt.SetAnchors({inset + share * column, 1}, {inset + share * (column + 1), 1});
    rt.SetPivot({0.5f, 1});
    // The anchors span the column's width but meet at the top edge, so -24 trims the width while
    // the second value is the full height.
    rt.SetSizeDelta({-24, rowHeight * scale});
    rt.SetAnchoredPosition({0, -line * rowHeight * scale});
    // The title and the value share the row's upper line; the hint takes the lower one.
    const float split = row.hint.empty() ? 0 : HintShare;
    // Makes one text object under the row. The anchors alone define its box, because the size
    // delta set below is zero. Without a hint the split is 0, so title and value take the row's
    // full height.
    auto label = [&scene, &go](const char* name, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                               float size, Engine::Color colour, Engine::TextAlignX alignX,
                               Engine::TextAlignY alignY, const std::string& text) {
        Engine::GameObject& object = scene.CreateGameObject(name, &go.transform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetSizeDelta({0, 0});
        auto& l = object.AddComponent<Engine::Label>();
        l.SetFontSize(size);
        l.SetColor(colour);
        l.SetAlignment(alignX, alignY);
        l.SetText(text);
    };
    using Engine::TextAlignX, Engine::TextAlignY;
    label("Title", {0, split}, {1, 1}, fontSize * scale, openColor, TextAlignX::Left, TextAlignY::Middle,
          row.title);
    if (!row.hint.empty())
        label("Hint", {0, 0}, {1, split}, hintFontSize * scale, hintColor, TextAlignX::Left, TextAlignY::Top,
              row.hint);
    label("Value", {0, split}, {1, 1}, fontSize * scale, row.done ? doneColor : openColor, TextAlignX::Right,
          TextAlignY::Middle, row.value);
    // Registered so that ClearRows can destroy the row on the next fill.
    _rowObjects.push_back(&go);
}

// Does nothing unless both the panel and the rows area are set. Old rows go first, so showing a
// screen twice does not stack two lists.
void GameServicesPanel::Show(const GameServicesScreen& screen) {
    if (!panel || !rows)
        return;
    ClearRows();
    bool achievements = screen.Shows == GameServicesScreen::Kind::Achievements;
    auto list = Rows(screen);
    if (title) {
        if (achievements) {
            // Counted from the finished rows, so the heading agrees with the rows' own done marks.
            auto done = std::count_if(list.begin(), list.end(), [](const Row& r) { return r.done; });
            title->SetText("Achievements  <color=#ffd27aff>" + std::to_string(done) + " of " +
                           std::to_string(list.size()) + " unlocked</color>");
        } else {
            title->SetText("Leaderboards  <color=#ffd27aff>" + screen.PlayerName + "</color>");
        }
    }
    int columns = achievements ? 2 : 1;
    float scale = achievements ? 1 : 1.5f; // two boards: bigger lines
    // Rounds up so that the left column takes the odd row: 5 rows in 2 columns give 3 and 2. An
    // empty list would give 0, which is raised to 1 because AddRow divides by this number.
    int perColumn = std::max(1, static_cast<int>((list.size() + columns - 1) / columns));
    for (std::size_t i = 0; i < list.size(); ++i)
        AddRow(list[i], static_cast<int>(i), columns, perColumn, scale);
    // Activated last, once the heading and rows are in place.
    panel->SetActive(true);
}

// HintShare is not read here: it is a compile-time constant, so the split between title and hint
// cannot be tuned from content.
ROACH_REGISTER_COMPONENT(GameServicesPanel, [](GameServicesPanel& p, Engine::FieldReader& r) {
    r.ObjectRef("panel", p.panel);
    r.ComponentRef("title", p.title);
    r.ObjectRef("rows", p.rows);
    r.ComponentRef("close", p.close);
    p.fontSize = r.Float("fontSize", p.fontSize, 1, 200);
    p.rowHeight = r.Float("rowHeight", p.rowHeight, 1, 400);
    p.doneColor = r.Colour("doneColor", p.doneColor);
    p.openColor = r.Colour("openColor", p.openColor);
    p.hintFontSize = r.Float("hintFontSize", p.hintFontSize, 1, 200);
    p.hintColor = r.Colour("hintColor", p.hintColor);
});

} // namespace Gameplay::Common
