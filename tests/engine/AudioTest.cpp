/*
 * Checks sound clips, the sources that play them and the device they play on. Tone and Wav build
 * the test clips in memory, so their lengths and sample counts are known, and the last test uses
 * the shipped clips. The source tests share a fixture that opens a device, puts one source in a
 * scene and takes both down in the reverse order. Sounds run in real time while a test waits, so
 * clip lengths and delays are chosen to fit each other. The audio folder, the driver hint and the
 * log's quietness are shared by the whole process, so a test that changes one sets it again before
 * it ends.
 */
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

#include "ScratchDir.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>

using namespace Engine;

namespace {

// Gives a mono 440 Hz sine of the asked length. The sample count is cut to a whole number: 0.15 s
// at 22050 Hz is 3307.5, so 3307 samples. The peak of 8000 stays well inside 16 bits.
std::shared_ptr<const AudioClip> Tone(float seconds, const char* name = "tone", int rate = 22050) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
    return AudioClip::FromSamples(name, std::move(samples), rate);
}

// Writes a 16-bit PCM WAV file byte by byte: a 44-byte header, then the samples. The RIFF size is
// 36 + data because it leaves out its own first 8 bytes. One frame holds a sample for each
// channel, so 300 stereo frames make 1200 bytes of data.
std::vector<std::uint8_t> Wav(int rate, int channels, std::uint32_t frames) {
    std::vector<std::uint8_t> b;
    // Low byte first, as WAV needs whatever the byte order of the machine running the test.
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    std::uint32_t data = frames * 2 * static_cast<std::uint32_t>(channels);
    tag("RIFF"), put(36 + data, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(channels, 2);
    put(rate, 4), put(rate * 2 * channels, 4), put(2 * channels, 2), put(16, 2), tag("data"), put(data, 4);
    // 64536 is -1000 in 16 bits, so the samples swing between -1000 and 1000 and a swapped or
    // shifted byte would show.
    for (std::uint32_t i = 0; i < data / 2; ++i)
        put(i % 2 ? 1000 : 64536, 2);
    return b;
}

// Tries the condition about every 5 ms and returns as soon as it holds. The last try after the
// deadline catches a condition that came true during the final delay. A condition that returns
// false throughout turns this into a timed loop, which the looping tests use to run updates for a
// fixed time.
bool PollUntil(const std::function<bool()>& condition, double seconds = 3) {
    for (Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000); SDL_GetTicks64() < end;
         SDL_Delay(5))
        if (condition())
            return true;
    return condition();
}

} // namespace

TEST(AudioClip, LengthComesFromFramesAndRate) {
    // Length is frames / rate, whatever the channel count: 11025 stereo frames at 44100 Hz last
    // 0.25 s, not 0.5 s. The last case is the shortest clip there can be, a single frame.
    struct Case {
        int rate, channels;
        std::uint32_t frames;
        float length;
    } cases[] = {{22050, 1, 22050, 1.0f}, {44100, 2, 11025, 0.25f}, {8000, 1, 1, 1.0f / 8000}};
    for (const auto& c : cases) {
        auto clip = AudioClip::FromWav(Wav(c.rate, c.channels, c.frames), "case");
        EXPECT_NEAR(clip->Length(), c.length, 1e-6) << c.rate << " Hz, " << c.channels << " channels";
        EXPECT_EQ(clip->SampleFrames(), c.frames);
        EXPECT_EQ(clip->Channels(), c.channels);
    }
    EXPECT_NEAR(Tone(0.5f)->Length(), 0.5f, 1e-4);
}

