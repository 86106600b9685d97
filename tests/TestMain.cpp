#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs headless and reproducibly, whatever the shell says:
// ctest's per-test ENVIRONMENT is unreliable with discovered tests, so the
// defaults are set here.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ROACH_TEST", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
