#pragma once

#include "engine/Component.h"
#include "engine/anim/AnimatorController.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Engine {

class SpriteRenderer;

/// Plays an AnimatorController on its object: it shows the current state's frames on
/// the object's SpriteRenderer and moves between states as its parameters change.
/// Parameters are addressed by StringToHash of their name; compute hashes once.
///
/// The machine steps in LateUpdate, on scaled time, so parameters set during Update
/// and by the frame's ticks count in the same frame, and pausing freezes it. At most
/// one transition is taken a frame: any-state transitions first, then the current
/// state's, each in file order. A trigger stays set until a transition that tests
/// it is taken. Unknown parameters are ignored with a warning (once per name).
class Animator : public Component {
public:
    /// A stable 32-bit FNV-1a hash of the name: the same in every run and build.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    /// Resets the parameters to their defaults and enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void SetBool(int hash, bool value);
    void SetFloat(int hash, float value);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    bool GetBool(int hash) const;
    float GetFloat(int hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

    /// Playback rate multiplier (1 = as authored; negative taken as 0).
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }

    /// The current state's name ("" without a controller) and its name hash.
    const std::string& CurrentStateName() const;
    int CurrentStateHash() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    /// Passes of the current state played so far (1.5 = one and a half).
    float NormalizedTime() const;
    /// Index of the frame shown, within the current state.
    int FrameIndex() const;

    void OnEnable() override;
    void LateUpdate() override;

    /// Advances the machine by `seconds` (LateUpdate does this with the frame time).
    void Step(float seconds);

private:
    struct Value {
        float f = 0;
        bool b = false;
    };
    int Parameter(int hash, AnimatorParameterType type, const char* operation) const;
    bool Holds(const AnimatorController::Transition& t) const;
    /// Sets a bool or trigger value; a change wakes the transitions up.
    void PutBool(Value& v, bool value);
    void Enter(int state);
    void ShowFrame();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Value> _values;
    int _state = -1;
    float _time = 0; ///< seconds in the current state
    float _speed = 1;
    int _shownFrame = -1;
    /// Nothing can leave the state until a parameter changes: its transitions are not asked.
    bool _quiet = false;
    const SpriteRenderer* _toldFrames = nullptr; ///< the renderer told every frame it may show
    mutable std::unordered_set<int> _warned;
};

} // namespace Engine
