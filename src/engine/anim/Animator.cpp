/*
 * Runs an animation state machine for one object: each step adds scaled time, asks the transitions
 * out of the current state, and puts the frame that falls due on the object's SpriteRenderer. The
 * setters write into _values, which runs parallel to the controller's parameters, and a change
 * clears _quiet so that the next Step asks the transitions again. Both SetController and a taken
 * transition go through Enter, which restarts the clock and shows the new state's first frame at
 * once. A _state of -1 means there is nothing to play, and the readers then answer with empty or
 * zero values.
 */
#include "engine/anim/Animator.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace Engine {

namespace {
// CurrentStateName returns a reference, so its answer for no state must be an object that outlives
// the call.
const std::string NoState;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}
} // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _values.clear();
    _warned.clear();
    _state = -1;
    // A new controller brings other sprites, so the renderer has to be told of them even if it is
    // the same one.
    _toldFrames = nullptr;
    if (!_controller)
        return;
    // One value per parameter in the controller's order: an index from FindParameter, or one
    // stored in a condition, is used directly on _values.
    for (const auto& p : _controller->Parameters())
        _values.push_back({p.defaultFloat, p.defaultBool});
    Enter(_controller->DefaultState());
}

int Animator::Parameter(int hash, AnimatorParameterType type, const char* operation) const {
    if (!_controller)
        return -1;
    int index = _controller->FindParameter(hash);
    if (index >= 0 && _controller->Parameters()[static_cast<std::size_t>(index)].type == type)
        return index;
    // insert reports true the first time a hash is seen, so a setter called each frame logs one
    // warning. The set is keyed by hash alone: after one warning, other operations on that hash
    // fail silently until SetController clears it.
    if (_warned.insert(hash).second) {
        std::string where =
            "Animator on '" + gameObject().Name() + "' (" + _controller->Name() + "): " + operation;
        if (index < 0)
            Log::Warning(where + ": no parameter with hash " + std::to_string(hash));
        else
            Log::Warning(
                where + ": '" + _controller->Parameters()[static_cast<std::size_t>(index)].name + "' is a " +
                TypeName(_controller->Parameters()[static_cast<std::size_t>(index)].type) + " parameter");
    }
    return -1;
}

