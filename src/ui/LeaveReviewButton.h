#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {
class Button;
}

namespace Gameplay::Common {
class Toast;
}

namespace Gameplay::Game::View {

/// Opens the game's store page so the player can leave a review. The link is
/// "market://details?id=" and the package id from the settings ("store.packageId");
/// a desktop build may give a web page instead ("store.reviewUrl", optional), since
/// nothing on a desktop opens the store's own scheme. The button always answers on the
/// screen (its toast): a store link it cannot open on this platform is not handed on, as
/// the system would drop it without a word.
class LeaveReviewButton : public Engine::Component {
public:
    static constexpr const char* StoreLinkPrefix = "market://details?id=";

    /// Opens a link; false when the platform could not. SDL's URL opener by default.
    using UrlOpener = std::function<bool(const std::string&)>;

    /// The link the button opens, from the settings.
    static std::string ReviewLink();
    /// Whether `link` can open on `platform` (SDL's platform name): the store's own
    /// scheme only on the phone it belongs to, any other link everywhere.
    static bool OpensOn(std::string_view link, std::string_view platform);

    static constexpr const char* ThanksNoStore =
        "Thank you! There is no store page to open on this computer.";
    static constexpr const char* ThanksOpening = "Thank you! The review page is opening in your browser.";
    static constexpr const char* CouldNotOpen = "Sorry, the review page could not be opened.";

    void Review();
    /// Replaces the URL opener (tests: nothing must leave the process).
    void SetUrlOpener(UrlOpener opener) { _open = std::move(opener); }

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::Button* _review = nullptr;
    Common::Toast* _toast = nullptr;

private:
    void Say(const char* text);

    UrlOpener _open;
    int _listener = 0;
};

} // namespace Gameplay::Game::View
