#include "engine/render/RasterCache.h"
#include "engine/render/Texture.h"

#include "ScratchDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Engine;

namespace {

const std::string Art =
    "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4'>"
    "<rect width='4' height='4' fill='red'/><rect x='4' width='4' height='4' fill='blue'/></svg>";

/// A cache folder of this test's own: tests run side by side in separate processes.
struct TempCache {
    ScratchDir scratch;
    std::filesystem::path dir = scratch.Path();
    TempCache() { RasterCache::SetDir(dir); }
    ~TempCache() { RasterCache::SetDir({}); }
    /// The one entry of `kind` (pixels, or a size alone).
    std::filesystem::path OnlyEntry(const char* kind = ".raster") const {
        std::filesystem::path found;
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == kind)
                found = e.path(), ++n;
        EXPECT_EQ(n, 1) << kind;
        return found;
    }
    bool Holds(const char* kind) const {
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == kind)
                return true;
        return false;
    }
};

/// The texture once its pixels have been wanted (drawn or read back, and stored).
std::shared_ptr<const Texture> Drawn(std::shared_ptr<const Texture> texture) {
    EXPECT_NE(texture->Surface(), nullptr);
    return texture;
}

bool SamePixels(const Texture& a, const Texture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(static_cast<const char*>(a.Surface()->pixels) + y * a.Surface()->pitch,
                        static_cast<const char*>(b.Surface()->pixels) + y * b.Surface()->pitch,
                        static_cast<std::size_t>(a.Width()) * 4) != 0)
            return false;
    return true;
}

} // namespace

TEST(RasterCache, ARasterIsStoredOnceAndReadBackAsItWasDrawn) {
    TempCache cache;
    auto drawn = Texture::FromSvgText(Art, "art.svg", 2);
    EXPECT_FALSE(cache.Holds(".raster")) << "pixels drawn only when wanted";
    Drawn(drawn);
    auto entry = cache.OnlyEntry();
    auto stamp = std::filesystem::last_write_time(entry);
    auto read = Texture::FromSvgText(Art, "art.svg", 2);
    EXPECT_TRUE(SamePixels(*drawn, *read));
    EXPECT_EQ(std::filesystem::last_write_time(entry), stamp) << "read back, not drawn and stored again";
    EXPECT_EQ(read->Width(), 16);

    // Another size or a mirrored raster is another entry, never the first one's pixels.
    auto mirrored = Texture::FromSvgText(Art, "art.svg", 2)->RasteriseTo(16, 8, true, false);
    Uint32 left = static_cast<const Uint32*>(mirrored->Surface()->pixels)[0];
    EXPECT_EQ(left & 0xffffffu, 0x0000ffu) << "blue on the left once mirrored";
}

TEST(RasterCache, ADamagedEntryIsIgnoredAndMadeAgain) {
    for (const char* damage : {"flip a byte", "cut short", "foreign"}) {
        TempCache cache;
        auto drawn = Drawn(Texture::FromSvgText(Art, "art.svg", 1));
        auto entry = cache.OnlyEntry();
        std::string bytes;
        {
            std::ifstream in(entry, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (std::string(damage) == "flip a byte")
            bytes[bytes.size() - 3] ^= 0x40;
        else if (std::string(damage) == "cut short")
            bytes.resize(bytes.size() - 5);
        else
            bytes = "not a raster at all";
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;

        auto again = Texture::FromSvgText(Art, "art.svg", 1);
        EXPECT_TRUE(SamePixels(*drawn, *again)) << damage;
        auto reread = Texture::FromSvgText(Art, "art.svg", 1);
        EXPECT_TRUE(SamePixels(*drawn, *reread)) << damage << ": the entry was rewritten whole";
        EXPECT_GT(std::filesystem::file_size(entry), 8u * 4 * 4) << damage;
    }
}

// Art found on disk is read when its pixels are first wanted: an entry lost or damaged
// in between must still give the pixels drawn, and be made again.
TEST(RasterCache, AnEntryLostBeforeItsPixelsAreReadIsDrawnAgain) {
    for (bool remove : {true, false}) {
        TempCache cache;
        auto drawn = Drawn(Texture::FromSvgText(Art, "art.svg", 2));
        auto waiting = Texture::FromSvgText(Art, "art.svg", 2);
        EXPECT_EQ(waiting->Width(), 16) << "the size is known before the pixels are read";
        auto entry = cache.OnlyEntry();
        if (remove)
            std::filesystem::remove(entry);
        else
            std::ofstream(entry, std::ios::binary | std::ios::in | std::ios::out).seekp(40) << "scribble";
        EXPECT_TRUE(SamePixels(*drawn, *waiting)) << (remove ? "removed" : "damaged");
        EXPECT_TRUE(SamePixels(*drawn, *Texture::FromSvgText(Art, "art.svg", 2)))
            << (remove ? "removed" : "damaged") << ": stored again";
        EXPECT_EQ(std::filesystem::file_size(cache.OnlyEntry()), std::filesystem::file_size(entry));
    }
}

// Art measured but never drawn (undrawn runs, backdrops drawn only at their screen size)
// leaves its size, so the next start learns it without parsing the art or loading the
// SVG library; a damaged or foreign size entry is ignored and measured afresh.
TEST(RasterCache, AMeasuredSizeIsKeptAndABadOneIgnored) {
    TempCache cache;
    EXPECT_EQ(Texture::FromSvgText(Art, "art.svg", 2)->Width(), 16);
    auto entry = cache.OnlyEntry(".size");
    EXPECT_FALSE(cache.Holds(".raster"));

    // What the entry says is what a start believes: proof that it is read, not re-measured.
    const auto key = RasterCache::KeyOf(Art, 2, 0, 0, false, false);
    RasterCache::StoreSize(key, 5, 3);
    auto told = Texture::FromSvgText(Art, "art.svg", 2);
    EXPECT_EQ(told->Width(), 5);
    EXPECT_EQ(told->Height(), 3);

    std::string good;
    {
        std::ifstream in(entry, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto other = RasterCache::KeyOf(Art, 3, 0, 0, false, false);
    for (const char* damage : {"flip a byte", "cut short", "foreign"}) {
        std::string bytes = good;
        if (std::string(damage) == "flip a byte")
            bytes[9] ^= 0x01; // the width
        else if (std::string(damage) == "cut short")
            bytes.resize(bytes.size() - 1);
        else {
            // A true entry of one key copied under another's name.
            Texture::FromSvgText(Art, "art.svg", 3);
            char name[40];
            std::snprintf(name, sizeof name, "%016llx.size", static_cast<unsigned long long>(other.hash));
            std::ifstream in(cache.dir / name, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
        auto measured = Texture::FromSvgText(Art, "art.svg", 2);
        EXPECT_EQ(measured->Width(), 16) << damage;
        EXPECT_EQ(measured->Height(), 8) << damage;
        EXPECT_TRUE(SamePixels(*measured, *Drawn(Texture::FromSvgText(Art, "art.svg", 2)))) << damage;
    }
}
