#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
}

namespace Gameplay::Game::View {

/// Opens the game's store page so the player can leave a review. The link is
/// "market://details?id=" and the package id from the settings ("store.packageId");
/// a desktop build may give a web page instead ("store.reviewUrl", optional), since
/// nothing on a desktop opens the store's own scheme.
class LeaveReviewButton : public Engine::Component {
public:
    static constexpr const char* StoreLinkPrefix = "market://details?id=";

    /// Opens a link; false when the platform could not. SDL's URL opener by default.
    using UrlOpener = std::function<bool(const std::string&)>;

    /// The link the button opens, from the settings.
    static std::string ReviewLink();

    void Review();
    /// Replaces the URL opener (tests: nothing must leave the process).
    void SetUrlOpener(UrlOpener opener) { _open = std::move(opener); }

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::Button* _review = nullptr;

private:
    UrlOpener _open;
    int _listener = 0;
};

} // namespace Gameplay::Game::View
