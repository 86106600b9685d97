/*
 * Checks that bad JSON and bad settings files end in a ContentError whose text tells the reader
 * where to look, and that program folders are found in both the build and the installed layout.
 * Settings is reached through static calls, so a file loaded by one test is visible to the next.
 * Tests that load their own file therefore call Reset at the end.
 */
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Settings.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using Engine::ContentError;
using Engine::ParseJson;

TEST(JsonFile, RefusesDeepNestingWhileParsing) {
    // The brackets balance, so nesting depth is the sole reason to refuse this text.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    try {
        ParseJson(deep, "deep.json");
        FAIL() << "expected ContentError";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("deep.json: nested deeper than 64"), std::string::npos)
            << e.what();
    }
}

TEST(JsonFile, NamesTheSourceOfBadJson) {
    EXPECT_THROW(ParseJson("{\"a\":", "broken.json"), ContentError);
    // The text is 100 bytes against a limit of 10, given for this call alone.
    EXPECT_THROW(ParseJson(std::string(100, ' '), "big.json", {.maxBytes = 10, .maxDepth = 4}), ContentError);
    EXPECT_EQ(ParseJson("{\"a\":[1,2]}", "ok.json")["a"][1], 2);
}

TEST(Settings, ReadsTheShippedSettings) {
    EXPECT_EQ(Engine::Settings::Int("display.logicalWidth"), 1280);
    EXPECT_THROW(Engine::Settings::Int("display.missing"), ContentError);
    EXPECT_THROW(Engine::Settings::Int("display.title"), ContentError);
}

TEST(Settings, RangedWholeNumbersNameThePathAndTheRange) {
    std::string file = ::testing::TempDir() + "/ranged-settings.json";
    // In turn: below 16, above 8192, 2^64 - 1 (too big for a signed 64-bit integer), a fraction,
    // and a string.
    for (const char* width : {"0", "2000000000", "18446744073709551615", "1280.5", "\"wide\""}) {
        {
            std::FILE* f = std::fopen(file.c_str(), "w");
            std::fprintf(f, "{\"version\": 1, \"display\": {\"logicalWidth\": %s}}", width);
            std::fclose(f);
        }
        // Loading stays outside the try because a bad width does not stop the file from loading;
        // the range is checked when the value is read.
        Engine::Settings::LoadFrom(file);
        try {
            Engine::Settings::Int("display.logicalWidth", 16, 8192);
            ADD_FAILURE() << "accepted " << width;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("display.logicalWidth: expected a whole number in 16..8192"),
                      std::string::npos)
                << e.what();
        }
    }
    Engine::Settings::Reset();
}

TEST(Settings, TheFileCarriesItsVersion) {
    ScratchDir dir;
    // In turn: no version, a version other than 1, and a top level that is not an object.
    for (const char* text : {R"({"display": {}})", R"({"version": 2, "display": {}})", R"([1])"}) {
        ScratchDir::Write(dir / "settings.json", text);
        try {
            Engine::Settings::LoadFrom(dir / "settings.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("settings.json: expected an object with \"version\": 1"),
                      std::string::npos)
                << e.what();
        }
    }
    Engine::Settings::Reset();
}

// A built game finds its folders next to it, an installed one in its prefix's data dir.
TEST(Paths, ProgramFoldersAreFoundNextToTheProgramOrInTheInstallPrefix) {
    ScratchDir root;
    std::filesystem::create_directories(root / "build/content");
    std::filesystem::create_directories(root / "prefix/bin");
    std::filesystem::create_directories(root / "prefix/share/roach-relay/audio");
    EXPECT_EQ(Engine::Paths::ProgramFolder(root / "build", "content"), root / "build/content");
    // Path equality compares the spelling and not the folder on disk, so a result still holding
    // "bin/.." would not match.
    EXPECT_EQ(Engine::Paths::ProgramFolder(root / "prefix/bin", "audio"),
              (root / "prefix/share/roach-relay/audio").lexically_normal());
    // Neither prefix/bin nor the prefix's data folder holds "content", and the answer is an empty
    // path, not an exception.
    EXPECT_EQ(Engine::Paths::ProgramFolder(root / "prefix/bin", "content"), std::filesystem::path());
    EXPECT_EQ(Engine::Paths::ProgramFolder({}, "content"), std::filesystem::path());
}
