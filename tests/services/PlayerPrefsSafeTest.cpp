/*
 * Pins down the format in which progress is kept: hashed names and encrypted texts on top of a
 * plain preferences store. PlayerPrefsSafe turns a name into a digest and a value into text, then
 * UTF-16, then base64 ciphertext; reading goes the other way and falls back to the caller's
 * default when a step fails. The tests write through it and look into the store underneath, or
 * plant damaged entries there and read them back. Further tests cover the number texts by
 * themselves and the secrets taken from the settings.
 */
#include "services/PlayerPrefsSafe.h"
#include "engine/JsonFile.h"
#include "engine/MemoryPreferences.h"
#include "engine/Settings.h"

#include "engine/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

using Gameplay::Game::Services::PlayerPrefsSafe;
using Gameplay::Game::Services::PlayerPrefsSafeSecrets;

namespace {

PlayerPrefsSafeSecrets TestSecrets() {
    return {"12345678", {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}};
}

// The store is declared before the wrapper because the wrapper is built on it and writes into it.
// The fixed device name and secrets make digests and ciphertexts the same on every run.
class PlayerPrefsSafeTest : public ::testing::Test {
protected:
    // Reads the raw ciphertext, past the decryption.
    std::string Stored(std::string_view key) const { return _store.GetString(_prefs.StoredKey(key)); }

