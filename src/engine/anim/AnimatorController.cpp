/*
 * Turns JSON text into a controller that is read-only once returned, and caches those loaded by
 * name. Parse checks the version, then has AssetParser read parameters, states and transitions in
 * that order, because transitions are stored as indexes into the two earlier lists. It then sorts
 * the transition indexes by the state they leave and resolves the default state. Load maps a name
 * to a file under content/anim and hands its text to Parse. A bad asset ends in a ContentError
 * that names the source and the place in it, and no half-built controller gets out.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/anim/Animator.h"

#include <cmath>
#include <map>
#include <sstream>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Reads the sections of one asset into the vectors it is given. Each helper takes `where`, the
// path of the value in the file, so a message reads like "<source>: states[2].fps: must be above
// 0".
class AssetParser {
public:
    AssetParser(std::string source, const AnimatorController::SpriteLoader& loader)
        : _source(std::move(source)), _loader(loader) {}

    // Being noreturn, it lets callers carry on as if the check had passed, and lets a function
    // that returns a value end in a Fail.
    [[noreturn]] void Fail(const std::string& where, const std::string& message) const {
        throw ContentError(_source + ": " + where + ": " + message);
    }

    // The reference points into the parsed document, so `obj` must outlive its use; Parse keeps
    // the root until it returns.
    const Json& Field(const Json& obj, const char* key, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end())
            Fail(where, std::string("missing \"") + key + "\"");
        return *it;
    }
    std::string String(const Json& obj, const char* key, const std::string& where) const {
        const Json& v = Field(obj, key, where);
        if (!v.is_string() || v.get<std::string>().empty())
            Fail(where + "." + key, "expected a non-empty text");
        return v.get<std::string>();
    }
    // `min` itself is accepted. Callers that want no real lower limit pass -1e30.
    float Number(const Json& v, const std::string& where, float min) const {
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            Fail(where, "expected a number");
        auto f = v.get<float>();
        if (f < min)
            Fail(where, "must be at least " + std::to_string(min));
        return f;
    }
    const Json& Array(const Json& obj, const char* key, const std::string& where) const {
        const Json& v = Field(obj, key, where);
        if (!v.is_array())
            Fail(where + "." + key, "expected a list");
        return v;
    }

    // The list is optional, but a condition can then name nothing. The order in `out` matters: a
    // parameter's position is the index that conditions store and that Animator uses for its
    // values.
    void Parameters(const Json& root, std::vector<AnimatorController::Parameter>& out) {
        if (!root.contains("parameters"))
            return;
        const Json& list = Array(root, "parameters", "file");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = "parameters[" + std::to_string(i) + "]";
            const Json& p = list[i];
            if (!p.is_object())
                Fail(where, "expected an object");
            AnimatorController::Parameter param;
            param.name = String(p, "name", where);
            param.hash = Animator::StringToHash(param.name);
            std::string type = String(p, "type", where);
            if (type == "float")
                param.type = AnimatorParameterType::Float;
            else if (type == "bool")
                param.type = AnimatorParameterType::Bool;
            else if (type == "trigger")
                param.type = AnimatorParameterType::Trigger;
            else
                Fail(where + ".type", "'" + type + "' is not float, bool or trigger");
            if (auto d = p.find("default"); d != p.end()) {
                if (param.type == AnimatorParameterType::Float)
                    param.defaultFloat = Number(*d, where + ".default", -1e30f);
                else if (param.type == AnimatorParameterType::Bool && d->is_boolean())
                    param.defaultBool = d->get<bool>();
                else
                    Fail(where + ".default", param.type == AnimatorParameterType::Bool
                                                 ? "expected true or false"
                                                 : "a trigger has no default");
            }
            // Compares hashes, not names, because FindParameter looks up by hash alone: of two
            // parameters sharing one, the second could not be reached.
            for (const auto& other : out)
                if (other.hash == param.hash)
                    Fail(where, "a second parameter named '" + param.name + "'");
            out.push_back(std::move(param));
        }
    }

    void States(const Json& root, std::vector<AnimatorController::State>& out) {
        const Json& list = Array(root, "states", "file");
        // At least one state is required, so state index 0 exists in every controller that Parse
        // returns.
        if (list.empty())
            Fail("states", "at least one state is needed");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = "states[" + std::to_string(i) + "]";
            const Json& s = list[i];
            if (!s.is_object())
                Fail(where, "expected an object");
            AnimatorController::State state;
            state.name = String(s, "name", where);
            // Transitions reads "any" as AnyState before it looks among the states, so a state of
            // that name could not be used as a source.
            if (state.name == "any")
                Fail(where + ".name", "'any' is reserved for any-state transitions");
            state.hash = Animator::StringToHash(state.name);
            // Names are compared here, as transitions and the default state find their states by
            // name.
            for (const auto& other : out)
                if (other.name == state.name)
                    Fail(where, "a second state named '" + state.name + "'");
            if (auto f = s.find("fps"); f != s.end()) {
                state.fps = Number(*f, where + ".fps", 0);
                // Number accepts its minimum, so 0 gets through it and has to be refused here.
                if (state.fps <= 0)
                    Fail(where + ".fps", "must be above 0");
            }
            if (auto l = s.find("loop"); l != s.end()) {
                if (!l->is_boolean())
                    Fail(where + ".loop", "expected true or false");
                state.loop = l->get<bool>();
            }
            // Left unset unless the file gives them, so that each can fall back on the sprite's
            // own value separately.
            std::optional<Vector2> pivot;
            std::optional<float> ppu;
            if (auto p = s.find("pivot"); p != s.end()) {
                if (!p->is_array() || p->size() != 2)
                    Fail(where + ".pivot", "expected [x, y]");
                pivot = Vector2{Number((*p)[0], where + ".pivot", -1e30f),
                                Number((*p)[1], where + ".pivot", -1e30f)};
            }
            if (auto p = s.find("pixelsPerUnit"); p != s.end()) {
                ppu = Number(*p, where + ".pixelsPerUnit", 0.001f);
            }
            // Frames may be left out: such a state still runs its transitions, and Animator keeps
            // showing the sprite it had.
            if (s.contains("frames")) {
                const Json& frames = Array(s, "frames", where);
                for (std::size_t k = 0; k < frames.size(); ++k) {
                    std::string fw = where + ".frames[" + std::to_string(k) + "]";
                    if (!frames[k].is_string() || frames[k].get<std::string>().empty())
                        Fail(fw, "expected an art file name");
                    Sprite sprite;
                    try {
                        // An empty loader means the sprites come from Sprite::Load; a caller can
                        // pass its own to supply them another way.
                        sprite = _loader ? _loader(frames[k].get<std::string>())
                                         : Sprite::Load(frames[k].get<std::string>());
                    } catch (const ContentError& e) {
                        // Throws a new error that puts the frame's place in this asset in front of
                        // the loader's message.
                        Fail(fw, e.what());
                    }
                    // With only pixelsPerUnit given, the sprite is rebuilt with that value and its
                    // own pivot. A sprite that tests false is not rebuilt but still takes its
                    // place in the list, so frame indexes match the file.
                    if (sprite && (pivot || ppu))
                        sprite = Sprite(sprite.GetTexture(), pivot.value_or(sprite.Pivot()),
                                        ppu.value_or(sprite.PixelsPerUnit()));
                    state.frames.push_back(std::move(sprite));
                }
            }
            out.push_back(std::move(state));
        }
    }

    // Reads one condition text, split at white space: "speed > 0.1" gives a name, an operator and
    // a number, and "!grounded" a negated name. The spaces are needed, as "speed>0.1" is taken
    // whole as a name and refused as unknown. An empty text ends the same way, since parameter
    // names are not empty.
    AnimatorController::Condition Condition(const std::string& text, const std::string& where,
                                            const std::vector<AnimatorController::Parameter>& params) {
        using Mode = AnimatorController::ConditionMode;
        std::istringstream in(text);
        std::string name, op, rest;
        in >> name >> op;
        AnimatorController::Condition c;
        bool negated = !name.empty() && name[0] == '!';
        if (negated)
            name.erase(0, 1);
        int index = -1;
        for (std::size_t i = 0; i < params.size(); ++i)
            if (params[i].name == name)
                index = static_cast<int>(i);
        if (index < 0)
            Fail(where, "no parameter named '" + name + "' (in \"" + text + "\")");
        c.parameter = index;
        auto type = params[static_cast<std::size_t>(index)].type;
        if (op.empty()) {
            if (type == AnimatorParameterType::Float)
                Fail(where, "a float condition needs > or < and a number: \"" + text + "\"");
            // Taking a transition clears the triggers it tested, which would mean nothing for a
            // test that the trigger is unset.
            if (negated && type == AnimatorParameterType::Trigger)
                Fail(where, "a trigger cannot be negated: \"" + text + "\"");
            c.mode = negated ? Mode::IfNot : Mode::If;
            return c;
        }
        // Past this point an operator was given, so the parameter must be a float and the name
        // must stand without "!".
        if (type != AnimatorParameterType::Float || negated || (op != ">" && op != "<"))
            Fail(where, "expected \"name\", \"!name\", \"name > x\" or \"name < x\" (a float), got \"" +
                            text + "\"");
        float value = 0;
        // The second read must fail: text left after the number, as in "speed > 0.1 fast", makes
        // the condition an error.
        if (!(in >> value) || (in >> rest) || !std::isfinite(value))
            Fail(where, "expected a number after " + op + " in \"" + text + "\"");
        c.mode = op == ">" ? Mode::Greater : Mode::Less;
        c.threshold = value;
        return c;
    }

    void Transitions(const Json& root, const std::vector<AnimatorController::State>& states,
                     const std::vector<AnimatorController::Parameter>& params,
                     std::vector<AnimatorController::Transition>& out) {
        if (!root.contains("transitions"))
            return;
        const Json& list = Array(root, "transitions", "file");
        auto stateIndex = [&](const std::string& name, const std::string& where) {
            for (std::size_t i = 0; i < states.size(); ++i)
                if (states[i].name == name)
                    return static_cast<int>(i);
            // No return follows because Fail does not come back.
            Fail(where, "no state named '" + name + "'");
        };
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string where = "transitions[" + std::to_string(i) + "]";
            const Json& t = list[i];
            if (!t.is_object())
                Fail(where, "expected an object");
            AnimatorController::Transition tr;
            std::string from = String(t, "from", where);
            // AnyState is a marker and not an index into the states; Parse tests for it before
            // using `from` as one.
            tr.from = from == "any" ? AnimatorController::AnyState : stateIndex(from, where + ".from");
            tr.to = stateIndex(String(t, "to", where), where + ".to");
            if (t.contains("when")) {
                const Json& when = Array(t, "when", where);
                for (std::size_t k = 0; k < when.size(); ++k) {
                    std::string cw = where + ".when[" + std::to_string(k) + "]";
                    if (!when[k].is_string())
                        Fail(cw, "expected a condition text such as \"speed > 0.1\"");
                    tr.conditions.push_back(Condition(when[k].get<std::string>(), cw, params));
                }
            }
            // Counted in passes of the state, as NormalizedTime is: 1 is the end of the first
            // pass, 1.5 the middle of the second.
            if (auto e = t.find("exitTime"); e != t.end())
                tr.exitTime = Number(*e, where + ".exitTime", 0);
            if (auto s = t.find("toSelf"); s != t.end()) {
                if (!s->is_boolean())
                    Fail(where + ".toSelf", "expected true or false");
                tr.toSelf = s->get<bool>();
            }
            // Tests whether an exit time was given, not its value, so 0 counts as given. An empty
            // "when" list counts as no conditions.
            if (tr.conditions.empty() && !tr.exitTime)
                Fail(where, "needs \"when\" conditions or an \"exitTime\" (it would fire every frame)");
            out.push_back(std::move(tr));
        }
    }

private:
    std::string _source;
    // Held by reference, so the loader must outlive the parser; Parse keeps its parser as a local,
    // within the life of its own argument.
    const AnimatorController::SpriteLoader& _loader;
};

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string source,
                                                                    const SpriteLoader& loader) {
    Json root = ParseJson(text, source);
    AssetParser p(source, loader);
    if (!root.is_object())
        p.Fail("file", "expected an object");
    // The order of the tests matters: the value is read as an int only once it is known to be
    // there and to be an integer.
    if (auto v = root.find("version"); v == root.end() || !v->is_number_integer() || v->get<int>() != 1)
        p.Fail("version", "expected version 1");
    auto c = std::make_shared<AnimatorController>();
    c->_name = source;
    p.Parameters(root, c->_parameters);
    p.States(root, c->_states);
    p.Transitions(root, c->_states, c->_parameters, c->_transitions);
    // Sized by the states, so one that no transition leaves still has a list, an empty one.
    c->_fromState.resize(c->_states.size());
    // Going through in file order keeps each list in file order, which decides the winner when
    // several hold, as Animator takes the first. With sources idle, any, idle, the list for idle
    // gets 0 and 2, and the any-state list gets 1.
    for (std::size_t i = 0; i < c->_transitions.size(); ++i) {
        const int from = c->_transitions[i].from;
        (from == AnyState ? c->_fromAnyState : c->_fromState[static_cast<std::size_t>(from)])
            .push_back(static_cast<int>(i));
    }
    if (root.contains("defaultState")) {
        const Json& d = root["defaultState"];
        if (!d.is_string())
            p.Fail("defaultState", "expected a state name");
        // Needs the states to be read already. A failed search stores -1 for a moment, but Fail
        // then throws and the controller is dropped.
        c->_defaultState = c->FindState(d.get<std::string>());
        if (c->_defaultState < 0)
            p.Fail("defaultState", "no state named '" + d.get<std::string>() + "'");
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    // Allocated once and not deleted, so cached controllers last until the program ends and
    // animators naming the same one share it. The key is the name as given: "hero" and "hero.json"
    // read the same file but get separate entries.
    static auto* cache = new std::map<std::string, std::shared_ptr<const AnimatorController>>;
    if (auto it = cache->find(name); it != cache->end())
        return it->second;
    std::filesystem::path rel(name);
    // Joining a rooted path onto a folder can replace the folder instead of extending it. On
    // Windows "C:walk" is not absolute but has a root name, hence the separate test.
    if (name.empty() || rel.is_absolute() || rel.has_root_name())
        throw ContentError("animator '" + name + "': expected a name inside content/anim");
    for (const auto& part : rel)
        if (part == "..")
            throw ContentError("animator '" + name + "': the name may not leave content/anim");
    // Appends rather than replaces, so "hero.v2" becomes "hero.v2.json".
    if (rel.extension() != ".json")
        rel += ".json";
    auto file = Paths::ContentDir() / "anim" / rel;
    auto controller = Parse(ReadTextFile(file, 1u << 20), file.string());
    // Reached only when Parse succeeded, so a name that failed is read afresh at the next call.
    cache->emplace(name, controller);
    return controller;
}

// Returns the position in the parameter list or -1. Parse admits no two parameters with one hash,
// so the first match is the sole one.
int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace Engine
