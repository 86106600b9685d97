/*
 * Rasterises small SVG pictures and checks the result pixel by pixel, from raw markup through to
 * cached textures and sprites. Most tests build their markup with Svg, turn it into a texture
 * directly or through a TextureCache on a scratch folder, and read colours back with PixelAt.
 * Faulty input has to surface as a ContentError. The later tests compare two routes to the same
 * picture, moved against upright and preloaded against loaded, so they need no stored reference
 * images.
 */
#include "engine/JsonFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include "ScratchDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace Engine;

namespace {

// The pitch is in bytes, so dividing by 4 gives the row length in 32-bit pixels, padding included.
// This holds only for a four-byte format, and x and y are not checked, so callers must stay inside
// the texture.
SDL_Color PixelAt(const Texture& t, int x, int y) {
    SDL_Surface* s = t.Surface();
    Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The size text is pasted in as raw attributes, so a case can give width and height, a viewBox
// alone, or both.
std::string Svg(const std::string& size, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' " + size + ">" + body + "</svg>";
}

} // namespace

TEST(RenderTexture, RasterisesAtTheSvgSizeTimesScale) {
    struct Case {
        const char* name;
        std::string size;
        float scale;
        int width, height;
    } cases[] = {
        {"width and height", "width='20' height='10'", 1, 20, 10},
        {"scaled", "width='20' height='10'", 2.5f, 50, 25},
        {"viewBox only", "viewBox='0 0 30 12'", 1, 30, 12},
        {"width with units", "width='8px' height='4px' viewBox='0 0 80 40'", 1, 8, 4},
    };
    for (const auto& c : cases) {
        // The rectangle is sized in percent, so the same body fits every case. In the scaled case
        // 20 by 10 times 2.5 gives 50 by 25; in the last case the width and height of 8 by 4 win
        // over the 80 by 40 viewBox.
        auto t = Texture::FromSvgText(Svg(c.size, "<rect width='100%' height='100%' fill='red'/>"), c.name,
                                      c.scale);
        EXPECT_EQ(t->Width(), c.width) << c.name;
        EXPECT_EQ(t->Height(), c.height) << c.name;
    }
}

// cairo draws premultiplied colour; sprites blend straight alpha, so a half-transparent
// orange must come out as orange with alpha 128, not as a darker brown.
TEST(RenderTexture, PixelsHaveStraightAlpha) {
    auto t = Texture::FromSvgText(Svg("width='4' height='4'",
                                      "<rect width='4' height='2' fill='#ff8040' fill-opacity='0.5'/>"
                                      "<rect y='2' width='4' height='2' fill='#20c0ff'/>"),
                                  "test");
    SDL_Color half = PixelAt(*t, 1, 0);
    // Half of 255 is 127.5, so alpha may round to 127 or 128. Getting straight colour back means
    // dividing by that rounded alpha: green 128 is stored as about 64, and 64 * 255 / 128 is
    // 127.5, hence the wider tolerance of 2 on the colours.
    EXPECT_NEAR(half.a, 128, 1);
    EXPECT_NEAR(half.r, 255, 2);
    EXPECT_NEAR(half.g, 128, 2);
    EXPECT_NEAR(half.b, 64, 2);
    // Row 3 lies in the lower, opaque rectangle, where premultiplying changes nothing, so the
    // values must match exactly.
    SDL_Color opaque = PixelAt(*t, 1, 3);
    EXPECT_EQ(opaque.a, 255);
    EXPECT_EQ(opaque.r, 0x20);
    EXPECT_EQ(opaque.b, 0xff);
}

// Each text has to be refused with a ContentError whose message holds both the name passed in and
// the reason. An exception of another type is not caught here and fails the test by itself.
TEST(RenderTexture, BadArtFailsWithTheFileNamed) {
    struct Case {
        const char* name;
        std::string text;
        float scale;
        const char* says;
    } cases[] = {
        {"not svg", "hello", 1, "not a valid SVG"},
        {"no size", "<svg xmlns='http://www.w3.org/2000/svg'/>", 1, "no size"},
        {"huge", Svg("width='100000' height='10'", ""), 1, "more than"},
        {"zero scale", Svg("width='10' height='10'", ""), 0, "scale"},
    };
    for (const auto& c : cases) {
        try {
            Texture::FromSvgText(c.text, std::string("art/") + c.name + ".svg", c.scale);
            // Without this line a text that was wrongly accepted would pass unnoticed, since the
            // other checks sit in the catch block.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(std::string("art/") + c.name + ".svg"), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(RenderTexture, CacheRasterisesOnceAndStaysInsideTheArtFolder) {
    ScratchDir dir;
    { std::ofstream(dir.Path() / "box.svg") << Svg("width='6' height='3'", "<rect width='6' height='3'/>"); }
    // The stream above is a temporary that closes at the end of its statement, so the file is
    // complete before the cache reads it.
    TextureCache cache(dir.Path());
    auto a = cache.Load("box.svg");
    EXPECT_EQ(cache.Load("box.svg"), a) << "second load is the cached texture";
    EXPECT_NE(cache.Load("box.svg", 2), a) << "another raster scale is another texture";
    // One file at raster scales 1 and 2 makes two entries; the repeated load added none.
    EXPECT_EQ(cache.Size(), 2u);

    // A file that is not there, a path climbing out of the folder, an absolute path and an empty
    // name must all be refused.
    for (const char* bad : {"missing.svg", "../box.svg", "/etc/hostname", ""}) {
        EXPECT_THROW(cache.Load(bad), ContentError) << bad;
    }

    // The picture is 6 by 3 pixels at 3 pixels to a unit, so the sprite measures 2 by 1. The same
    // art at raster scale 2 is 12 pixels wide and must still measure 2.
    Sprite sprite(a, {0.5f, 0}, 3);
    EXPECT_FLOAT_EQ(sprite.Size().x, 2);
    EXPECT_FLOAT_EQ(sprite.Size().y, 1);
    EXPECT_FLOAT_EQ(Sprite(cache.Load("box.svg", 2), {}, 3).Size().x, 2)
        << "raster scale keeps the world size";
    EXPECT_THROW(Sprite(a, {}, 0), std::invalid_argument);
    EXPECT_EQ(Sprite().Size(), Vector2{});
}

TEST(RenderTexture, MirroredAndTransposedRastersAreTheUprightOnesMoved) {
    // Four coloured quarters: every mirroring or turn moves each colour to another
    // corner. The SVG library refuses a mirrored target, so this once fell back to unsized art.
    auto t = Texture::FromSvgText(Svg("width='8' height='6'",
                                      "<rect width='4' height='3' fill='#ff0000'/>"
                                      "<rect x='4' width='4' height='3' fill='#00ff00'/>"
                                      "<rect y='3' width='4' height='3' fill='#0000ff'/>"
                                      "<rect x='4' y='3' width='4' height='3' fill='#ffffff'/>"),
                                  "quarters");
    const int w = 12, h = 9; // another size than the art's, as a sized raster is
    auto upright = t->RasteriseTo(w, h);
    struct Case {
        bool flipX, flipY, transpose;
    };
    // These are the seven combinations with at least one flag set; the eighth is the upright
    // raster itself.
    for (Case c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, false},
                   Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                   Case{true, true, true}}) {
        // A transposed raster lays the picture's rows down its columns: it is h wide.
        int rw = c.transpose ? h : w, rh = c.transpose ? w : h;
        auto moved = t->RasteriseTo(rw, rh, c.flipX, c.flipY, c.transpose);
        // The size has to be right before any pixel is read, because PixelAt does not check its
        // coordinates.
        ASSERT_EQ(moved->Width(), rw);
        ASSERT_EQ(moved->Height(), rh);
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x) {
                // Swaps the axes back first, then mirrors in the upright picture's own directions.
                // With transpose and flipX, pixel (2, 5) gives u = 5 and v = 2, and is compared
                // with upright pixel (12 - 1 - 5, 2) = (6, 2).
                int u = c.transpose ? y : x, v = c.transpose ? x : y;
                SDL_Color a = PixelAt(*moved, x, y);
                SDL_Color b = PixelAt(*upright, c.flipX ? w - 1 - u : u, c.flipY ? h - 1 - v : v);
                ASSERT_EQ(a.r, b.r) << x << "," << y << " case " << c.flipX << c.flipY << c.transpose;
                ASSERT_EQ(a.g, b.g) << x << "," << y;
                ASSERT_EQ(a.b, b.b) << x << "," << y;
                ASSERT_EQ(a.a, b.a) << x << "," << y;
            }
    }
}

