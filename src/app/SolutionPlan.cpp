/*
 * Plays a written solution by tapping the screen as a player would. Load turns the JSON steps into
 * Step values and rejects malformed ones with their place in the file; AttachTo gives a copy to a
 * Runner that is called at the start of each frame. The Runner looks at one step per frame:
 * waiting steps compare frames, the hero's position or a member's crawling with their condition,
 * while a send step taps a crew member and then a target. Taps go through Engine::Input, so the
 * game handles them like real pointer input.
 */
#include "app/SolutionPlan.h"

#include "app/Game.h"
#include "app/SceneManager.h"
#include "engine/Input.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "level/CockroachButton.h"
#include "level/CockroachContainer.h"
#include "level/CockroachItem.h"
#include "simulation/CockroachInput.h"
#include "simulation/PlayerView.h"

#include <map>
#include <optional>

namespace App {
namespace {

using Engine::ContentError;
using nlohmann::json;

// The names Load accepts. Pad must know each of them too: one missing there would pass loading and
// then stop the plan at its first use.
const char* const PadNames[] = {"Left", "Right", "Jump", "Crouch", "Activate", "Strengthen"};

bool KnownTarget(const std::string& name) {
    if (name == "home")
        return true;
    for (const char* p : PadNames)
        if (name == p)
            return true;
    return false;
}

// May return null for a known name as well, when the scene leaves that pad unset; the send step
// checks for it.
Gameplay::Game::View::CockroachButton* Pad(const Gameplay::Game::Input::CockroachInput& input,
                                           const std::string& name) {
    if (name == "Left")
        return input._left;
    if (name == "Right")
        return input._right;
    if (name == "Jump")
        return input._space;
    if (name == "Crouch")
        return input._crouch;
    if (name == "Activate")
        return input._interact;
    if (name == "Strengthen")
        return input._strengthen;
    return nullptr;
}

/// The plan's progress through one run.
struct Runner {
    std::vector<SolutionPlan::Step> steps;
    std::size_t next = 0;
    long long stepStart = 0;   ///< frame the current step began
    long long firstFrame = -1; ///< the first frame with a crew: "at" counts from it
    long long releaseAt = -1;  ///< frame to lift the pointer of the tap in flight
    long long freeAt = 0;      ///< first frame a new tap may go down
    Engine::Vector2 tapAt{};
    std::map<int, Engine::Vector2> home; ///< members' positions at the first frame
    bool warned = false;

    void Tap(Engine::Vector2 screen, long long frame) {
        // The pointer stays down for one frame and up for one before the next tap: down at frame
        // 10, lifted at 11, free again from 12. Without the gap two taps would run together as one
        // press.
        Engine::Input::SetPointer(true, screen);
        tapAt = screen;
        releaseAt = frame + 1;
        freeAt = frame + 2;
    }

