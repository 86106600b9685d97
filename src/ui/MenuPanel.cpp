/*
 * Runs the level-select pages on top of a pool of level buttons. Construct works out the page
 * counts and the player's progress, then builds the first page through SetupMenu, which each page
 * turn calls again. The highest completed level is read once in Construct and from then on decides
 * which levels are closed, when the next-page arrow is greyed and what the toast says. Start
 * connects the fixed buttons to their handlers, and OnDestroy disconnects them.
 */
#include "ui/MenuPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "level/LevelsConfig.h"
#include "scenes/SceneLoader.h"
#include "services/ISaveService.h"
#include "services/SoundService.h"
#include "social/GameSocialService.h"
#include "ui/Toast.h"

#include <algorithm>

namespace Gameplay::Menu {

// The sound service is looked up as optional: without it the music and sound toggles do nothing
// and the rest of the menu still works.
void MenuPanel::Inject(Di::DiContainer& c) {
    _soundService = c.TryResolve<Common::SoundService>();
    c.Invoke(*this, &MenuPanel::Construct);
}

void MenuPanel::Construct(MenuButton::Pool& pool, Common::SceneLoader& loader,
                          const Game::LevelsConfig& config, Game::Services::ISaveService& saveService,
                          Social::GameSocialService& socialService) {
    _pool = &pool;
    _sceneLoader = &loader;
    _config = &config;
    _saveService = &saveService;
    _socialService = &socialService;

    // With 20 levels this gives 2 full pages, 2 levels left over and 3 pages in total.
    auto levelCount = static_cast<std::int32_t>(config.levels.size());
    std::int32_t fullPages = levelCount / _buttonsPerPage;
    _lastPageLevelsCount = levelCount - _buttonsPerPage * fullPages;
    // Levels after the last full page get a page of their own, or they could never be chosen.
    _totalPagesCount = fullPages + (_lastPageLevelsCount > 0 ? 1 : 0);
    _lastLevel = std::max(0, saveService.GetHighestCompletedLevel());

    // The page that holds the first level not yet completed; with every level done (or
    // progress saved past the list) the last page.
    _currentPage = std::clamp(_lastLevel / _buttonsPerPage, 0, std::max(0, _totalPagesCount - 1));
    // Comes last because it reads the pool, config, save service, progress and page count set
    // above. With 20 levels, 9 completed gives 9 / 9 = page 1, and 20 completed gives page 2, the
    // last.
    SetupMenu(_currentPage);
}

// With 20 levels, page 0 has 9 and page 2 has 2; page 3 would give 20 - 27 = -7, which is clamped
// to 0.
std::int32_t MenuPanel::LevelsOnPage(std::int32_t page) const {
    if (!_config || page < 0)
        return 0;
    auto levelCount = static_cast<std::int32_t>(_config->levels.size());
    return std::clamp(levelCount - _buttonsPerPage * page, 0, _buttonsPerPage);
}

void MenuPanel::SetupMenu(std::int32_t page) {
    SetArrowButtons(page);
    // The item list and both listener lists run in parallel, one entry per button. Listeners come
    // off before the button returns to the pool; otherwise a reused button would still call the
    // handlers from its earlier page.
    for (std::size_t i = 0; i < _activeItems.size(); ++i) {
        _activeItems[i]->Click.RemoveListener(_itemListeners[i]);
        _activeItems[i]->LockedClick.RemoveListener(_lockListeners[i]);
        _pool->Despawn(*_activeItems[i]);
    }
    _activeItems.clear();
    _itemListeners.clear();
    _lockListeners.clear();

    std::int32_t count = LevelsOnPage(page);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t index = _buttonsPerPage * page + i;
        const Game::LevelData& entry = _config->levels[static_cast<std::size_t>(index)];
        float time = _saveService->GetLevelTimeProgress(entry.name, 0);
        // A saved time is tested first, so a level with one shows as finished whatever the
        // progress says. Without times and with 3 levels completed, index 3 (level 4) is open and
        // index 4 is closed.
        MenuButtonState state = time > 0             ? MenuButtonState::Finished
                                : _lastLevel < index ? MenuButtonState::Closed
                                                     : MenuButtonState::Opened;
        MenuButton& button = _pool->Spawn(MenuItem{time, index, state});
        _itemListeners.push_back(
            button.Click.AddListener([this](std::int32_t level) { OnLevelSelect(level); }));
        _lockListeners.push_back(
            button.LockedClick.AddListener([this](std::int32_t level) { OnLockedSelect(level); }));
        // Spawned buttons may come from the pool in any order; moving each to the end makes the
        // sibling order follow the level order.
        button.transform().SetAsLastSibling();
        _activeItems.push_back(&button);
    }
    if (_pageLabel && count > 0)
        _pageLabel->SetText(PageText(_buttonsPerPage * page + 1, _buttonsPerPage * page + count,
                                     static_cast<std::int32_t>(_config->levels.size())));
}

