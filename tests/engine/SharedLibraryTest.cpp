/*
 * Loads a real library at run time and checks the function pointer it binds, then checks that a
 * failed load or lookup throws an error naming what was missing.
 */
#include "engine/SharedLibrary.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Engine::SharedLibrary;

namespace {

// The message of what `fn` throws, or "" when it does not.
template <class Fn> std::string Failure(Fn fn) {
    try {
        // An exception of another type passes through and fails the calling test.
        fn();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(SharedLibrary, BindsTheFunctionTheLoaderWouldHaveGiven) {
    SharedLibrary library("libSDL2-2.0.so.0", "the platform library");
    decltype(&SDL_GetTicks) ticks = nullptr;
    library.Bind(ticks, "SDL_GetTicks");
    // A second loaded copy would give another address and keep its own SDL state.
    EXPECT_EQ(ticks, &SDL_GetTicks) << "one copy of the library in the process";
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamed) {
    std::string missing = Failure([] { SharedLibrary("libroach-no-such-thing.so.9", "the test library"); });
    EXPECT_NE(missing.find("cannot load the test library (libroach-no-such-thing.so.9)"), std::string::npos)
        << missing;

    std::string absent = Failure([] {
        // This library does load, so the failure comes from Bind.
        SharedLibrary library("libSDL2-2.0.so.0", "the platform library");
        void (*function)() = nullptr;
        library.Bind(function, "SDL_RoachNoSuchFunction");
    });
    EXPECT_NE(absent.find("the platform library (libSDL2-2.0.so.0) has no SDL_RoachNoSuchFunction"),
              std::string::npos)
        << absent;
}