    Engine::MemoryPreferences _store;
    PlayerPrefsSafe _prefs{_store, "device-1", TestSecrets()};
};

// The vectors below were computed with other tools (md5sum; openssl des-cbc over
// iconv's UTF-16LE), not with this code.

TEST_F(PlayerPrefsSafeTest, StoredKeyIsTheSaltedDeviceBoundDigest) {
    EXPECT_EQ(_prefs.StoredKey("Progress"),
              "f1881d8166037c55e6a90611e46968c3"); // md5("Progress12345678device-1")
    // Names are case sensitive: a different first letter gives an unrelated digest.
    EXPECT_EQ(_prefs.StoredKey("progress"), "2cce26f6845357e6a8958c078e6a41e4");
    PlayerPrefsSafe otherDevice(_store, "device-2", TestSecrets());
    EXPECT_NE(otherDevice.StoredKey("Progress"), _prefs.StoredKey("Progress"));
    EXPECT_TRUE(std::regex_match(_prefs.StoredKey(""), std::regex("[0-9a-f]{32}")));

    _prefs.SetInt("Progress", 5);
    // The plain name must not appear in the store, only its digest.
    EXPECT_EQ(_store.Keys(), std::vector<std::string>{"f1881d8166037c55e6a90611e46968c3"});
    EXPECT_EQ(otherDevice.GetInt("Progress", -1), -1) << "entries of another device are not found";
}

TEST_F(PlayerPrefsSafeTest, ValuesAreStoredAsFixedCiphertexts) {
    // The expected texts can be constants because key and IV are fixed, so equal values always
    // encrypt alike. For example, "5" is 2 bytes in UTF-16, padded to one block of 8, which is 12
    // base64 characters.
    struct Case {
        std::string text, base64;
    } cases[] = {
        {"5", "8BU6ayYauP0="},
        {"", "M1Ee1B8nmuo="}, // one block of padding alone: 8 bytes, 12 characters
        {"abc", "5maBmXyNKME="},
        {"abcd", "BRVinnKh0NHGo1RwpEKwjA=="},                 // 8 bytes of text need a whole block of padding
        {"Grüße 🪳", "kP0dUk8sNnjaEVT7J0/R8oCcvWaeMaFP"}, // a surrogate pair in UTF-16
    };
    for (const Case& c : cases) {
        _prefs.SetString("key", c.text);
        EXPECT_EQ(Stored("key"), c.base64) << c.text;
        // The default differs from every case, so a stored empty string must come back as empty
        // and not as missing.
        EXPECT_EQ(_prefs.GetString("key", "default"), c.text);
    }
    _prefs.SetInt("n", -42);
    EXPECT_EQ(Stored("n"), "vJWp3Gxcgnc=");
    _prefs.SetFloat("f", 12.5f);
    EXPECT_EQ(Stored("f"), "7o8W+pTy0/iivKcisufBkg==") << "the four characters 12.5";
    EXPECT_EQ(_prefs.GetFloat("f"), 12.5f);
    // Floats are kept with seven significant digits, so a value can come back slightly different
    // from the one saved.
    _prefs.SetFloat("f", 3.14159265f);
    EXPECT_EQ(Stored("f"), "CuxzDiYUZVLc4Jvcg756RlMW5i/6DsDE") << "rounded to 3.141593";
    EXPECT_EQ(_prefs.GetFloat("f"), 3.141593f);
    _prefs.SetFloat("f", 1e7f);
    EXPECT_EQ(Stored("f"), "8o5aqwrEOlaXzoTpbM5qKg==") << "1E+07";
}

TEST_F(PlayerPrefsSafeTest, CiphertextLengthFollowsTheBlockRule) {
    for (std::size_t n = 0; n <= 17; ++n) {
        _prefs.SetString("key", std::string(n, 'x'));
        // Padding adds 1 to 8 bytes, so a text that fills its blocks still gains one. Three
        // characters are 6 bytes and give 8; four are 8 bytes and give 16, which base64 turns into
        // 4 * ((16 + 2) / 3) = 24 characters.
        std::size_t bytes = 8 * (2 * n / 8 + 1);
        EXPECT_EQ(Stored("key").size(), 4 * ((bytes + 2) / 3)) << n << " code units";
    }
}

TEST_F(PlayerPrefsSafeTest, UndecodableEntriesGiveTheDefault) {
    EXPECT_EQ(_prefs.GetInt("Progress", 0), 0);
    _prefs.SetInt("Progress", 5);
    EXPECT_EQ(_prefs.GetInt("Progress", 0), 5);

    const std::string key = _prefs.StoredKey("Progress");
    // The entries fail at different stages: base64, block size, padding and finally number
    // parsing.
    const char* broken[] = {
        "not base64 at all!",
        "",
        "AAAA",         // 3 bytes: not whole blocks
        "BRVinnKh0NE=", // the first block of "abcd": its padding byte is 0
        "5maBmXyNKME=", // decrypts fine, to "abc": not a number
    };
    for (const char* text : broken) {
        _store.SetString(key, text);
        // HasKey asks only whether an entry exists, so it stays true for one that cannot be
        // decoded.
        EXPECT_TRUE(_prefs.HasKey("Progress"));
        EXPECT_EQ(_prefs.GetInt("Progress", 9), 9) << text;
        // Only the last entry is sound as text; there it is the conversion to a number that fails.
        EXPECT_EQ(_prefs.TryGetString("Progress").has_value(), std::string(text) == "5maBmXyNKME=") << text;
    }
    // A raw integer is not taken as a value even though it sits under the right key: the default 9
    // is returned, not 5.
    _store.SetInt(key, 5); // an entry of another type under the hashed key
    EXPECT_EQ(_prefs.GetInt("Progress", 9), 9);
    EXPECT_EQ(_prefs.GetString("Progress", "d"), "d");
}

TEST_F(PlayerPrefsSafeTest, DeleteKeyRemovesOneEntryAndDeleteAllEverything) {
    // Written straight to the store, without hashing, to show below that DeleteAll clears entries
    // the wrapper did not write as well.
    _store.SetInt("MusicEnabled", 1);
    _prefs.SetInt("Progress", 3);
    _prefs.SetInt("Ads", 1);
    _prefs.DeleteKey("Progress");
    EXPECT_FALSE(_prefs.HasKey("Progress"));
    EXPECT_TRUE(_prefs.HasKey("Ads"));
    _prefs.DeleteAll();
    EXPECT_TRUE(_store.Keys().empty());
}

// Plain notation covers 0.0001 up to seven digits before the point; outside that the exponent form
// is used, with a sign and at least two digits. 12345678 is rounded to 1.234568E+07.
TEST(PlayerPrefsSafeText, FloatTexts) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {12.5f, "12.5"},         {0.0f, "0"},
        {-0.5f, "-0.5"},         {100.0f, "100"},
        {0.0001f, "0.0001"},     {0.00001f, "1E-05"},
        {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
        {1e7f, "1E+07"},         {1.5e-10f, "1.5E-10"},
        {3.4e38f, "3.4E+38"},    {0.1f, "0.1"},
        {39.9f, "39.9"},         {3.14159265f, "3.141593"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerPrefsSafe::FloatText(c.value), c.text);
        auto back = PlayerPrefsSafe::ParseFloat(c.text);
        ASSERT_TRUE(back) << c.text;
        // Compares texts rather than floats, since rounding to seven digits may already have
        // changed the number, as with 3.14159265.
        EXPECT_EQ(PlayerPrefsSafe::FloatText(*back), c.text) << "a text reads back as the value it shows";
    }
    // NaN is unequal to itself, so it needs its own check.
    EXPECT_TRUE(std::isnan(*PlayerPrefsSafe::ParseFloat(PlayerPrefsSafe::FloatText(std::nanf("")))));
}