// A page holding a single level gets the singular form: the third page of 19 levels reads "Level
// 19 of 19".
std::string MenuPanel::PageText(std::int32_t first, std::int32_t last, std::int32_t count) {
    std::string levels = first == last ? "Level " + std::to_string(first)
                                       : "Levels " + std::to_string(first) + "–" + std::to_string(last);
    return levels + " of " + std::to_string(count);
}

// When level 4 is next to play, a tap on level 5 says to win level 4. A tap on level 7 names level
// 4 as the one to play, since winning level 6 is not yet possible.
std::string MenuPanel::LockedLevelText(std::int32_t level, std::int32_t nextToPlay) {
    if (level - 1 <= nextToPlay)
        return "Win level " + std::to_string(level - 1) + " to open level " + std::to_string(level) + ".";
    return "Level " + std::to_string(level) + " is locked: levels open in order. Play level " +
           std::to_string(nextToPlay) + " next.";
}

std::string MenuPanel::LockedPageText(std::int32_t lastLevelOnPage) {
    return "Win level " + std::to_string(lastLevelOnPage) + " to open the next page.";
}

// Adding 1 turns the number of the highest completed level into that of the next one to play.
void MenuPanel::OnLockedSelect(std::int32_t level) {
    if (_toast)
        _toast->Show(LockedLevelText(level, _lastLevel + 1));
}

// The last level of a full page: 9 on page 0, 18 on page 1.
void MenuPanel::OnLockedPageClick() {
    if (_toast)
        _toast->Show(LockedPageText(_buttonsPerPage * (_currentPage + 1)));
}

void MenuPanel::SetArrowButtons(std::int32_t page) {
    HideButton(_left, page == 0);
    HideButton(_right, page + 1 >= _totalPagesCount);
    // True on the page that holds the first level not yet completed. With 5 completed, page 0 is
    // locked; with 9 completed, 9 / 9 = 1, so page 0 lets the player on and page 1 is locked.
    const bool locked = page == _lastLevel / _buttonsPerPage;
    DisableArrow(_right, locked);
    if (_rightLocked)
        _rightLocked->gameObject().SetActive(locked);
}

// A button left unset in the content is skipped, so callers need no check of their own.
void MenuPanel::HideButton(Engine::Button* button, bool hide) {
    if (button)
        button->gameObject().SetActive(!hide);
}

void MenuPanel::DisableArrow(Engine::Button* button, bool disable) {
    if (!button)
        return;
    // The tint has to be set both ways, because the same arrow is greyed on one page and usable on
    // another; white takes the grey off again.
    button->SetInteractable(!disable);
    if (Engine::Image* image = button->TargetGraphic())
        image->SetColor(disable ? DisabledArrowColor : Engine::Color::White());
}

// On page 0 the index drops to -1 and is put back to 0 without rebuilding the grid.
void MenuPanel::OnLeftClick() {
    --_currentPage;
    if (_currentPage >= 0)
        SetupMenu(_currentPage);
    else
        _currentPage = 0;
}

