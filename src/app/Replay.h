#pragma once

#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Input.h"

namespace App {

class Game;

/// Timed input played into a headless run, so a run is reproducible from the command
/// line (`--replay taps.json`):
///
///     { "version": 1, "events": [
///         { "frame": 10, "key": "Right", "down": true },
///         { "frame": 40, "key": "Space", "down": true }, { "frame": 41, "key": "Space", "down": false },
///         { "frame": 90, "pointer": [640, 120], "down": true }, { "frame": 95, "pointer": [640, 120],
///         "down": false } ] }
///
/// Frames count from 1; pointer positions are logical pixels, origin bottom-left.
class Replay {
public:
    struct Event {
        long long frame = 1;
        bool isPointer = false;
        Engine::Key key = Engine::Key::Count;
        Engine::Vector2 pointer{};
        bool down = true;
    };

    /// Throws Engine::ContentError naming the file, the event and the field.
    static Replay Load(const std::filesystem::path& file);

    /// Feeds each event into Engine::Input at the start of its frame.
    void AttachTo(Game& game);
    const std::vector<Event>& Events() const { return *_events; }
    /// The level it was recorded on (its "level" note), if the file says.
    std::optional<int> Level() const { return _level; }

    /// Notes, at the start of every frame, the key and pointer edges the player made,
    /// so that playing the result back (same seed, fixed 1/60 s frames) repeats the run.
    /// Call before the first frame; the events collect in this replay.
    void RecordFrom(Game& game);
    /// Writes the events in the format Load reads; `seed` and `level` go along as notes
    /// for whoever plays it back. Throws std::runtime_error when the file cannot be written.
    void Save(const std::filesystem::path& file, std::uint32_t seed, std::optional<int> level) const;

private:
    std::shared_ptr<std::vector<Event>> _events = std::make_shared<std::vector<Event>>();
    std::optional<int> _level;
};

} // namespace App