TEST(PlayerPrefsSafeText, ParsingAcceptsSpaceAndASignOnly) {
    EXPECT_EQ(PlayerPrefsSafe::ParseInt(" 42\n"), 42);
    EXPECT_EQ(PlayerPrefsSafe::ParseInt("+7"), 7);
    EXPECT_EQ(PlayerPrefsSafe::ParseInt("-2147483648"), -2147483647 - 1);
    // 2147483648 is one above the largest int and must be refused, not wrapped.
    for (const char* bad : {"", " ", "2147483648", "+-1", "--1", "1e3", "0x10", "1 2", "4.0"})
        EXPECT_FALSE(PlayerPrefsSafe::ParseInt(bad)) << bad;

    EXPECT_EQ(PlayerPrefsSafe::ParseFloat(" -1.5E+03 "), -1500.0f);
    EXPECT_EQ(PlayerPrefsSafe::ParseFloat("+2"), 2.0f);
    EXPECT_EQ(PlayerPrefsSafe::ParseFloat(".5"), 0.5f);
    // 1e39 is beyond the range of a float and must be refused instead of becoming infinity. The
    // comma shows that the decimal separator is a point.
    for (const char* bad : {"", "1,5", "abc", "0x1p3", "1e39", "+-1", "1.5f"})
        EXPECT_FALSE(PlayerPrefsSafe::ParseFloat(bad)) << bad;
}

// The shipped values are part of every player's saved progress. If this fails,
// content/settings.json changed them and existing progress can no longer be read.
TEST(PlayerPrefsSafeSettings, ShippedSecretsAreThoseOfTheSavedFormat) {
    Engine::MemoryPreferences store;
    PlayerPrefsSafe prefs(store, "00112233445566778899aabbccddeeff", PlayerPrefsSafeSecrets::FromSettings());
    EXPECT_EQ(prefs.StoredKey("Progress"), "a791248e1df7c303b73ba97f70af4bc3");
    prefs.SetInt("Progress", 5);
    EXPECT_EQ(store.GetString(prefs.StoredKey("Progress")), "6AM2Wddf2oA=");
}

TEST(PlayerPrefsSafeSettings, BadSecretsNameTheSettingButNotTheValue) {
    ScratchDir dir;
    // In turn: a letter among the digits, seven bytes where eight are needed, hex digits that are
    // not hex, and a setting left out.
    struct Case {
        const char* json;
        const char* setting;
    } cases[] = {
        {R"({"version":1,"save":{"SecretKey":"1234567x","RgbKey":"0102030405060708","RgbIv":"0807060504030201"}})",
         "save.SecretKey"},
        {R"({"version":1,"save":{"SecretKey":"12345678","RgbKey":"01020304050607","RgbIv":"0807060504030201"}})",
         "save.RgbKey"},
        {R"({"version":1,"save":{"SecretKey":"12345678","RgbKey":"0102030405060708","RgbIv":"08070605040302zz"}})",
         "save.RgbIv"},
        {R"({"version":1,"save":{"SecretKey":"12345678","RgbKey":"0102030405060708"}})", "save.RgbIv"},
    };
    for (const Case& c : cases) {
        ScratchDir::Write(dir / "settings.json", c.json);
        // Stands outside the try block: the file itself has to load, and the error must come only
        // when the secrets are read.
        Engine::Settings::LoadFrom(dir / "settings.json");
        try {
            PlayerPrefsSafeSecrets::FromSettings();
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const Engine::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.setting), std::string::npos) << what;
            for (const char* secret : {"1234567x", "01020304050607", "08070605040302zz"})
                EXPECT_EQ(what.find(secret), std::string::npos) << what;
        }
    }
    // The loaded settings are shared by the whole process. Without this, later tests would read
    // the last broken set.
    Engine::Settings::Reset();
}

} // namespace
