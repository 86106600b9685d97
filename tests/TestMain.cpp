#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

// Every test program runs headless and reproducibly, whatever the shell says:
// ctest's per-test ENVIRONMENT is unreliable with discovered tests, so the
// defaults are set here. Rasterised art is cached in a folder of this run's own,
// removed at the end, never in the user's cache.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ROACH_TEST", "1", 1);
    auto cache = std::filesystem::temp_directory_path() /
                 ("roach-test-cache-" + std::to_string(static_cast<long long>(getpid())));
    setenv("ROACH_CACHE_DIR", cache.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    return result;
}