// Art rasterised ahead on several threads is what Load then hands out, pixel for pixel;
// names Load refuses, and broken art, are left for Load to report as before.
TEST(RenderTexture, PreloadedArtIsWhatLoadWouldMake) {
    ScratchDir dir;
    std::vector<std::string> names;
    // Widths run from 10 to 21 and radii from 1 to 4, so mixed-up results would show. The colour
    // number runs from 100000 to 187109, which keeps it at the six digits a hex colour needs.
    for (int i = 0; i < 12; ++i) {
        std::string name = "art" + std::to_string(i) + ".svg";
        std::ofstream(dir.Path() / name) << Svg("width='" + std::to_string(10 + i) + "' height='7'",
                                                "<circle cx='5' cy='3' r='" + std::to_string(1 + i % 4) +
                                                    "' fill='#" + std::to_string(100000 + i * 7919) + "'/>");
        names.push_back(name);
    }
    { std::ofstream(dir.Path() / "broken.svg") << "<svg"; }
    std::vector<std::string> asked = names;
    for (const char* bad : {"missing.svg", "../art0.svg", "broken.svg", "art3.svg"}) // and one twice
        asked.push_back(bad);

    TextureCache preloaded(dir.Path());
    preloaded.Preload(asked, 4);
    // Sixteen names were asked for, but only the twelve good ones count: the three that fail leave
    // no entry, and the repeated one adds no second.
    EXPECT_EQ(preloaded.Size(), names.size());
    // A second cache on the same folder, with nothing preloaded, makes the reference textures.
    TextureCache plain(dir.Path());
    for (const std::string& name : names) {
        auto a = preloaded.Load(name), b = plain.Load(name);
        ASSERT_EQ(a->Width(), b->Width()) << name;
        ASSERT_EQ(a->Height(), b->Height()) << name;
        for (int y = 0; y < a->Height(); ++y)
            for (int x = 0; x < a->Width(); ++x) {
                SDL_Color p = PixelAt(*a, x, y), q = PixelAt(*b, x, y);
                ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a)
                    << name << " " << x << "," << y;
            }
    }
    EXPECT_EQ(preloaded.Size(), names.size()) << "the loads found the preloaded art";
    for (const char* bad : {"missing.svg", "../art0.svg", "broken.svg"})
        EXPECT_THROW(preloaded.Load(bad), ContentError) << bad;
}
