/*
 * Implements the operations on handles and the building of sequences. A handle keeps a weak
 * registry reference, a slot and a generation, and looks its node up again on each call through
 * Resolve. Kill, Pause and Play ignore an ended tween, while the settings and building calls
 * throw. A sequence is put together before it starts: its duration marks the current end, where
 * the Append calls place the next item.
 */
#include "tween/Handle.h"

#include "engine/GameObject.h"
#include "tween/Sequence.h"
#include "tween/internal/Registry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Tween {

using Internal::Life;
using Internal::Node;

namespace {

double CheckedSeconds(float seconds, const char* what) {
    // NaN would pass the comparison with 0, so isfinite is tested as well. Zero is allowed.
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(std::string("Tween: ") + what +
                                    " needs a finite number of seconds >= 0, not " + std::to_string(seconds));
    return seconds;
}

} // namespace

// The registry must be alive here, since the lock is dereferenced. _generation is read through
// _registry, which therefore has to stay declared before it.
Handle::Handle(std::weak_ptr<Internal::Registry> registry, Node& node)
    : _registry(std::move(registry)), _index(node.slot), _generation(_registry.lock()->Generation(node)) {}

// The registry lock ends on return, so the pointer is for immediate use and must not be stored.
Node* Handle::Resolve() const {
    auto registry = _registry.lock();
    return registry ? registry->Find(_index, _generation) : nullptr;
}

// Goes by the root, so a nested tween that has passed its own end still counts as active while its
// sequence does.
bool Handle::IsActive() const {
    Node* n = Resolve();
    return n && n->Root().Active();
}

bool Handle::IsPlaying() const {
    Node* n = Resolve();
    // The root's pause flag decides, so pausing a sequence also makes its children report that
    // they are not playing.
    return n && n->Root().Active() && !n->Root().paused;
}

bool Handle::operator==(const Handle& other) const {
    return Resolve() == other.Resolve();
}

// The node must exist: callers test IsActive first, because the last line dereferences the
// pointer. A nested tween throws, since its sequence drives it.
Node& Handle::ForControl(const char* what) const {
    Node* n = Resolve();
    if (n && n->parent)
        throw std::logic_error(std::string("Tween: ") + what +
                               " on a tween that is part of a sequence; control the sequence instead");
    return *n;
}

void Handle::Kill(bool complete) {
    if (!IsActive())
        return;
    Node& n = ForControl("Kill");
    _registry.lock()->Kill(n, complete);
}

void Handle::Pause() {
    if (!IsActive())
        return;
    ForControl("Pause").paused = true;
}

void Handle::Play() {
    if (!IsActive())
        return;
    ForControl("Play").paused = false;
}

// Checks run from ended to nested to started, so the message names the first cause that applies.
// Once life leaves Waiting, loops, ease and delay are fixed.
Node& Handle::ForSettings(const char* what) const {
    Node* n = Resolve();
    if (!n || !n->Root().Active())
        throw std::logic_error(std::string("Tween: ") + what +
                               " on a tween that has ended or was never created");
    if (n->parent)
        throw std::logic_error(std::string("Tween: ") + what +
                               " on a tween that is already part of a sequence; set it up before adding it");
    if (n->life != Life::Waiting)
        throw std::logic_error(std::string("Tween: ") + what +
                               " after the tween started playing; set it up right after creating it");
    return *n;
}

void Handle::ConfigureLoops(int count, LoopType type) {
    Node& n = ForSettings("SetLoops");
    // Endless is the only value below 1 that passes; 0 throws and 1 plays a single time.
    if (count < 1 && count != Endless)
        throw std::invalid_argument("Tween: SetLoops needs a count of 1 or more, or -1 for endless, not " +
                                    std::to_string(count));
    n.loops = count;
    n.loopType = type;
}

void Handle::ConfigureEase(Ease ease) {
    ForSettings("SetEase").ease = ease;
}

void Handle::ConfigureDelay(float seconds) {
    Node& n = ForSettings("SetDelay");
    n.delay = CheckedSeconds(seconds, "SetDelay");
}

// Does not go through ForSettings because it has no test for Waiting: the clock of a tween may be
// changed while it plays.
void Handle::ConfigureUpdate(TimeMode mode) {
    Node* n = Resolve();
    if (!n || !n->Root().Active())
        throw std::logic_error("Tween: SetUpdate on a tween that has ended or was never created");
    if (n->parent)
        throw std::logic_error(
            "Tween: SetUpdate on a tween that is part of a sequence; its sequence's clock drives it");
    n->timeMode = mode;
}

