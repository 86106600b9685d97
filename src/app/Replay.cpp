/*
 * Reads, records, writes and plays back input as a list of key and pointer events stamped with
 * frame numbers. Load builds the list from JSON, or RecordFrom fills it while the game runs and
 * Save writes it out in the form Load accepts. AttachTo feeds a list back into Engine::Input.
 * Recording and playback both work in frame-start hooks, so an event returns at the same point of
 * the frame where it was seen. The hooks hold the list through a copied handle, which is how Save
 * sees what a hook has recorded.
 */
#include "app/Replay.h"

#include "app/Game.h"
#include "engine/AtomicFile.h"
#include "engine/ContentRanges.h"
#include "engine/JsonFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace App {
namespace {

// Used in both directions: Load looks up the name, Save the key, and RecordFrom watches just the
// keys listed here. The size must match the entries, since a missing one would leave a null name
// for Load to compare with.
constexpr std::array<std::pair<const char*, Engine::Key>, 36> KeyNames{{
    {"Left", Engine::Key::Left},
    {"Right", Engine::Key::Right},
    {"Up", Engine::Key::Up},
    {"Down", Engine::Key::Down},
    {"A", Engine::Key::A},
    {"D", Engine::Key::D},
    {"W", Engine::Key::W},
    {"S", Engine::Key::S},
    {"E", Engine::Key::E},
    {"Q", Engine::Key::Q},
    {"F", Engine::Key::F},
    {"R", Engine::Key::R},
    {"P", Engine::Key::P},
    {"C", Engine::Key::C},
    {"X", Engine::Key::X},
    {"Z", Engine::Key::Z},
    {"Space", Engine::Key::Space},
    {"Return", Engine::Key::Return},
    {"Escape", Engine::Key::Escape},
    {"LeftShift", Engine::Key::LeftShift},
    {"LeftCtrl", Engine::Key::LeftCtrl},
    {"1", Engine::Key::Num1},
    {"2", Engine::Key::Num2},
    {"3", Engine::Key::Num3},
    {"4", Engine::Key::Num4},
    {"5", Engine::Key::Num5},
    {"6", Engine::Key::Num6},
    {"7", Engine::Key::Num7},
    {"8", Engine::Key::Num8},
    {"9", Engine::Key::Num9},
    {"F1", Engine::Key::F1},
    {"Tab", Engine::Key::Tab},
    {"F11", Engine::Key::F11},
    {"LeftAlt", Engine::Key::LeftAlt},
    {"BackTab", Engine::Key::BackTab},
    {"Backspace", Engine::Key::Backspace},
}};

} // namespace

