#include "ui/LeaveReviewButton.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"

#include <SDL.h>

namespace Gameplay::Game::View {

std::string LeaveReviewButton::ReviewLink() {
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
    if (_review && _listener)
        _review->OnClick.RemoveListener(_listener);
    _listener = 0;
}

void LeaveReviewButton::Review() {
    std::string link = ReviewLink();
    bool opened = _open ? _open(link) : SDL_OpenURL(link.c_str()) == 0;
    if (!opened)
        Engine::Log::Warning("LeaveReviewButton: could not open '" + link + "'");
}

ROACH_REGISTER_COMPONENT(LeaveReviewButton, [](LeaveReviewButton& b, Engine::FieldReader& r) {
    r.ComponentRef("review", b._review);
});

} // namespace Gameplay::Game::View
