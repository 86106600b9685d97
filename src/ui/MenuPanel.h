#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "ui/MenuButton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Gameplay::Common {
class SceneLoader;
class SoundService;
class Toast;
} // namespace Gameplay::Common

namespace Gameplay::Game {
struct LevelsConfig;
namespace Services {
class ISaveService;
}
} // namespace Gameplay::Game

namespace Gameplay::Social {
class GameSocialService;
}

namespace Gameplay::Menu {

/// The level-select menu's pages: nine level buttons a page, finished (best time),
/// open (blinking) or closed, unlocked strictly in order by the highest completed level;
/// arrows to turn pages, music and sound toggles, and the game-services screens.
///
/// Pages: every full nine levels make a page, and the levels after the last full page
/// make one more, shorter page. Saved progress past the list opens the last page.
/// A line under the grid says which levels the page holds out of how many; a tap on a
/// closed level, or on the greyed next-page arrow, is answered with a note (the toast)
/// saying what to win to open it.
class MenuPanel : public Engine::Component {
public:
    /// The colour a disabled arrow is tinted with.
    static constexpr Engine::Color DisabledArrowColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 80 / 255.0f};

    void Inject(Di::DiContainer& c) override;
    /// Builds the first page: the one that holds the first level not yet completed.
    void Construct(MenuButton::Pool& pool, Common::SceneLoader& loader, const Game::LevelsConfig& config,
                   Game::Services::ISaveService& saveService, Social::GameSocialService& socialService);

    /// Rebuilds the grid for a zero-based page.
    void SetupMenu(std::int32_t currentPage);
    void SetArrowButtons(std::int32_t page);
    static void HideButton(Engine::Button* button, bool hide);
    static void DisableArrow(Engine::Button* button, bool disable);

    void OnLeftClick();
    void OnRightClick();
    void OnSocialClick();
    void OnShowAchievementClick();
    void EnableSound();
    void EnableMusic();
    /// Loads the game scene with the one-based level number.
    void OnLevelSelect(std::int32_t level);
    /// A closed level (one-based) was tapped: the toast says what opens it.
    void OnLockedSelect(std::int32_t level);
    /// The greyed next-page arrow was tapped.
    void OnLockedPageClick();

    /// What a tap on closed `level` is told when `nextToPlay` is the first level not yet won.
    static std::string LockedLevelText(std::int32_t level, std::int32_t nextToPlay);
    /// What a tap on the greyed arrow is told on a page whose last level is `lastLevelOnPage`.
    static std::string LockedPageText(std::int32_t lastLevelOnPage);
    /// "Levels 10–18 of 20".
    static std::string PageText(std::int32_t first, std::int32_t last, std::int32_t count);

    std::int32_t CurrentPage() const { return _currentPage; }
    std::int32_t TotalPagesCount() const { return _totalPagesCount; }
    const std::vector<MenuButton*>& ActiveItems() const { return _activeItems; }

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::Button* _left = nullptr;
    Engine::Button* _right = nullptr;
    Engine::Button* _social = nullptr;
    Engine::Button* _achievements = nullptr;
    Engine::Button* _sound = nullptr;
    Engine::Button* _music = nullptr;
    Engine::Sprite _musicOn;
    Engine::Sprite _musicOff;
    Engine::Sprite _soundOn;
    Engine::Sprite _soundOff;
    /// Over the right arrow, shown while the arrow is greyed: takes its taps.
    Engine::Button* _rightLocked = nullptr;
    Common::Toast* _toast = nullptr;
    Engine::Label* _pageLabel = nullptr;

private:
    void ShowToggleSprites();
    /// Levels on `page`: nine, fewer on a short last page, none past the list.
    std::int32_t LevelsOnPage(std::int32_t page) const;

    std::int32_t _buttonsPerPage = 9;
    std::int32_t _currentPage = 0;
    std::vector<MenuButton*> _activeItems;
    std::vector<int> _itemListeners; ///< Click listener of each active item
    std::vector<int> _lockListeners; ///< LockedClick listener of each active item
    Common::SceneLoader* _sceneLoader = nullptr;
    Game::Services::ISaveService* _saveService = nullptr;
    Social::GameSocialService* _socialService = nullptr;
    MenuButton::Pool* _pool = nullptr;
    /// Pages including a short last one.
    std::int32_t _totalPagesCount = 0;
    std::int32_t _lastPageLevelsCount = 0;
    /// Highest completed level (one-based; 0 = none): also the zero-based index of the
    /// first level not yet completed.
    std::int32_t _lastLevel = 0;
    Common::SoundService* _soundService = nullptr;
    const Game::LevelsConfig* _config = nullptr;
    std::vector<std::pair<Engine::Ref<Engine::Button>, int>> _clickListeners;
};

} // namespace Gameplay::Menu
