// Animator controllers (content/anim/*.json).
#include "FuzzSupport.h"

#include "engine/anim/AnimatorController.h"

// Only parsing is tried: a ContentError passes as a refusal, while any other exception reaches the
// fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Quiet();
    Fuzz::Refusable(
        [&] { (void)Engine::AnimatorController::Parse(Fuzz::Text(data, size), "fuzz-anim.json"); });
    return 0;
}
