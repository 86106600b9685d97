#pragma once

#include "tween/Ease.h"
#include "tween/Options.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {
class GameObject;
}

namespace Tween {

namespace Internal {
class Registry;
struct Node;
} // namespace Internal

class Manager;
class Sequence;

/// A reference to a tween or sequence of a Manager. Copies refer to the same one.
/// It never dangles: once the tween has ended (completed or killed) or its manager is
/// gone, the handle is inert: IsActive() is false and Kill, Pause and Play do nothing.
///
/// A tween put into a sequence is played by that sequence: control the sequence.
class Handle {
public:
    Handle() = default;

    /// Not yet completed or killed (a paused one is active).
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    /// Ends it. With `complete` it first jumps to its end, firing on the way the
    /// callbacks it had still to pass, then its OnComplete; an endless one ends at the
    /// end of the loop it is in. Called from one of its own callbacks, the jump happens
    /// as soon as the running callbacks return. Does nothing on an inert handle.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    /// Same tween or sequence (two inert handles compare equal).
    bool operator==(const Handle& other) const;

protected:
    Handle(std::weak_ptr<Internal::Registry> registry, Internal::Node& node);

    Internal::Node* Resolve() const;
    /// The node for a change of settings: it must exist and not have started.
    Internal::Node& ForSettings(const char* what) const;
    Internal::Node& ForControl(const char* what) const;

    void ConfigureLoops(int count, LoopType type);
    void ConfigureEase(Ease ease);
    void ConfigureDelay(float seconds);
    void ConfigureUpdate(TimeMode mode);
    void ConfigureOnComplete(std::function<void()> callback);
    void ConfigureLink(std::weak_ptr<const void> token);
    void ConfigureShownBy(const Engine::GameObject& object);
    /// Ties the tween's life to `token`; `what` names the call for the error.
    Internal::Node& LinkTo(std::weak_ptr<const void> token, const char* what);

    std::weak_ptr<Internal::Registry> _registry;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;

private:
    friend class Sequence;
};

/// The settings shared by tweens and sequences, chainable. Loops, ease and delay must
/// be set before the first Update after creation and before it joins a sequence; a
/// change after that throws std::logic_error, as does any setting on an inert handle.
template <class Self> class Configurable : public Handle {
public:
    /// `count` >= 1 loops, or Endless (-1). Throws std::invalid_argument otherwise.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        ConfigureLoops(count, type);
        return Me();
    }
    Self& SetEase(Ease ease) {
        ConfigureEase(ease);
        return Me();
    }
    /// Seconds of waiting before the first loop (not repeated by loops).
    Self& SetDelay(float seconds) {
        ConfigureDelay(seconds);
        return Me();
    }
    /// Scaled time by default; Unscaled keeps it running while the game is paused.
    Self& SetUpdate(TimeMode mode) {
        ConfigureUpdate(mode);
        return Me();
    }
    /// Runs once when it reaches its end (a nested one: each time its sequence passes its
    /// end going forward). Not run when killed without completing.
    Self& OnComplete(std::function<void()> callback) {
        ConfigureOnComplete(std::move(callback));
        return Me();
    }
    /// Ties it to a liveness token (Engine::Object::LifeToken): once the token expires
    /// the tween, or the sequence holding it, is killed quietly before it touches
    /// anything again.
    Self& SetLink(std::weak_ptr<const void> token) {
        ConfigureLink(std::move(token));
        return Me();
    }

protected:
    Configurable() = default;
    Configurable(std::weak_ptr<Internal::Registry> registry, Internal::Node& node)
        : Handle(std::move(registry), node) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

} // namespace Tween