// Throws ContentError at the first bad entry, naming the file and the event's index, so a caller
// gets a whole replay or none.
Replay Replay::Load(const std::filesystem::path& file) {
    const std::string src = file.string();
    nlohmann::json doc = Engine::ReadJsonFile(file, {.maxBytes = 4u << 20, .maxDepth = 8});
    if (!Engine::HasVersion(doc, 1))
        throw Engine::ContentError(src + ": expected an object with \"version\": 1");
    auto events = doc.find("events");
    if (events == doc.end() || !events->is_array())
        throw Engine::ContentError(src + ": missing \"events\" list");
    Replay replay;
    if (auto level = doc.find("level"); level != doc.end()) {
        // The integer test comes first so that 2.5 is refused rather than cut to 2, and the range
        // is checked before the value is narrowed to int.
        if (!level->is_number_integer() || level->get<long long>() < 1 || level->get<long long>() > 1000)
            throw Engine::ContentError(src + ": \"level\" must be a level number from 1 to 1000");
        replay._level = static_cast<int>(level->get<long long>());
    }
    for (std::size_t i = 0; i < events->size(); ++i) {
        const nlohmann::json& e = (*events)[i];
        std::string where = src + ": events[" + std::to_string(i) + "]";
        if (!e.is_object())
            throw Engine::ContentError(where + ": expected an object");
        Event ev;
        auto frame = e.find("frame");
        if (frame == e.end() || !frame->is_number_integer() || frame->get<long long>() < 1)
            throw Engine::ContentError(where + ": \"frame\" must be a whole number from 1");
        ev.frame = frame->get<long long>();
        auto down = e.find("down");
        if (down != e.end() && !down->is_boolean())
            throw Engine::ContentError(where + ": \"down\" must be true or false");
        // A missing "down" means a press, so only releases have to spell it out.
        ev.down = down == e.end() || down->get<bool>();
        // An event is either a key or a pointer; when both are given, the key wins and the pointer
        // is not looked at.
        if (auto key = e.find("key"); key != e.end()) {
            auto it = key->is_string()
                          ? std::find_if(KeyNames.begin(), KeyNames.end(),
                                         [&](const auto& k) { return key->get<std::string>() == k.first; })
                          : KeyNames.end();
            if (it == KeyNames.end())
                throw Engine::ContentError(where + ": unknown key " + key->dump());
            ev.key = it->second;
        } else if (auto p = e.find("pointer"); p != e.end()) {
            const Engine::FieldRange& range = Engine::FindContentRange("replay", "pointer");
            auto inRange = [&](const nlohmann::json& v) {
                return v.is_number() && v.get<double>() >= range.min && v.get<double>() <= range.max;
            };
            if (!p->is_array() || p->size() != 2 || !inRange((*p)[0]) || !inRange((*p)[1]))
                throw Engine::ContentError(
                    where + ": \"pointer\" must be [x, y] in logical pixels, each within " +
                    nlohmann::json(range.min).dump() + ".." + nlohmann::json(range.max).dump());
            ev.isPointer = true;
            ev.pointer = {static_cast<float>((*p)[0].get<double>()),
                          static_cast<float>((*p)[1].get<double>())};
        } else {
            throw Engine::ContentError(where + ": needs a \"key\" or a \"pointer\"");
        }
        replay._events->push_back(ev);
    }
    // AttachTo walks the list once from the front and needs ascending frames. The sort must be
    // stable: a press and release of one key in the same frame would otherwise swap and could
    // leave it held.
    std::stable_sort(replay._events->begin(), replay._events->end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return replay;
}

// Call it before the frames to be recorded. Only presses and releases are stored, the pointer's
// position with them; pointer moves in between leave no event.
void Replay::RecordFrom(Game& game) {
    auto events = _events;
    game.OnFrameStart([events](std::uint64_t frame) {
        auto frameNo = static_cast<long long>(frame);
        // Both edges in one frame: the held state tells which came first.
        auto edges = [&](bool down, bool up, bool held, Event e) {
            bool order[2] = {true, false};
            if (down && up && held)
                std::swap(order[0], order[1]);
            // Press then release is the default order. A key that went down and up and is still
            // held must have been released first, so the order becomes release, press. With a
            // single edge only the matching pass stores anything.
            for (bool d : order)
                if ((d && down) || (!d && up)) {
                    e.down = d;
                    events->push_back(e);
                }
        };
        // Within a frame, keys are stored in table order and the pointer last, whatever order the
        // player used. Frames arrive in ascending order, so the recorded list needs no sort.
        for (const auto& [name, key] : KeyNames) {
            (void)name;
            Event e;
            e.frame = frameNo;
            e.key = key;
            edges(Engine::Input::GetKeyDown(key), Engine::Input::GetKeyUp(key), Engine::Input::GetKey(key),
                  e);
        }
        Event p;
        p.frame = frameNo;
        p.isPointer = true;
        p.pointer = Engine::Input::PointerPosition();
        edges(Engine::Input::PointerDown(), Engine::Input::PointerUp(), Engine::Input::PointerHeld(), p);
    });
}

void Replay::Save(const std::filesystem::path& file, std::uint32_t seed, std::optional<int> level) const {
    std::vector<nlohmann::json> list;
    for (const Event& e : *_events) {
        nlohmann::json j = {{"frame", e.frame}};
        if (e.isPointer) {
            // Whole logical pixels: a tap lands on the same pixel the player hit.
            j["pointer"] = {std::round(e.pointer.x), std::round(e.pointer.y)};
        } else {
            // The result is used unchecked: Load and RecordFrom both take their keys from this
            // same table, so the search finds an entry.
            auto it = std::find_if(KeyNames.begin(), KeyNames.end(),
                                   [&](const auto& k) { return k.second == e.key; });
            j["key"] = it->first;
        }
        j["down"] = e.down;
        list.push_back(std::move(j));
    }
    // One event a line keeps a recording readable and its diffs small.
    std::string text = "{ \"version\": 1, \"seed\": " + std::to_string(seed);
    // Left out when unset, because Load refuses a "level" that is not a whole number, null
    // included.
    if (level)
        text += ", \"level\": " + std::to_string(*level);
    text += ", \"events\": [";
    // The comma goes before every event but the first, so an empty list still gives valid JSON.
    for (std::size_t i = 0; i < list.size(); ++i)
        text += std::string(i ? "," : "") + "\n  " + list[i].dump();
    text += "\n] }\n";
    auto result = Engine::WriteFileAtomically(file, text);
    if (!result.error.empty())
        throw std::runtime_error("cannot write the recording " + file.string() + ": " + result.error);
}

void Replay::AttachTo(Game& game) {
    auto events = _events;
    // The position lives behind a shared pointer because std::function may copy the hook, and
    // copies must advance together. Each AttachTo call starts again from the first event.
    auto next = std::make_shared<std::size_t>(0);
    game.OnFrameStart([events, next](std::uint64_t frame) {
        // With events at frames 5, 5 and 9, frame 5 applies two and the next waits until 9.
        // Comparing with <= also applies events whose frame has already passed instead of blocking
        // on them forever.
        while (*next < events->size() && (*events)[*next].frame <= static_cast<long long>(frame)) {
            const Event& e = (*events)[(*next)++];
            if (e.isPointer)
                Engine::Input::SetPointer(e.down, e.pointer);
            else
                Engine::Input::SetKey(e.key, e.down);
        }
    });
}

} // namespace App
