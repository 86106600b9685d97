/*
 * Turns achievement unlocks into banners shown one at a time. The client's unlock listener feeds
 * Unlocked, which queues the texts and begins a banner at once if none is up; Update then runs its
 * clock, sets the group's alpha and, when time is over, begins the next in the queue. Begin takes
 * a reference into the queue, so its callers pop the entry only after the call.
 */
#include "ui/AchievementBanner.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "social/LocalGameServices.h"
#include "ui/GameServicesPanel.h"

#include <algorithm>

namespace Gameplay::Common {

// A given local client wins; otherwise `platform` counts only if it is one. If neither fits,
// _client is null and Start adds no listener.
void AchievementBanner::Construct(Varnel::Social::LocalGameServices* localClient,
                                  Varnel::Social::ISocialPlatform* platform) {
    // Another platform's client shows its own banner.
    _client = localClient ? localClient : dynamic_cast<Varnel::Social::LocalGameServices*>(platform);
}

void AchievementBanner::Start() {
    if (group) {
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
    if (_client)
        _listener = _client->AddUnlockListener([this](const std::string& id) { Unlocked(id); });
}

void AchievementBanner::OnDestroy() {
    if (_client && _listener)
        _client->RemoveUnlockListener(_listener);
    _listener = 0;
}

void AchievementBanner::Unlocked(const std::string& achievementId) {
    auto [name, line] = GameServicesPanel::TitleAndHint(achievementId);
    _queue.push_back({std::move(name), std::move(line)});
    if (!_showing) {
        Begin(_queue.front());
        _queue.pop_front();
    }
}

void AchievementBanner::Begin(const Entry& e) {
    if (title)
        title->SetText(e.title);
    if (hint)
        hint->SetText(e.hint);
    _showing = true;
    _age = 0;
    _total = 2 * FadeSeconds + ShowSeconds;
    if (group)
        group->SetAlpha(0);
}

void AchievementBanner::Update() {
    if (!_showing)
        return;
    // A banner lasts 3.4 s, or 2.2 s with others waiting. If the next unlock comes at age 0.5,
    // _total drops to 2.2; at 2.5 it becomes 2.8, so the fade starts from full alpha; at 3.2 it
    // stays 3.4.
    _age += Engine::Time::UnscaledDeltaTime();
    // More waiting: this one goes sooner (fading out from where it is, not cut off).
    if (!_queue.empty() && _total > 2 * FadeSeconds + BusyShowSeconds)
        _total = std::max(2 * FadeSeconds + BusyShowSeconds, std::min(_total, _age + FadeSeconds));
    if (_age >= _total) {
        _showing = false;
        if (group)
            group->SetAlpha(0);
        if (!_queue.empty()) {
            Begin(_queue.front());
            _queue.pop_front();
        }
        return;
    }
    // The lower ramp wins: 0.15 s after the start `in` gives alpha 0.5, and between the fades both
    // are at least 1 and the clamp holds 1.
    const float in = _age / FadeSeconds, out = (_total - _age) / FadeSeconds;
    if (group)
        group->SetAlpha(std::clamp(std::min(in, out), 0.0f, 1.0f));
}

bool AchievementBanner::IsShown() const {
    return _showing;
}

std::string AchievementBanner::Title() const {
    return _showing && title ? title->Text() : std::string();
}

std::string AchievementBanner::Hint() const {
    return _showing && hint ? hint->Text() : std::string();
}

ROACH_REGISTER_COMPONENT(AchievementBanner, [](AchievementBanner& b, Engine::FieldReader& r) {
    r.ComponentRef("group", b.group);
    r.ComponentRef("title", b.title);
    r.ComponentRef("hint", b.hint);
});

} // namespace Gameplay::Common