void Handle::ConfigureOnComplete(std::function<void()> callback) {
    Node* n = Resolve();
    if (!n || !n->Root().Active())
        throw std::logic_error("Tween: OnComplete on a tween that has ended or was never created");
    // A nested one may complete again while its sequence plays: it must not be replaced
    // from inside itself.
    if (n->parent && n->Root().life != Life::Waiting)
        throw std::logic_error("Tween: OnComplete on a tween inside a sequence that has started playing");
    // Replaces any earlier callback. A tween outside a sequence may do this even while it is
    // playing.
    n->onComplete = std::move(callback);
}

Node& Handle::LinkTo(std::weak_ptr<const void> token, const char* what) {
    Node* n = Resolve();
    if (!n || !n->Root().Active())
        throw std::logic_error(std::string("Tween: ") + what +
                               " on a tween that has ended or was never created");
    n->link = std::move(token);
    // The flag is needed because an empty weak_ptr also reads as expired, so the token alone
    // cannot tell a tween that was never linked from one whose owner is gone.
    n->linked = true;
    return *n;
}

void Handle::ConfigureLink(std::weak_ptr<const void> token) {
    LinkTo(std::move(token), "SetLink");
}

void Handle::ConfigureShownBy(const Engine::GameObject& object) {
    // The bare pointer can outlast the object; the life token stored in the same call tells when
    // it is gone.
    LinkTo(object.LifeToken(), "SetShownBy").shownBy = &object;
}

// ---------------------------------------------------------------------------
// Sequence
// ---------------------------------------------------------------------------

Node& Sequence::ForBuilding(const char* what) const {
    Node* n = Resolve();
    if (!n || !n->Root().Active())
        throw std::logic_error(std::string("Tween::Sequence: ") + what +
                               " on a sequence that has ended or was never created");
    if (n->parent)
        throw std::logic_error(std::string("Tween::Sequence: ") + what +
                               " on a sequence that is part of another one; build it before adding it");
    if (n->life != Life::Waiting)
        throw std::logic_error(std::string("Tween::Sequence: ") + what +
                               " after the sequence started playing; build it right after creating it");
    return *n;
}

Sequence& Sequence::Insert(float atSeconds, const Handle& child) {
    // The time is checked before the sequence, so a negative one throws std::invalid_argument even
    // when the sequence has ended.
    return InsertAt(CheckedSeconds(atSeconds, "Sequence::Insert"), child, "Insert");
}

Sequence& Sequence::InsertAt(double at, const Handle& child, const char* what) {
    Node& seq = ForBuilding(what);
    auto registry = _registry.lock();
    Node* c = child.Resolve();
    // Comparing registries keeps a node of one manager from being attached to a sequence of
    // another. The null test comes first because Root() needs a node.
    if (!c || child._registry.lock() != registry || !c->Root().Active())
        throw std::logic_error("Tween::Sequence: the tween to add has ended, was never created or belongs to "
                               "another manager");
    registry->Attach(seq, *c, at);
    return *this;
}

Sequence& Sequence::Append(const Handle& child) {
    // The sequence is checked here as well as in InsertAt, because its duration is read before
    // that call.
    Node& seq = ForBuilding("Append");
    return InsertAt(seq.duration, child, "Append");
}

Sequence& Sequence::AppendInterval(float seconds) {
    Node& seq = ForBuilding("AppendInterval");
    // Adds no element and only moves the end: with a duration of 1.5, an interval of 0.5 makes the
    // next Append start at 2.
    seq.duration += CheckedSeconds(seconds, "Sequence::AppendInterval");
    return *this;
}

void Sequence::AddCallback(double at, std::function<void()> callback, const char* what) {
    Node& seq = ForBuilding(what);
    if (!callback)
        throw std::invalid_argument(std::string("Tween::Sequence: ") + what + " needs a callback");
    Internal::Element e;
    e.start = at;
    e.callback = std::move(callback);
    // Needs the elements sorted by start and keeps them so. A callback goes behind those with the
    // same start, so ties keep the order in which they were added: with starts 0, 1, 1, 2, a new
    // one at 1 lands at index 3.
    auto pos = std::upper_bound(seq.elements.begin(), seq.elements.end(), at,
                                [](double t, const Internal::Element& el) { return t < el.start; });
    seq.elements.insert(pos, std::move(e));
    // A callback past the end lengthens the sequence: at 3 in a sequence of 1 second the duration
    // becomes 3, while one at 0.5 leaves it alone.
    seq.duration = std::max(seq.duration, at);
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Node& seq = ForBuilding("AppendCallback");
    AddCallback(seq.duration, std::move(callback), "AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    AddCallback(CheckedSeconds(atSeconds, "Sequence::InsertCallback"), std::move(callback), "InsertCallback");
    return *this;
}

// Gives 0 on an inert handle instead of throwing. SetLoops and SetDelay do not change this value,
// so it covers neither repeats nor the initial wait.
float Sequence::Duration() const {
    Node* n = Resolve();
    return n ? static_cast<float>(n->duration) : 0.0f;
}

} // namespace Tween