    // Handles one step per call, so at most one ends in a frame and even a wait of 0 seconds takes
    // a frame of its own.
    void Frame(Game& game, long long frame) {
        // Stands before the early returns, so the last tap is lifted even when the plan is through
        // or the scene has gone.
        if (releaseAt == frame) {
            Engine::Input::SetPointer(false, tapAt);
            releaseAt = -1;
        }
        Engine::Scene* scene = game.Scenes().CurrentScene();
        if (!scene || next >= steps.size())
            return;
        auto* crew = scene->FindObjectOfType<Gameplay::Game::View::CockroachContainer>();
        auto* input = scene->FindObjectOfType<Gameplay::Game::Input::CockroachInput>(true);
        auto* hero = scene->FindObjectOfType<Gameplay::Game::View::PlayerView>();
        if (!crew || !crew->TapCamera() || !input || !hero) {
            // Missing objects are no error: the plan holds its place and tries again next frame.
            // The warning is given once so that it does not fill the log.
            if (!warned)
                Engine::Log::Warning("plan: the scene has no crew, pads or hero yet");
            warned = true;
            return;
        }
        // Set once and kept across later scenes, so "at" steps share one zero point for the whole
        // run.
        if (firstFrame < 0)
            firstFrame = frame;
        const auto& members = crew->Cockroaches();
        // Also filled once, before any step has moved the crew. A scene opened later does not
        // change what "home" means.
        if (home.empty())
            for (std::size_t i = 0; i < members.size(); ++i)
                home[static_cast<int>(i)] = members[i]->transform().Position();
        const SolutionPlan::Step& step = steps[next];
        // The next step's wait counts from this frame, the one in which the step before it ended.
        auto done = [&] {
            ++next;
            stepStart = frame;
        };
        // Checked here and not in Load, because the size of the crew is known only from the scene.
        // A bad number moves `next` past the end, which stops the whole plan; callers must handle
        // the null.
        auto member = [&]() -> Gameplay::Game::View::CockroachItem* {
            if (step.member < 0 || static_cast<std::size_t>(step.member) >= members.size()) {
                Engine::Log::Error("plan: step " + std::to_string(next + 1) + " names crew member " +
                                   std::to_string(step.member) + " of " + std::to_string(members.size()));
                next = steps.size();
                return nullptr;
            }
            return members[static_cast<std::size_t>(step.member)];
        };
        switch (step.kind) {
        case SolutionPlan::Step::Kind::Wait:
            // Seconds become frames at 60 a second, rounded to the nearest: 0.5 s gives 30, and
            // 1.51 s gives 90.6 and so 91.
            if (frame - stepStart >= static_cast<long long>(step.seconds * 60.0f + 0.5f))
                done();
            break;
        case SolutionPlan::Step::Kind::At:
            // Counts from the first frame with a crew, not from the previous step. If that moment
            // has already passed, the step ends at once.
            if (frame - firstFrame >= static_cast<long long>(step.seconds * 60.0f + 0.5f))
                done();
            break;
        case SolutionPlan::Step::Kind::Until: {
            Engine::Vector2 p = hero->transform().Position();
            float v = step.axis == 'x' ? p.x : p.y;
            // The limit sits in step.x for both axes: "y < 1.5" has axis 'y' and x = 1.5. Both
            // comparisons are strict, so standing exactly on the limit does not end the step.
            if (step.op == '>' ? v > step.x : v < step.x)
                done();
            break;
        }
        case SolutionPlan::Step::Kind::Arrive:
            // Tests only whether the member is crawling at this moment, not whether it reached a
            // certain place.
            if (auto* m = member(); m && !m->IsCrawling())
                done();
            break;
        // Takes two taps over several frames. The first selects the member and leaves the step
        // open; once the crew reports that member as selected, the second taps the target and ends
        // the step. With the first tap at frame 10 the second can come at frame 12 at the
        // earliest.
        case SolutionPlan::Step::Kind::Send: {
            auto* m = member();
            if (!m || frame < freeAt)
                break;
            Engine::Camera& camera = *crew->TapCamera();
            // As long as the selection has not taken hold, the member is tapped again whenever a
            // tap is free. A member that is already selected skips this tap.
            if (crew->Selected() != m) {
                // Converted to screen coordinates at the moment of the tap, so a member or camera
                // that has moved since is still hit.
                Tap(camera.WorldToScreenPoint(m->transform().Position()), frame);
                break;
            }
            Engine::Vector2 target{step.x, step.y};
            if (step.pad == "home") {
                target = home[step.member];
            } else if (!step.pad.empty()) {
                auto* pad = Pad(*input, step.pad);
                if (!pad) {
                    Engine::Log::Error("plan: step " + std::to_string(next + 1) + ": the scene has no " +
                                       step.pad + " pad");
                    next = steps.size();
                    break;
                }
                // Here x and y are an offset from the pad in world units: a pad at (5, 1) with dx
                // 0.5 is tapped at (5.5, 1).
                target = pad->transform().Position() + Engine::Vector2{step.x, step.y};
            }
            Tap(camera.WorldToScreenPoint(target), frame);
            // Ends with the tap, not with the walk; a plan that has to wait for the member follows
            // with an arrive step.
            done();
            break;
        }
        }
    }
};

float NumberAt(const json& v, const std::string& where) {
    if (!v.is_number())
        throw ContentError(where + ": expected a number");
    return v.get<float>();
}

} // namespace

SolutionPlan SolutionPlan::Load(const std::filesystem::path& file) {
    const std::string src = file.string();
    // Limits the file to 1 MiB and its nesting to 8; the deepest form used, {"send": [1, [4, 2]]}
    // inside "steps", needs five levels.
    json doc = Engine::ReadJsonFile(file, {.maxBytes = 1u << 20, .maxDepth = 8});
    if (!doc.is_object() || doc.value("version", 0) != 1 || !doc.contains("steps") ||
        !doc["steps"].is_array())
        throw ContentError(src + ": expected {\"version\": 1, \"steps\": [...]}");
    SolutionPlan plan;
    const json& steps = doc["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const json& s = steps[i];
        std::string where = src + ": steps[" + std::to_string(i) + "]";
        Step step;
        // Exactly one key per step, so the order of the tests below cannot decide between two
        // actions.
        if (!s.is_object() || s.size() != 1)
            throw ContentError(where + ": expected one of send, wait, until, arrive");
        if (auto it = s.find("wait"); it != s.end()) {
            // Sets no kind, so this branch relies on Wait being the default of a new Step.
            step.seconds = NumberAt(*it, where + ".wait");
            if (step.seconds < 0)
                throw ContentError(where + ".wait: expected seconds from 0");
        } else if (auto it = s.find("at"); it != s.end()) {
            step.kind = Step::Kind::At;
            step.seconds = NumberAt(*it, where + ".at");
        } else if (auto it = s.find("arrive"); it != s.end()) {
            step.kind = Step::Kind::Arrive;
            if (!it->is_number_integer())
                throw ContentError(where + ".arrive: expected a crew member's number");
            step.member = it->get<int>();
        } else if (auto it = s.find("until"); it != s.end()) {
            step.kind = Step::Kind::Until;
            std::string text = it->is_string() ? it->get<std::string>() : "";
            std::string compact;
            // Drops the spaces so that axis, sign and number sit at fixed places: "x > 4" becomes
            // "x>4", with the number from index 2.
            for (char c : text)
                if (c != ' ')
                    compact += c;
            if (compact.size() < 3 || (compact[0] != 'x' && compact[0] != 'y') ||
                (compact[1] != '<' && compact[1] != '>'))
                throw ContentError(where + ".until: expected \"x > 4\", \"y < 1.5\" and the like");
            step.axis = compact[0];
            step.op = compact[1];
            try {
                std::size_t used = 0;
                step.x = std::stof(compact.substr(2), &used);
                // stof stops at the first character it cannot use, so "4abc" would pass as 4. The
                // throw is caught just below and ends in the same message as text that is no
                // number at all.
                if (used != compact.size() - 2)
                    throw std::invalid_argument("trailing text");
            } catch (const std::exception&) {
                throw ContentError(where + ".until: '" + compact.substr(2) + "' is not a number");
            }
        } else if (auto it = s.find("send"); it != s.end()) {
            step.kind = Step::Kind::Send;
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer())
                throw ContentError(where + ".send: expected [member, target]");
            step.member = (*it)[0].get<int>();
            const json& t = (*it)[1];
            if (t.is_string()) {
                step.pad = t.get<std::string>();
                // Checked while loading, so a misspelt pad is reported with its step and not in
                // the middle of a run.
                if (!KnownTarget(step.pad))
                    throw ContentError(where + ".send: '" + step.pad +
                                       "' is not a pad (Left, Right, Jump, Crouch, Activate, Strengthen) "
                                       "nor home");
            } else if (t.is_array() && t.size() == 2) {
                // With no pad name set, the send step takes x and y as a world position.
                step.x = NumberAt(t[0], where + ".send");
                step.y = NumberAt(t[1], where + ".send");
            } else if (t.is_object() && t.contains("pad") && t["pad"].is_string()) {
                step.pad = t["pad"].get<std::string>();
                // "home" is refused in this form because the send step would ignore its offset.
                if (!KnownTarget(step.pad) || step.pad == "home")
                    throw ContentError(where + ".send: '" + step.pad + "' is not a pad");
                step.x = t.contains("dx") ? NumberAt(t["dx"], where + ".send.dx") : 0;
                step.y = t.contains("dy") ? NumberAt(t["dy"], where + ".send.dy") : 0;
            } else {
                throw ContentError(where + ".send: the target is a pad name, \"home\", [x, y] or "
                                           "{\"pad\": name, \"dx\": .., \"dy\": ..}");
            }
        } else {
            throw ContentError(where + ": expected one of send, wait, until, arrive");
        }
        plan._steps.push_back(step);
    }
    return plan;
}

void SolutionPlan::AttachTo(Game& game) {
    auto runner = std::make_shared<Runner>();
    // The Runner gets its own copy and the hook keeps it alive, so this plan may go away after
    // attaching, and each call starts again from the first step. The game is held by reference.
    runner->steps = _steps;
    game.OnFrameStart(
        [runner, &game](std::uint64_t frame) { runner->Frame(game, static_cast<long long>(frame)); });
}

} // namespace App
