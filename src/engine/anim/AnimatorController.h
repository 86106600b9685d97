#pragma once

#include "engine/render/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

/// A state machine of sprite animations, shared by every animator that uses it.
/// Immutable once loaded. The file (content/anim/<name>.json):
///
///     { "version": 1,
///       "parameters": [ { "name": "speed", "type": "float" },
///                       { "name": "isOnGround", "type": "bool", "default": true },
///                       { "name": "activate", "type": "trigger" } ],
///       "states": [ { "name": "idle", "frames": ["hero/idle_0.svg", "hero/idle_1.svg"], "fps": 4 },
///                   { "name": "wave", "frames": [...], "fps": 12, "loop": false } ],
///       "defaultState": "idle",
///       "transitions": [ { "from": "idle", "to": "run", "when": ["speed > 0.1", "isOnGround"] },
///                        { "from": "any", "to": "wave", "when": ["activate"] },
///                        { "from": "wave", "to": "idle", "exitTime": 1 } ] }
///
/// A state shows its frames at `fps` frames per (scaled) second, looping unless "loop"
/// is false (then it holds the last frame); optional "pivot" and "pixelsPerUnit" replace
/// the art's own. Conditions: "name" (bool true or trigger set), "!name" (bool false),
/// "name > x", "name < x" (float). A transition fires when all its conditions hold and,
/// with "exitTime", once the state has played that many times its length (1 = one pass).
/// The first state listed is the default unless "defaultState" names another.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0;
        bool defaultBool = false;
    };
    enum class ConditionMode { If, IfNot, Greater, Less };
    struct Condition {
        int parameter = 0; ///< index into Parameters()
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    struct State {
        std::string name;
        int hash = 0;
        std::vector<Sprite> frames;
        float fps = 10;
        bool loop = true;
        /// Seconds one pass lasts (at least one frame's time).
        float Length() const { return static_cast<float>(frames.empty() ? 1 : frames.size()) / fps; }
    };
    struct Transition {
        int from = AnyState; ///< index into States(), or AnyState
        int to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        /// An any-state transition may re-enter the state it leads to (restarting it).
        bool toSelf = false;
    };
    static constexpr int AnyState = -1;

    /// Resolves a frame's art name to a sprite; the default is Sprite::Load.
    using SpriteLoader = std::function<Sprite(const std::string& art)>;

    /// Parses an asset. Throws ContentError naming `source` and the faulty entry.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view json, std::string source,
                                                           const SpriteLoader& loader = {});
    /// content/anim/<name>.json, parsed on the first request and kept for the run.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);

    const std::string& Name() const { return _name; }
    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<State>& States() const { return _states; }
    const std::vector<Transition>& Transitions() const { return _transitions; }
    /// Indices into Transitions() of the any-state ones, in their order: an animator asks
    /// these and then those leaving its state every frame, without going through the rest.
    const std::vector<int>& AnyStateTransitions() const { return _fromAnyState; }
    /// Indices into Transitions() of those leaving `state`, in their order.
    const std::vector<int>& TransitionsFrom(int state) const {
        return _fromState[static_cast<std::size_t>(state)];
    }
    int DefaultState() const { return _defaultState; }
    /// Index of the parameter with this name hash, or -1.
    int FindParameter(int hash) const;
    /// Index of the state with this name, or -1.
    int FindState(std::string_view name) const;

private:
    std::string _name;
    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::vector<int> _fromAnyState;
    std::vector<std::vector<int>> _fromState; ///< one list a state
    int _defaultState = 0;
};

} // namespace Engine