TEST(AudioClip, BadBytesAndBadNamesAreContentErrorsNamingThem) {
    std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'};
    auto truncated = Wav(22050, 1, 100);
    // 30 bytes end in the middle of the format fields, before any data chunk, so the header alone
    // is already incomplete.
    truncated.resize(30);
    for (const auto& bytes : {std::vector<std::uint8_t>{}, text, truncated}) {
        try {
            AudioClip::FromWav(bytes, "clips/broken.wav");
            ADD_FAILURE() << "accepted " << bytes.size() << " bad bytes";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("clips/broken.wav"), std::string::npos) << e.what();
        }
    }
    // Names that climb out of the folder, an absolute path and an empty name must fail in the same
    // way as a name that has no file.
    for (const char* name : {"../secret", "/etc/passwd", "a/../../b", "", "no_such_clip"})
        EXPECT_THROW(AudioClip::Load(name), ContentError) << name;
    // No samples at all is a mistake of the calling code rather than of a content file, hence the
    // different exception type.
    EXPECT_THROW(AudioClip::FromSamples("x", {}, 22050), std::invalid_argument);
}

TEST(AudioClip, LoadFindsTheFolderAndSharesOneClipPerName) {
    ScratchDir dir;
    {
        // The inner block closes the stream, so the bytes are on disk before Load reads them.
        auto bytes = Wav(22050, 1, 2205);
        std::ofstream(dir.Path() / "click.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    auto previous = AudioClip::AudioDir();
    AudioClip::SetAudioDir(dir.Path());
    auto a = AudioClip::Load("click");
    // Compares the pointers, not the sound: the second Load must hand back the same clip object.
    EXPECT_EQ(AudioClip::Load("click"), a);
    EXPECT_EQ(a->Name(), "click");
    EXPECT_NEAR(a->Length(), 0.1f, 1e-6);
    // The name may also be given with its extension.
    EXPECT_NE(AudioClip::Load("click.wav"), nullptr);
    AudioClip::SetAudioDir(previous);
}

// Clips are read from their files by the WAV reader itself: what it gives must be what the
// same bytes give from memory, and a bad file (empty, not WAV, cut short, a FIFO or a
// folder under the name) an error naming it, without waiting on a FIFO for a writer.
TEST(AudioClip, AFileIsReadLikeItsBytesAndABadOneIsNamed) {
    ScratchDir dir;
    auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir.Path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const auto good = Wav(44100, 2, 300);
    auto cut = good;
    cut.resize(30);
    write("good.wav", good);
    write("empty.wav", {});
    write("text.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
    write("cut.wav", cut);
    // A plain open of a FIFO for reading waits until someone opens it for writing, and nobody does
    // here, so a reader that did so would hang the test.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "folder.wav");
    auto previous = AudioClip::AudioDir();
    AudioClip::SetAudioDir(dir.Path());

    auto loaded = AudioClip::Load("good");
    auto direct = AudioClip::FromWav(good, "good");
    EXPECT_EQ(loaded->SampleFrames(), 300u);
    EXPECT_EQ(loaded->Channels(), 2);
    // The form of std::equal with four iterators also compares the lengths, so a clip cut short
    // fails too.
    EXPECT_TRUE(
        std::equal(loaded->Pcm().begin(), loaded->Pcm().end(), direct->Pcm().begin(), direct->Pcm().end()));
    // No file was written for "missing". Each error must hold the full path with .wav added, not
    // just the name that was asked for.
    for (const char* name : {"empty", "text", "cut", "pipe", "folder", "missing"}) {
        std::string file = (dir.Path() / (std::string(name) + ".wav")).string();
        try {
            AudioClip::Load(name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    AudioClip::SetAudioDir(previous);
}

// Gives each test an open device and one source on an object in a scene. The device sits in an
// optional so that TearDown can close it at a chosen moment, before the fixture's own members are
// destroyed.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        device.emplace();
        ASSERT_TRUE(device->Opened()) << "the dummy sound driver should open";
        source = &scene.CreateGameObject("speaker").AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The source has to go while the device is still open. The scene is a member and outlives
        // TearDown, so without this line the source would be destroyed only after the device had
        // closed.
        scene.DestroyImmediate(source->gameObject());
        device.reset();
        Log::SetQuiet(false);
    }
    std::optional<AudioDevice> device;
    Scene scene{"Audio"};
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysUntilTheClipEndsAndReportsItsTime) {
    source->SetClip(Tone(0.15f));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->Time(), 0.1f);
    EXPECT_TRUE(PollUntil([&] { return !source->IsPlaying(); })) << "a 0.15 s clip should end";
    // After the end and an Update, the time must read 0 rather than stay at the clip's 0.15 s.
    source->Update();
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_FALSE(source->IsPaused());
}

TEST_F(AudioSourceTest, OneShotPlaysBesideTheMainSoundWithoutCuttingIt) {
    source->SetClip(Tone(2));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Tone(2, "lever"));
    EXPECT_TRUE(source->IsPlaying());
    // Asks SDL_mixer itself: -1 counts the playing channels over the whole mixer. The main sound
    // loops and the one-shots last 2 s, so none ends by itself during the test. The count goes 2,
    // 3, still 3 when the main sound restarts, 2 after Stop ends only the main sound, and 0 once
    // the object is inactive.
    EXPECT_EQ(Mix_Playing(-1), 2);
    source->PlayOneShot(Tone(2, "lever"));
    EXPECT_EQ(Mix_Playing(-1), 3) << "one-shots overlap too";
    source->Play(); // restarting the main sound leaves the one-shots alone
    EXPECT_EQ(Mix_Playing(-1), 3);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 2);
    source->gameObject().SetActive(false);
    EXPECT_EQ(Mix_Playing(-1), 0) << "deactivating the object silences it";
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndResumeContinues) {
    source->SetClip(Tone(2));
    source->Play();
    SDL_Delay(40);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    float at = source->Time();
    // Leaves 10 ms of slack below the 40 ms delay.
    EXPECT_GE(at, 0.03f);
    // The pause is longer than the 0.1 s allowed further down, so a clock that went on counting
    // would be at least 0.12 s ahead after Resume and fail there.
    SDL_Delay(120);
    EXPECT_EQ(source->Time(), at) << "time stands still while paused";
    source->Resume();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GE(source->Time(), at);
    EXPECT_LT(source->Time(), at + 0.1f) << "not counting the pause";

    source->Stop();
    source->Resume();
    EXPECT_FALSE(source->IsPlaying()) << "resume does not start a stopped sound";
    // Pausing a stopped sound must not mark it as paused, or a later Resume would have something
    // to continue.
    source->Pause();
    EXPECT_FALSE(source->IsPaused());
}

TEST_F(AudioSourceTest, LoopingSetRightAfterPlayKeepsTheSoundGoing) {
    source->SetClip(Tone(0.08f));
    source->Play();
    source->SetLoop(true);
    // 300 ms is more than three passes of the 0.08 s clip, so it can still be playing only if the
    // loop took hold.
    SDL_Delay(300);
    EXPECT_TRUE(source->IsPlaying()) << "looping asked for in the frame it started";
    source->SetLoop(false);
    EXPECT_TRUE(PollUntil([&] { return !source->IsPlaying(); })) << "the last pass plays out";

    source->SetClip(Tone(0.15f, "later"));
    source->Play();
    // 80 ms is past the middle of the 0.15 s clip. The 0.4 s of updates that follow run well
    // beyond its end, so the sound must have been started again to be heard at the close.
    SDL_Delay(80);
    source->SetLoop(true); // too late to restart unheard: it loops from its next end
    PollUntil(
        [&] {
            source->Update();
            return false;
        },
        0.4);
    EXPECT_TRUE(source->IsPlaying()) << "Update restarted it at its end";
}

// The same late loop as in the test before, but driven by whole scene frames instead of direct
// calls to Update. The five idle frames give the scene time to stop visiting the source; Play must
// bring it back into the pass, or nothing would restart the clip at its end.
TEST_F(AudioSourceTest, AStoppedSourceLeftAloneForFramesIsWatchedAgainOnceItPlaysOn) {
    auto frame = [&] {
        scene.StartPending();
        scene.Update();
        scene.EndFrame();
    };
    source->SetClip(Tone(0.15f));
    for (int i = 0; i < 5; ++i)
        frame(); // stopped: the scene's pass leaves it alone
    source->Play();
    SDL_Delay(80);
    source->SetLoop(true); // too late to restart unheard: the scene's pass must restart it
    PollUntil(
        [&] {
            frame();
            return false;
        },
        0.4);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSoundAndVolumeIsClamped) {
    // Kept in a variable so that the very same clip can be set twice; another call to Tone would
    // make a new one.
    auto clip = Tone(2);
    source->SetClip(clip);
    source->Play();
    source->SetClip(clip);
    EXPECT_TRUE(source->IsPlaying()) << "the same clip again changes nothing";
    source->SetClip(Tone(2, "other"));
    EXPECT_FALSE(source->IsPlaying());
    // NaN needs an answer of its own, here 0, since std::clamp would hand it back unchanged.
    for (auto [in, out] : {std::pair{1.5f, 1.0f}, {-2.0f, 0.0f}, {0.3f, 0.3f}, {NAN, 0.0f}}) {
        source->SetVolume(in);
        EXPECT_EQ(source->Volume(), out) << in;
    }
}

TEST(AudioDevice, WithoutASoundDeviceSourcesKeepTimeSilentlyAndTheLogSaysSoOnce) {
    Log::Capture capture;
    Log::SetQuiet(true);
    // The override priority also beats a driver chosen through the environment, so opening is sure
    // to fail.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    {
        AudioDevice first;
        EXPECT_FALSE(first.Opened());
        EXPECT_FALSE(AudioDevice::IsOpen());
    }
    // A second failure adds no second warning. This device stays in scope, unopened, while the
    // source below plays.
    AudioDevice second;
    // Must come after both devices are built, or the second would open. Tests that run later need
    // this driver back.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "No sound device"), 1);

    Scene scene("Silent");
    auto& source = scene.CreateGameObject("speaker").AddComponent<AudioSource>();
    source.SetClip(Tone(0.1f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(PollUntil([&] { return !source.IsPlaying(); }));
    source.SetLoop(true);
    source.Play();
    // 150 ms into a looping 0.1 s clip the time should be near 0.05 s; a clock that did not wrap
    // would read at least 0.15 s.
    SDL_Delay(150);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(source.Time(), 0.1f) << "a looping clip's time wraps";
    Log::SetQuiet(false);
}

TEST(AudioDevice, OnlyOneMayBeOpen) {
    AudioDevice device;
    ASSERT_TRUE(device.Opened());
    // The first device is still alive here, so building another is an error of the calling code
    // and throws instead of logging.
    EXPECT_THROW(AudioDevice{}, std::logic_error);
}

TEST_F(AudioSourceTest, ContentSetsUpSourcesWithTheShippedLevelClips) {
    for (const char* clip :
         {"saw_loop", "oven_on", "oven_off", "oven_loop", "platform_start", "platform_move", "platform_stop",
          "lever_on", "lever_off", "crawl_loop", "knife_throw"}) {
        auto prefab = Prefab::Parse(std::string(R"({"version": 1, "root": {"name": "Thing", "components": [
            {"type": "AudioSource", "clip": ")") +
                                        clip + R"(", "loop": true, "playOnAwake": true, "volume": 0.4}]}})",
                                    "thing.json");
        // Without the hold, the source could wake before its clip and playOnAwake were set, and
        // would then start nothing.
        scene.HoldAwake(); // as scene loading does: fields first, then wake-ups
        auto& go = prefab->Instantiate(scene);
        scene.ReleaseAwake();
        auto* s = go.GetComponent<AudioSource>();
        ASSERT_NE(s->Clip(), nullptr) << clip;
        EXPECT_EQ(s->Clip()->Name(), clip);
        EXPECT_TRUE(s->IsPlaying()) << clip << " plays on awake";
        EXPECT_TRUE(s->Loop());
        EXPECT_FLOAT_EQ(s->Volume(), 0.4f);
        // The clip loops, so it is removed here to keep the sounds from piling up from one round
        // to the next.
        scene.DestroyImmediate(go);
    }
    // A bad clip name does not throw out of Instantiate; it is reported in the log, which the
    // capture reads.
    Log::Capture capture;
    Prefab::Parse(
        R"({"version": 1, "root": {"name": "Bad", "components": [{"type": "AudioSource", "clip": "../x"}]}})",
        "bad.json")
        ->Instantiate(scene);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad.json")) << "the file, object and field are named";
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "clip"));
}
