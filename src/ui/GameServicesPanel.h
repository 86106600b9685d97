#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "social/LocalGameServices.h"
#include "social/SocialIdType.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Label;
} // namespace Engine

namespace Gameplay::Common {

/// The desktop's game-services screens: when the local client is asked to show the
/// achievements or the leaderboards, this panel lists them — every achievement
/// unlocked or with its progress in percent (never shown above 100), each leaderboard
/// with the local best (levels completed as a count, total time as a time), each with a
/// line under it saying what earns it or what it counts. Escape or
/// the close button hides it again. Without the local client (another game-services
/// client shows its own screens) it stays hidden.
class GameServicesPanel : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &GameServicesPanel::Construct); }
    void Construct(Varnel::Social::LocalGameServices* localClient, Varnel::Social::ISocialPlatform* platform);

    /// Fills the panel from a screen of the client and shows it.
    void Show(const Varnel::Social::GameServicesScreen& screen);
    void Hide();
    bool IsShown() const;

    /// One line of the list, as shown (rich text), with what earns it under the title.
    struct Row {
        std::string title;
        std::string value;
        bool done = false;
        std::string hint;
    };
    /// What earns an achievement, or what a leaderboard counts, in one short line.
    static std::string_view HintOf(Social::SocialIdType type);
    static std::vector<Row> Rows(const Varnel::Social::GameServicesScreen& screen);
    /// The name and the hint line shown for a game-services id (the id itself and no hint
    /// when the settings do not know it).
    static std::pair<std::string, std::string> TitleAndHint(const std::string& id);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Content.
    Engine::GameObject* panel = nullptr; ///< shown while a screen is open
    Engine::Label* title = nullptr;
    Engine::GameObject* rows = nullptr; ///< the list's area; rows are made under it
    Engine::Button* close = nullptr;
    float fontSize = 24;
    float rowHeight = 42;
    Engine::Color doneColor{0.22f, 0.55f, 0.16f, 1};
    Engine::Color openColor{0.36f, 0.24f, 0.15f, 1};
    float hintFontSize = 15;
    Engine::Color hintColor{0.48f, 0.36f, 0.26f, 1};
    /// The part of a row's height the hint line takes.
    static constexpr float HintShare = 0.42f;

private:
    void ClearRows();
    void AddRow(const Row& row, int index, int columns, int perColumn, float scale);

    Varnel::Social::LocalGameServices* _client = nullptr;
    int _screenListener = 0;
    int _closeListener = 0;
    std::vector<Engine::GameObject*> _rowObjects;
};

} // namespace Gameplay::Common
