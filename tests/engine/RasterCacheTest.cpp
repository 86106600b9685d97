#include "engine/render/RasterCache.h"
#include "engine/render/Texture.h"

#include "ScratchDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
    std::filesystem::path OnlyEntry() const {
        std::filesystem::path found;
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            found = e.path(), ++n;
        EXPECT_EQ(n, 1);
        return found;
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
    EXPECT_TRUE(std::filesystem::is_empty(cache.dir)) << "pixels drawn only when wanted";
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
