/*
 * Answers a click by choosing a review link, checking that the platform can open it, and handing
 * it to an opener. Each path through Review ends in a toast message, if a toast is set.
 */
#include "ui/LeaveReviewButton.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "ui/Toast.h"

#include <SDL.h>

namespace Gameplay::Game::View {

std::string LeaveReviewButton::ReviewLink() {
    // An empty setting counts as missing and falls through to the store link.
    if (Engine::Settings::Has("store.reviewUrl")) {
        std::string url = Engine::Settings::String("store.reviewUrl");
        if (!url.empty())
            return url;
    }
    return std::string(StoreLinkPrefix) + Engine::Settings::String("store.packageId");
}

void LeaveReviewButton::Start() {
    if (_review)
        _listener = _review->OnClick.AddListener([this] { Review(); });
}

void LeaveReviewButton::OnDestroy() {
    // The id is 0 until Start has subscribed, so there is nothing to remove before that.
    if (_review && _listener)
        _review->OnClick.RemoveListener(_listener);
    _listener = 0;
}

bool LeaveReviewButton::OpensOn(std::string_view link, std::string_view platform) {
    return !link.starts_with("market:") || platform == "Android";
}

void LeaveReviewButton::Say(const char* text) {
    if (_toast)
        _toast->Show(text);
}

void LeaveReviewButton::Review() {
    std::string link = ReviewLink();
    if (!OpensOn(link, SDL_GetPlatform())) {
        Engine::Log::Info("LeaveReviewButton: '" + link +
                          "' opens only in the phone's store (set store.reviewUrl)");
        Say(ThanksNoStore);
        return;
    }
    // An opener set from outside takes the place of SDL. SDL_OpenURL returns 0 on success, which
    // means the request was accepted and not that the page has loaded.
    bool opened = _open ? _open(link) : SDL_OpenURL(link.c_str()) == 0;
    if (!opened)
        Engine::Log::Warning("LeaveReviewButton: could not open '" + link + "'");
    Say(opened ? ThanksOpening : CouldNotOpen);
}

ROACH_REGISTER_COMPONENT(LeaveReviewButton, [](LeaveReviewButton& b, Engine::FieldReader& r) {
    r.ComponentRef("review", b._review);
    r.ComponentRef("toast", b._toast);
});

} // namespace Gameplay::Game::View
