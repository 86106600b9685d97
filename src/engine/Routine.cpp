#include "engine/Routine.h"

namespace Engine {

bool Routine::StepHandle(Handle h, float scaledDt, float unscaledDt) {
    promise_type& p = h.promise();
    if (p.child) {
        // The nested routine takes this frame; its parent resumes in the frame it ends.
        if (StepHandle(p.child, scaledDt, unscaledDt))
            return true;
        DestroyTree(p.child);
        p.child = {};
    } else if (p.until) {
        if (!p.until())
            return true;
        p.until = nullptr;
    } else if (p.waitSeconds > 0) {
        p.waitSeconds -= p.unscaled ? unscaledDt : scaledDt;
        // Sums of frame times fall a hair short of round waits; don't lose a frame to that.
        if (p.waitSeconds > 1e-5f)
            return true;
    }
    p.waitSeconds = 0;
    h.resume();
    if (p.error) {
        auto error = std::exchange(p.error, nullptr);
        std::rethrow_exception(error);
    }
    return !h.done();
}

} // namespace Engine
