#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace App {

class Game;

/// A level's solution told at the player's level of thought, played into a run as taps
/// (`--plan FILE`; with `--record OUT` the taps become the replay that proves the level):
///
///     { "version": 1, "steps": [
///         { "send": [0, "Right"] },           select crew member 0, send it onto the right pad
///         { "until": "x > 4.5" },             wait for the hero (x or y, < or >)
///         { "send": [1, "Jump"] }, { "wait": 0.3 },
///         { "at": 8.2 },                      wait until 8.2 s after the level's first frame
///         { "send": [1, "home"] },            back where it stood at the start
///         { "send": [0, [1.5, -51]] },        a point in the crew's world
///         { "send": [0, {"pad": "Jump", "dx": 0.3}] },
///         { "arrive": 1 } ] }                 wait until member 1 stops crawling
///
/// Pads are Left, Right, Jump, Crouch, Activate and Strengthen. A send taps the member
/// (unless it is selected) and then the target, one tap every two frames, at the
/// positions they show on screen in that frame, so a plan survives a changed layout.
class SolutionPlan {
public:
    struct Step {
        enum class Kind { Send, Wait, At, Until, Arrive } kind = Kind::Wait;
        int member = 0;
        std::string pad;           ///< Send: a pad name, "home", or empty for a point
        float x = 0, y = 0;        ///< Send: the point, or the offset from the pad; Until: the value
        float seconds = 0;         ///< Wait, At
        char axis = 'x', op = '>'; ///< Until
    };

    /// Throws Engine::ContentError naming the file and the step.
    static SolutionPlan Load(const std::filesystem::path& file);
    /// Plays the steps into `game` from its first frame.
    void AttachTo(Game& game);
    const std::vector<Step>& Steps() const { return _steps; }

private:
    std::vector<Step> _steps;
};

} // namespace App