void Animator::SetBool(int hash, bool value) {
    if (int i = Parameter(hash, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        PutBool(_values[static_cast<std::size_t>(i)], value);
}
void Animator::SetFloat(int hash, float value) {
    if (int i = Parameter(hash, AnimatorParameterType::Float, "SetFloat"); i >= 0) {
        Value& v = _values[static_cast<std::size_t>(i)];
        // Writing the value already held leaves _quiet standing, so setting it each frame costs no
        // transition checks. NaN equals nothing and so counts as a change.
        if (!(v.f == value)) {
            v.f = value;
            _quiet = false;
        }
    }
}
void Animator::SetTrigger(int hash) {
    if (int i = Parameter(hash, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        PutBool(_values[static_cast<std::size_t>(i)], true);
}
void Animator::ResetTrigger(int hash) {
    if (int i = Parameter(hash, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        PutBool(_values[static_cast<std::size_t>(i)], false);
}
void Animator::PutBool(Value& v, bool value) {
    if (v.b != value) {
        v.b = value;
        _quiet = false;
    }
}
bool Animator::GetBool(int hash) const {
    if (!_controller)
        return false;
    // The type is not checked here; for a trigger this tells whether it is still waiting to be
    // consumed.
    int i = _controller->FindParameter(hash);
    return i >= 0 && _values[static_cast<std::size_t>(i)].b;
}
float Animator::GetFloat(int hash) const {
    if (!_controller)
        return 0;
    int i = _controller->FindParameter(hash);
    return i >= 0 ? _values[static_cast<std::size_t>(i)].f : 0.0f;
}

const std::string& Animator::CurrentStateName() const {
    return _state < 0 ? NoState : _controller->States()[static_cast<std::size_t>(_state)].name;
}
int Animator::CurrentStateHash() const {
    return _state < 0 ? 0 : _controller->States()[static_cast<std::size_t>(_state)].hash;
}

float Animator::NormalizedTime() const {
    if (_state < 0)
        return 0;
    return _time / _controller->States()[static_cast<std::size_t>(_state)].Length();
}

int Animator::FrameIndex() const {
    if (_state < 0)
        return 0;
    const auto& s = _controller->States()[static_cast<std::size_t>(_state)];
    int count = static_cast<int>(s.frames.size());
    if (count <= 1)
        return 0;
    // The small addend keeps summed frame times that fall just short of a boundary from showing
    // the earlier frame. With 4 frames at 10 fps, 0.45 s gives 4: a looping state wraps to frame
    // 0, any other stays on frame 3.
    auto frame = static_cast<long long>(std::floor(_time * s.fps + 1e-4f));
    return s.loop ? static_cast<int>(frame % count) : static_cast<int>(std::min<long long>(frame, count - 1));
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    using Mode = AnimatorController::ConditionMode;
    // NormalizedTime is not wrapped for loops, so an exit time of 1 holds from the end of the
    // first pass onwards, not just at that moment.
    if (t.exitTime && NormalizedTime() + 1e-5f < *t.exitTime)
        return false;
    // The conditions must all hold, and an empty list passes. A float equal to its threshold
    // satisfies neither Greater nor Less.
    for (const auto& c : t.conditions) {
        const Value& v = _values[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case Mode::If:
            ok = v.b;
            break;
        case Mode::IfNot:
            ok = !v.b;
            break;
        case Mode::Greater:
            ok = v.f > c.threshold;
            break;
        case Mode::Less:
            ok = v.f < c.threshold;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void Animator::Enter(int state) {
    _state = state;
    _quiet = false;
    _time = 0;
    // No frame has this index, so ShowFrame sets the sprite even when the old state was also on
    // frame 0.
    _shownFrame = -1;
    ShowFrame();
}

void Animator::ShowFrame() {
    if (_state < 0)
        return;
    const auto& s = _controller->States()[static_cast<std::size_t>(_state)];
    // A state without frames leaves the previous sprite in place.
    if (s.frames.empty())
        return;
    int frame = FrameIndex();
    if (frame == _shownFrame)
        return;
    _shownFrame = frame;
    auto* renderer = gameObject().GetComponent<SpriteRenderer>();
    if (!renderer)
        return;
    // Every frame it can play has its raster made before play, not on the frame it first shows.
    if (_toldFrames != renderer) {
        _toldFrames = renderer;
        for (const auto& state : _controller->States())
            for (const Sprite& picture : state.frames)
                renderer->MaySwitchTo(picture);
    }
    renderer->SetSprite(s.frames[static_cast<std::size_t>(frame)]);
}

void Animator::Step(float seconds) {
    if (_state < 0)
        return;
    // Negative time counts as 0 and SetSpeed admits no negative rate, so _time cannot run
    // backwards and FrameIndex stays in range.
    _time += std::max(0.0f, seconds) * _speed;
    if (_quiet) {
        ShowFrame();
        return;
    }
    bool timed = false; // a transition asked waits for an exit time: time alone may take it
    auto taken = [&](const AnimatorController::Transition& t) {
        timed = timed || t.exitTime.has_value();
        if (!Holds(t))
            return false;
        // Only the triggers this transition tested are used up; others stay set for a later one.
        // They are cleared before Enter, which then resets _quiet, so PutBool is not needed.
        for (const auto& c : t.conditions)
            if (_controller->Parameters()[static_cast<std::size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                _values[static_cast<std::size_t>(c.parameter)].b = false;
        Enter(t.to);
        return true;
    };
    const auto& transitions = _controller->Transitions();
    for (int i : _controller->AnyStateTransitions()) {
        const auto& t = transitions[static_cast<std::size_t>(i)];
        // Without this test, an any-state transition whose bool stays true would re-enter its own
        // target at each step and hold it on frame 0.
        if ((t.to != _state || t.toSelf) && taken(t))
            return;
    }
    for (int i : _controller->TransitionsFrom(_state))
        if (taken(transitions[static_cast<std::size_t>(i)]))
            return;
    // None holds, and none waits for time: none can hold before a parameter changes or the
    // state is left, so until then only the frame moves on.
    _quiet = !timed;
    ShowFrame();
}

void Animator::OnEnable() {
    if (_controller && _state < 0)
        Enter(_controller->DefaultState());
    // Forces the current frame out again although its index is unchanged, which also serves a
    // renderer that was missing when the state was entered.
    _shownFrame = -1;
    ShowFrame();
}

void Animator::LateUpdate() {
    Step(::Engine::Time::DeltaTime());
}

ROACH_REGISTER_COMPONENT(Animator, [](Animator& a, FieldReader& r) {
    if (r.Has("controller")) {
        std::string name = r.String("controller", "");
        if (name.empty())
            r.Fail("controller", "expected the name of an animator controller, got an empty string");
        // A content error from loading is reported again against this field, so the message points
        // at the object that named the controller.
        try {
            a.SetController(AnimatorController::Load(name));
        } catch (const ContentError& e) {
            r.Fail("controller", e.what());
        }
    }
    a.SetSpeed(r.Float("speed", a.Speed(), 0));
});

} // namespace Engine
