#include "engine/JsonFile.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using Engine::ContentError;
using Engine::ParseJson;

TEST(JsonFile, RefusesDeepNestingWhileParsing) {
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
    for (const char* width : {"0", "2000000000", "18446744073709551615", "1280.5", "\"wide\""}) {
        {
            std::FILE* f = std::fopen(file.c_str(), "w");
            std::fprintf(f, "{\"display\": {\"logicalWidth\": %s}}", width);
            std::fclose(f);
        }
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
