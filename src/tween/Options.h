#pragma once

namespace Tween {

/// What a tween or sequence does at the end of each loop.
enum class LoopType {
    Restart, ///< every loop plays from the start again
    Yoyo,    ///< every loop plays in the opposite direction of the one before
};

/// Which clock drives a tween or sequence.
enum class TimeMode {
    Scaled,   ///< the game's frame time: stops while the time scale is 0 (paused)
    Unscaled, ///< real frame time: keeps running while paused
};

/// Loop count meaning "forever".
inline constexpr int Endless = -1;

} // namespace Tween