void MenuPanel::OnRightClick() {
    ++_currentPage;
    // A step past the end returns to the last page, and the max keeps the index at 0 when there
    // are no pages.
    if (_currentPage >= _totalPagesCount)
        _currentPage = std::max(0, _totalPagesCount - 1);
    SetupMenu(_currentPage);
}

void MenuPanel::OnSocialClick() {
    if (_socialService)
        _socialService->ShowLeaderboardUi();
}

void MenuPanel::OnShowAchievementClick() {
    if (_socialService)
        _socialService->ShowAchievementsUi();
}

void MenuPanel::EnableSound() {
    if (!_soundService)
        return;
    // The new value is the opposite of the service's own flag, and the pictures are then read back
    // from the service, so the panel keeps no copy that could drift.
    _soundService->EnableSound(!_soundService->SoundEnabled);
    ShowToggleSprites();
}

void MenuPanel::EnableMusic() {
    if (!_soundService)
        return;
    _soundService->EnableMusic(!_soundService->MusicEnabled);
    ShowToggleSprites();
}

// Start calls this once for the opening state and each toggle calls it again. A missing button or
// one without a target graphic is passed over.
void MenuPanel::ShowToggleSprites() {
    if (!_soundService)
        return;
    if (Engine::Image* image = _music ? _music->TargetGraphic() : nullptr)
        image->SetSprite(_soundService->MusicEnabled ? _musicOn : _musicOff);
    if (Engine::Image* image = _sound ? _sound->TargetGraphic() : nullptr)
        image->SetSprite(_soundService->SoundEnabled ? _soundOn : _soundOff);
}

void MenuPanel::OnLevelSelect(std::int32_t level) {
    if (_sceneLoader)
        _sceneLoader->LoadScene(Common::Level::Game, level);
}

// Each listener is stored with a reference to its button so that OnDestroy can remove it. Buttons
// not set in the content are skipped.
void MenuPanel::Start() {
    auto bind = [this](Engine::Button* button, void (MenuPanel::*handler)()) {
        if (button)
            _clickListeners.emplace_back(
                Engine::Ref<Engine::Button>(button),
                button->OnClick.AddListener([this, handler] { (this->*handler)(); }));
    };
    bind(_left, &MenuPanel::OnLeftClick);
    bind(_right, &MenuPanel::OnRightClick);
    bind(_social, &MenuPanel::OnSocialClick);
    bind(_achievements, &MenuPanel::OnShowAchievementClick);
    bind(_music, &MenuPanel::EnableMusic);
    bind(_sound, &MenuPanel::EnableSound);
    bind(_rightLocked, &MenuPanel::OnLockedPageClick);
    ShowToggleSprites();
}

// The handlers capture this panel, so they must not outlive it. A button may already be gone by
// now, which is why each reference is asked for its button before use.
void MenuPanel::OnDestroy() {
    for (auto& [button, listener] : _clickListeners)
        if (Engine::Button* b = button.Get())
            b->OnClick.RemoveListener(listener);
    _clickListeners.clear();
}

// The component references may stay null, as the panel tests each before using it; the sprites
// pass their present value as the fallback.
ROACH_REGISTER_COMPONENT(MenuPanel, [](MenuPanel& p, Engine::FieldReader& r) {
    r.ComponentRef("left", p._left);
    r.ComponentRef("right", p._right);
    r.ComponentRef("social", p._social);
    r.ComponentRef("achievements", p._achievements);
    r.ComponentRef("sound", p._sound);
    r.ComponentRef("music", p._music);
    p._musicOn = Engine::ReadSprite(r, "musicOn", p._musicOn);
    p._musicOff = Engine::ReadSprite(r, "musicOff", p._musicOff);
    p._soundOn = Engine::ReadSprite(r, "soundOn", p._soundOn);
    p._soundOff = Engine::ReadSprite(r, "soundOff", p._soundOff);
    r.ComponentRef("rightLocked", p._rightLocked);
    r.ComponentRef("toast", p._toast);
    r.ComponentRef("pageLabel", p._pageLabel);
});

} // namespace Gameplay::Menu
