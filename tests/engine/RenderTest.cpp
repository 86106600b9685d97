#include "AllocationCounter.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A 40x40 software canvas; with the default camera (size 2 below) one world unit is
// 10 pixels and world (0, 0) is the pixel centre (20, 20).
class Canvas {
public:
    Canvas(int w = 40, int h = 40) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        _device = SDL_CreateSoftwareRenderer(_surface);
        renderer = std::make_unique<Renderer>(_device);
    }
    ~Canvas() {
        renderer.reset();
        SDL_DestroyRenderer(_device);
        SDL_FreeSurface(_surface);
    }
    /// Colour at a pixel given bottom-left-origin, like screen space; as 0xRRGGBB.
    unsigned Rgb(int x, int y) const {
        SDL_RenderFlush(_device);
        Uint32 p =
            static_cast<const Uint32*>(_surface->pixels)[(_surface->h - 1 - y) * (_surface->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(p, _surface->format, &r, &g, &b, &a);
        return (unsigned(r) << 16) | (unsigned(g) << 8) | b;
    }
    /// Pixel at the centre of the world unit square whose lower-left corner is (wx, wy).
    unsigned AtWorld(float wx, float wy) const {
        return Rgb(static_cast<int>(20 + wx * 10 + 5), static_cast<int>(20 + wy * 10 + 5));
    }
    std::unique_ptr<Renderer> renderer;

private:
    SDL_Surface* _surface;
    SDL_Renderer* _device;
};

constexpr unsigned Red = 0xff0000, Green = 0x00ff00, Blue = 0x0000ff, Black = 0x000000, White = 0xffffff;

std::shared_ptr<const Texture> Solid(const char* fill) {
    return Texture::FromSvgText(std::string("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                            "<rect width='10' height='10' fill='") +
                                    fill + "'/></svg>",
                                fill);
}

// Left half red, right half blue: shows flips.
std::shared_ptr<const Texture> Halves() {
    return Texture::FromSvgText("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                                "<rect width='10' height='10' fill='red'/>"
                                "<rect x='10' width='10' height='10' fill='blue'/></svg>",
                                "halves");
}

Camera& AddCamera(Scene& scene, Color background = Color::Black(), float depth = 0) {
    auto& cam = scene.CreateGameObject("camera").AddComponent<Camera>();
    cam.SetOrthographicSize(2);
    cam.SetBackgroundColor(background);
    cam.SetDepth(depth);
    return cam;
}

// A sprite of 1x1 world units with its lower-left corner at `at`.
SpriteRenderer& AddSprite(Scene& scene, std::shared_ptr<const Texture> texture, Vector2 at, int order = 0,
                          int layer = 0) {
    auto& go = scene.CreateGameObject("sprite");
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.SetSprite(Sprite(std::move(texture), {0, 0}, 10));
    r.SetSortingOrder(order);
    return r;
}

} // namespace

TEST(Render, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    // At (0,0): higher sorting order wins though created first.
    AddSprite(scene, Solid("red"), {0, 0}, 1);
    AddSprite(scene, Solid("blue"), {0, 0}, 0);
    // At (1,0): same order, the later one is on top.
    AddSprite(scene, Solid("red"), {1, 0}, 0);
    AddSprite(scene, Solid("lime"), {1, 0}, 0);
    // At (-1,0): negative orders go under order 0.
    AddSprite(scene, Solid("blue"), {-1, 0}, 0);
    AddSprite(scene, Solid("red"), {-1, 0}, -3);
    canvas.renderer->Render({&scene});
    EXPECT_EQ(canvas.AtWorld(0, 0), Red);
    EXPECT_EQ(canvas.AtWorld(1, 0), Green);
    EXPECT_EQ(canvas.AtWorld(-1, 0), Blue);
    EXPECT_EQ(canvas.AtWorld(0, 1), Black) << "background where nothing is drawn";
}

// The game scene's layout: a gameplay camera and a UI camera over it, each seeing its
// own layers; the UI camera was created first but has the higher depth.
TEST(Render, CamerasDrawInDepthOrderAndOnlyTheirLayers) {
    Canvas canvas;
    Scene scene("Test");
    constexpr int UiLayer = 5;
    Camera& ui = AddCamera(scene, Color::FromRgba(0xffffffff), 1);
    ui.SetClearFlags(CameraClearFlags::Nothing);
    ui.SetCullingMask(1u << UiLayer);
    Camera& game = AddCamera(scene, Color::FromRgba(0x00ff00ff), 0);
    game.SetCullingMask(~(1u << UiLayer));
    game.transform().SetPosition({10, 0}); // the gameplay view scrolls; the UI stays

    AddSprite(scene, Solid("red"), {0, 0}, 0, UiLayer);
    AddSprite(scene, Solid("blue"), {10, 0}, 99, 0);
    AddSprite(scene, Solid("blue"), {0, 1}, 0, 0);       // not in the gameplay view, not on a UI layer
    AddSprite(scene, Solid("red"), {11, 0}, 0, UiLayer); // where only the gameplay camera looks
    canvas.renderer->Render({&scene});

    EXPECT_EQ(canvas.AtWorld(0, 0), Red) << "UI sprite over the gameplay picture despite a lower order";
    EXPECT_EQ(canvas.AtWorld(0, 1), Green) << "gameplay background shows where the UI draws nothing";
    EXPECT_EQ(canvas.AtWorld(1, 0), Green) << "the UI camera does not clear";
    EXPECT_EQ(canvas.renderer->LastFrame().cameras, 2);
    EXPECT_EQ(canvas.renderer->LastFrame().drawn, 2);

    ui.SetEnabled(false);
    canvas.renderer->Render({&scene});
    EXPECT_EQ(canvas.AtWorld(0, 0), Blue) << "a disabled camera draws nothing: the gameplay sprite shows";
}

TEST(Render, ColourTintsAndFadesAndFlipsMirrorAboutThePivot) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    auto& tinted = AddSprite(scene, Solid("white"), {-2, -2});
    tinted.SetColor({1, 0.5f, 0, 0.5f});
    auto& flipped = AddSprite(scene, Halves(), {0, 0});
    flipped.SetFlipX(true); // pivot at the lower-left: the picture now spans x -2..0
    auto& upside = AddSprite(scene, Halves(), {0, -1});
    upside.SetFlipY(true); // spans y -2..-1, colours stay left/right
    auto& facingLeft = AddSprite(scene, Halves(), {2, 1});
    facingLeft.gameObject().transform().SetLocalScale({-1, 1}); // how the hero turns round: x 0..2
    canvas.renderer->Render({&scene});

    unsigned faded = canvas.AtWorld(-2, -2);
    EXPECT_NEAR(static_cast<int>(faded >> 16), 128, 3) << std::hex << faded;
    EXPECT_NEAR(static_cast<int>((faded >> 8) & 0xff), 64, 3) << std::hex << faded;
    EXPECT_EQ(faded & 0xff, 0u);

    EXPECT_EQ(canvas.AtWorld(-2, 0), Blue);
    EXPECT_EQ(canvas.AtWorld(-1, 0), Red);
    EXPECT_EQ(canvas.AtWorld(0, 0), Black);
    EXPECT_EQ(canvas.AtWorld(0, -2), Red);
    EXPECT_EQ(canvas.AtWorld(1, -2), Blue);
    EXPECT_EQ(canvas.AtWorld(0, 1), Blue);
    EXPECT_EQ(canvas.AtWorld(1, 1), Red);
}

TEST(Render, TransformScaleRotationAndTilingShapeTheSprite) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    auto& parent = scene.CreateGameObject("parent");
    parent.transform().SetPosition({-2, -2});
    parent.transform().SetLocalScale({2, 1});
    auto& child = AddSprite(scene, Halves(), {0, 0});
    child.gameObject().transform().SetParent(&parent.transform(), false);
    // 2x1 picture scaled 2x in x: red over x -2..0, blue over 0..2 at y -2..-1.
    auto& turned = AddSprite(scene, Halves(), {0, 0});
    turned.gameObject().transform().SetLocalRotation(90); // red now over y 0..1, blue 1..2, x -1..0
    auto& tiled = AddSprite(scene, Halves(), {0.5f, 1});
    tiled.SetDrawMode(SpriteDrawMode::Tiled);
    tiled.SetTiledSize({1.25f, 1}); // a whole tile needs 2 units: red over x 0.5..1.5, blue to 1.75
    canvas.renderer->Render({&scene});

    EXPECT_EQ(canvas.AtWorld(-2, -2), Red);
    EXPECT_EQ(canvas.AtWorld(-1, -2), Red);
    EXPECT_EQ(canvas.AtWorld(0, -2), Blue);
    EXPECT_EQ(canvas.AtWorld(1, -2), Blue);
    EXPECT_EQ(canvas.AtWorld(-1, 0), Red);
    EXPECT_EQ(canvas.Rgb(29, 35), Red);
    EXPECT_EQ(canvas.Rgb(36, 35), Blue) << "the cut tile shows the start of the blue half";
    EXPECT_EQ(canvas.Rgb(39, 35), Black) << "and ends at x 1.75";
    EXPECT_EQ(canvas.AtWorld(1, 0), Black);
}

// A tiled row whose tiles snap to a pixel more or less than their raster (20.4 and 20.6
// pixels a tile): every tile still shows its red half then its blue half, edge to edge.
TEST(Render, TilesAPixelOffTheirRasterMeetWithoutGapsAndKeepTheirPicture) {
    for (float stretch : {1.02f, 1.03f}) {
        SCOPED_TRACE(stretch);
        Canvas canvas(100, 40); // world x -5..5, one unit 10 pixels
        Scene scene("Test");
        AddCamera(scene);
        auto& row = AddSprite(scene, Halves(), {-4, -2});
        row.SetDrawMode(SpriteDrawMode::Tiled);
        row.SetTiledSize({6, 1}); // three whole tiles of 2 units
        row.gameObject().transform().SetLocalScale({stretch, 1});
        canvas.renderer->Render({&scene});
        const int first = 10, last = static_cast<int>(std::lround(10 + 60 * stretch));
        int redRuns = 0;
        unsigned was = Black;
        for (int x = first; x < last; ++x) {
            const unsigned c = canvas.Rgb(x, 5);
            // (A raster of an odd width blends the column where red meets blue.)
            ASSERT_NE(c, Black) << "a gap at column " << x;
            if (c == Red && was != Red)
                ++redRuns;
            was = c;
        }
        EXPECT_EQ(redRuns, 3);
        EXPECT_EQ(canvas.Rgb(last, 5), Black) << "the row ends at its last tile's edge";
    }
}

TEST(Render, HiddenDisabledAndDestroyedRenderersAreNotDrawn) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    AddSprite(scene, Solid("red"), {-2, 0}).gameObject().SetActive(false);
    AddSprite(scene, Solid("red"), {-1, 0}).SetEnabled(false);
    auto& doomed = AddSprite(scene, Solid("red"), {0, 0});
    scene.Destroy(doomed.gameObject());
    AddSprite(scene, Solid("red"), {1, 0}).SetColor(Color::Clear());
    AddSprite(scene, nullptr, {1, 1}); // no sprite set
    canvas.renderer->Render({&scene});
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f})
        EXPECT_EQ(canvas.AtWorld(x, 0), Black) << x;
    scene.EndFrame();
}

TEST(Render, LinesDrawInWorldOrLocalSpaceAtTheirWidth) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    auto& arm = scene.CreateGameObject("arm").AddComponent<LineRenderer>();
    arm.SetPositions({{-2, 0.5f}, {0, 0.5f}, {0, -2}});
    arm.SetWidth(0.4f);
    arm.SetColor({0, 1, 0, 1});
    auto& local = scene.CreateGameObject("local");
    local.transform().SetPosition({1.5f, 0});
    auto& rope = local.AddComponent<LineRenderer>();
    rope.SetUseWorldSpace(false);
    rope.SetPositions({{0, -1}, {0, 1}});
    rope.SetWidth(0.2f);
    canvas.renderer->Render({&scene});

    EXPECT_EQ(canvas.Rgb(5, 25), Green) << "on the first segment";
    EXPECT_EQ(canvas.Rgb(5, 28), Black) << "above the 0.4-unit width";
    EXPECT_EQ(canvas.Rgb(20, 10), Green) << "on the second segment";
    EXPECT_EQ(canvas.Rgb(21, 25), Green) << "the bend is filled";
    EXPECT_EQ(canvas.Rgb(35, 25), White) << "local points follow the object";
    EXPECT_EQ(canvas.Rgb(35, 35), Black);
}

TEST(Render, OverlaysRunAfterCamerasInOrderAndTexturesAreReleased) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    auto& sprite = AddSprite(scene, Solid("red"), {0, 0});
    std::string order;
    int late = canvas.renderer->AddOverlay([&](SDL_Renderer*) { order += "b"; }, 5);
    canvas.renderer->AddOverlay([&](SDL_Renderer* r) {
        order += "a";
        SDL_SetRenderDrawColor(r, 0, 0, 255, 255);
        SDL_Rect px{20, 10, 10, 10}; // inside the sprite's square, in SDL's top-left space
        SDL_RenderFillRect(r, &px);
    });
    canvas.renderer->Render({&scene});
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(canvas.AtWorld(0, 0), Blue) << "the overlay drew over the sprite";
    EXPECT_EQ(canvas.renderer->DeviceTextureCount(), 1u);

    canvas.renderer->RemoveOverlay(late);
    sprite.SetSprite(Sprite());
    canvas.renderer->Render({&scene});
    EXPECT_EQ(order, "aba");
    EXPECT_EQ(canvas.renderer->DeviceTextureCount(), 0u) << "device copy dropped with the last sprite";
}

TEST(Render, WithoutCamerasTheFrameIsBlackAndNullDevicesAreRefused) {
    Canvas canvas;
    Scene scene("Test");
    AddSprite(scene, Solid("red"), {0, 0});
    canvas.renderer->Render({&scene});
    EXPECT_EQ(canvas.AtWorld(0, 0), Black);
    EXPECT_THROW(Renderer(nullptr), std::invalid_argument);
}

// Art is vector: a camera closer in gets it rasterised afresh at its density, so edges
// stay sharp instead of being stretched and blurred.
TEST(Render, ArtIsRasterisedAtTheCameraDensity) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene).SetOrthographicSize(1); // 20 px per unit: twice the art's density
    auto halves = Halves();
    AddSprite(scene, halves, {-1, -0.5f}); // 2x1 units: x 0..40 px, red then blue
    canvas.renderer->Render({&scene});
    EXPECT_EQ(canvas.Rgb(19, 20), Red);
    EXPECT_EQ(canvas.Rgb(20, 20), Blue) << "a hard edge, not a stretched blend";
    EXPECT_EQ(canvas.Rgb(0, 20), Red);
    EXPECT_EQ(canvas.Rgb(39, 20), Blue);
    int w = 0, h = 0;
    canvas.renderer->DeviceTexture(*halves, 2, w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(canvas.renderer->DeviceTextureCount(), 1u) << "the draw made that same 2x texture";
}

// A sprite magnified thousands of times is cut to its part on screen before the copy
// (the software renderer would otherwise scale it through a temporary of gigabytes);
// what shows is still the right part of the picture, flipped or not: here its left
// edge, in the middle of the view.
TEST(Render, HugelyMagnifiedSpritesShowTheirVisiblePart) {
    for (bool flip : {false, true}) {
        Canvas canvas;
        Scene scene("Test");
        AddCamera(scene);
        SpriteRenderer& s = AddSprite(scene, Halves(), {flip ? 10000.0f : 0.0f, -2500});
        s.transform().SetLocalScale({5000, 5000}); // 2x1 units: 100000 x 50000 pixels, a texel 5000
        s.SetFlipX(flip);
        canvas.renderer->Render({&scene});
        EXPECT_EQ(canvas.AtWorld(-1, 0), Black) << "flip " << flip;
        EXPECT_EQ(canvas.AtWorld(0.5f, 0), flip ? Blue : Red) << "flip " << flip;
    }
}

// Half and quarter turns, with a flip or past a whole turn, are copied from a turned or
// mirrored raster rather than drawn as triangles: each half of the picture must still
// land where the turn puts it (RenderQuarterTurnTest has the plain quarter turns).
TEST(Render, QuarterTurnsAndFlipsPutEachPartOfThePictureInItsPlace) {
    struct Case {
        float degrees;
        bool flipX;
        Vector2 red, blue; // lower-left corners of the unit squares each half covers
    };
    for (Case c : {Case{180, false, {-1, -1}, {-2, -1}}, Case{90, true, {-1, -1}, {-1, -2}},
                   Case{450, false, {-1, 0}, {-1, 1}}, Case{-270, true, {-1, -1}, {-1, -2}}}) {
        Canvas canvas;
        Scene scene("Test");
        AddCamera(scene);
        auto& turned = AddSprite(scene, Halves(), {0, 0});
        turned.gameObject().transform().SetLocalRotation(c.degrees);
        turned.SetFlipX(c.flipX);
        canvas.renderer->Render({&scene});
        EXPECT_EQ(canvas.AtWorld(c.red.x, c.red.y), Red) << c.degrees << " flip " << c.flipX;
        EXPECT_EQ(canvas.AtWorld(c.blue.x, c.blue.y), Blue) << c.degrees << " flip " << c.flipX;
    }
}

// Opaque parts of a raster are copied without blending: the picture must come out
// exactly as a blended copy, whatever lies beneath, and a tint still blends it all.
TEST(Render, OpaqueCoresCopyUnblendedToTheSamePixels) {
    // A gradient, opaque but for a translucent 3-pixel border and one pixel inside.
    const int w = 64, h = 40;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto pixel = [&](int x, int y) -> Uint32& {
        return static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            pixel(x, y) =
                (border ? 0x40000000u : 0xff000000u) | static_cast<Uint32>(x * 4 << 16 | y * 6 << 8 | 0x30);
        }
    pixel(40, 20) = 0x80ff0000u;

    SDL_Rect core = Renderer::OpaqueCore(*picture);
    ASSERT_GT(core.w * core.h, (w - 6) * (h - 6) / 2) << "most of the opaque inside";
    for (int y = core.y; y < core.y + core.h; ++y)
        for (int x = core.x; x < core.x + core.w; ++x)
            ASSERT_EQ(pixel(x, y) >> 24, 0xffu) << x << "," << y << " is not opaque";

    auto draw = [&](SDL_Color tint, bool split) {
        SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 80, 60, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* device = SDL_CreateSoftwareRenderer(screen);
        auto* out = static_cast<Uint32*>(screen->pixels);
        for (int y = 0; y < 60; ++y) // a checked background under the copy
            for (int x = 0; x < 80; ++x)
                out[y * screen->pitch / 4 + x] = (x / 4 + y / 3) % 2 ? 0xff2040a0u : 0xffe0c010u;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(device, picture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_Rect src{5, 2, 50, 36}, dst{17, 11, 50, 36};
        if (split) {
            OpaquePart part = Renderer::MakeOpaquePart(device, *picture);
            EXPECT_TRUE(part.texture && SDL_RectEquals(&part.rect, &core));
            Renderer::CopyOneToOne(device, texture, src, dst, tint, part);
            SDL_RenderFlush(device);
            SDL_DestroyTexture(part.texture);
        } else {
            SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(texture, tint.a);
            SDL_RenderCopy(device, texture, &src, &dst);
        }
        SDL_RenderFlush(device);
        std::vector<Uint32> frame(out, out + 60 * screen->pitch / 4);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(device);
        SDL_FreeSurface(screen);
        return frame;
    };
    for (SDL_Color tint :
         {SDL_Color{255, 255, 255, 255}, SDL_Color{255, 128, 0, 255}, SDL_Color{255, 255, 255, 100}})
        EXPECT_EQ(draw(tint, true), draw(tint, false))
            << "tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << "," << int(tint.a);
    SDL_FreeSurface(picture);
}

// The first frame of a new scene lists its rasters and makes them on several threads
// before drawing: that pass must draw nothing itself (a camera that does not clear
// would show it twice), and it keeps to the cap of sized rasters per picture.
TEST(Render, TheFirstFrameMakesItsRastersAheadWithoutDrawingTwice) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene).SetClearFlags(CameraClearFlags::Nothing);
    auto& line = scene.CreateGameObject("line").AddComponent<LineRenderer>();
    line.SetPositions({{-2, 1.5f}, {2, 1.5f}});
    line.SetWidth(0.4f);
    line.SetColor({1, 1, 1, 0.5f});
    auto art = Solid("white");
    for (int i = 0; i < 12; ++i) // one picture at twelve sizes
        AddSprite(scene, art, {-2 + i * 0.3f, -2})
            .gameObject()
            .transform()
            .SetLocalScale({0.2f + i * 0.1f, 0.2f + i * 0.1f});
    canvas.renderer->Render({&scene});
    unsigned once = canvas.Rgb(20, 35);
    EXPECT_NEAR(static_cast<int>(once >> 16), 128, 3) << std::hex << once << ": blended once";
    EXPECT_LE(canvas.renderer->DeviceTextureCount(), 8u + 1) << "8 sizes, the rest scaled from one";
    EXPECT_EQ(canvas.Rgb(1, 1), White);
}

TEST(Render, TheFirstFrameAlsoMakesThePicturesAndFacingsARendererMaySwitchTo) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    auto halves = Halves(); // kept, so its rasters stay while the crouch shows
    auto& hero = AddSprite(scene, halves, {0, 0});
    hero.MayMirror(true, false);
    Sprite crouch(Solid("lime"), {0, 0}, 5); // twice the size of its art on screen
    hero.MaySwitchTo(crouch);
    hero.MaySwitchTo(crouch); // told twice, made once
    auto& pressed = AddSprite(scene, Solid("blue"), {0, -2});
    pressed.gameObject().SetActive(false);
    canvas.renderer->Render({&scene});
    // halves as it is and mirrored, the 20x20 green both ways, the hidden blue.
    EXPECT_EQ(canvas.renderer->DeviceTextureCount(), 5u);
    EXPECT_EQ(canvas.AtWorld(0, 0), Red) << "the first frame still shows what it shows";
    EXPECT_EQ(canvas.AtWorld(0, -2), Black) << "nor does it draw what is hidden";

    hero.SetFlipX(true);
    canvas.renderer->Render({&scene});
    EXPECT_EQ(canvas.AtWorld(-2, 0), Blue) << "mirrored about the pivot";
    hero.SetSprite(crouch);
    pressed.gameObject().SetActive(true);
    canvas.renderer->Render({&scene});
    EXPECT_EQ(canvas.renderer->DeviceTextureCount(), 5u) << "nothing new rasterised in play";
    EXPECT_EQ(canvas.AtWorld(-1, 1), Green);
    EXPECT_EQ(canvas.AtWorld(0, -2), Blue);
}

TEST(Render, ArtTurningFreelyHasItsQuarterTurnsMadeAhead) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    auto& saw = AddSprite(scene, Halves(), {0, 0});
    saw.SetSprite(Sprite(saw.GetSprite().GetTexture(), {0.5f, 0.5f}, 10));
    saw.gameObject().transform().SetLocalRotation(30);
    canvas.renderer->Render({&scene});
    std::size_t made = canvas.renderer->DeviceTextureCount();
    for (float degrees : {90.0f, 180.0f, 270.0f, 360.0f}) {
        saw.gameObject().transform().SetLocalRotation(degrees);
        canvas.renderer->Render({&scene});
        EXPECT_EQ(canvas.renderer->DeviceTextureCount(), made) << degrees << " degrees";
    }
    EXPECT_EQ(canvas.AtWorld(-1, -1), Red) << "a whole turn: red on the left again";
    EXPECT_EQ(canvas.AtWorld(0, -1), Blue);
}

TEST(Render, ArtOffScreenAtTheFirstFrameIsMadeAheadWhereItStands) {
    Canvas canvas;
    Scene scene("Test");
    Camera& camera = AddCamera(scene);
    AddSprite(scene, Solid("red"), {0, 0});
    auto& far = AddSprite(scene, Halves(), {12, 0}); // two screens along
    far.MayMirror(true, false);
    canvas.renderer->Render({&scene});
    std::size_t made = canvas.renderer->DeviceTextureCount();
    EXPECT_EQ(made, 3u) << "the red square, and the far picture both ways";
    camera.transform().SetPosition({12, 0});
    canvas.renderer->Render({&scene});
    far.SetFlipX(true);
    canvas.renderer->Render({&scene});
    EXPECT_EQ(canvas.renderer->DeviceTextureCount(), made) << "nothing new rasterised as the camera moved";
    EXPECT_EQ(canvas.AtWorld(-2, 0), Blue) << "mirrored about its pivot";
    EXPECT_EQ(canvas.AtWorld(-1, 0), Red);
}

TEST(Render, ArtThatMayTurnHasEveryPictureMadeInEveryQuarterTurn) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    auto halves = Halves();
    Sprite upright(halves, {0.5f, 0.5f}, 10), crawl(Solid("lime"), {0.5f, 0.5f}, 10);
    auto& member = AddSprite(scene, halves, {0, 0});
    member.SetSprite(upright);
    member.MaySwitchTo(crawl);
    member.MayTurn();
    canvas.renderer->Render({&scene});
    std::size_t made = canvas.renderer->DeviceTextureCount();
    // At this density the upright raster is also the one a picture turned in between is scaled from.
    EXPECT_EQ(made, 2u * 4) << "both pictures in four turns";
    auto& t = member.gameObject().transform();
    for (float degrees : {90.0f, 180.0f, 270.0f, 45.0f}) {
        t.SetLocalRotation(degrees);
        for (const Sprite& picture : {crawl, upright}) {
            member.SetSprite(picture);
            canvas.renderer->Render({&scene});
            EXPECT_EQ(canvas.renderer->DeviceTextureCount(), made) << degrees << " degrees";
        }
        if (degrees == 180.0f) {
            EXPECT_EQ(canvas.Rgb(25, 20), Red) << "half a turn: red on the right";
            EXPECT_EQ(canvas.Rgb(14, 20), Blue);
        }
    }
}

TEST(Render, ASizeHeldForAFrameOrTwoMakesNoRasterUntilItSettles) {
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    auto& s = AddSprite(scene, Solid("white"), {0, 0});
    canvas.renderer->Render({&scene});
    std::size_t made = canvas.renderer->DeviceTextureCount();
    auto& t = s.gameObject().transform();
    // The top of a bounce: grown, held two frames, back.
    for (float scale : {1.2f, 1.4f, 1.4f, 1.4f, 1.0f}) {
        t.SetLocalScale({scale, scale});
        canvas.renderer->Render({&scene});
    }
    EXPECT_EQ(canvas.renderer->DeviceTextureCount(), made) << "scaled from the raster it has";
    EXPECT_EQ(canvas.AtWorld(0, 0), White);
    t.SetLocalScale({1.4f, 1.4f});
    for (int i = 0; i < 8; ++i)
        canvas.renderer->Render({&scene});
    EXPECT_EQ(canvas.renderer->DeviceTextureCount(), made + 1) << "a size that stays is copied 1:1";
    EXPECT_EQ(canvas.Rgb(33, 33), White);
    EXPECT_EQ(canvas.Rgb(35, 35), Black);
}

// The software renderer maps a texture to the screen on its first copy, with a heap call:
// a raster made ahead has had that copy with the first frame.
TEST(Render, ArtMadeAheadIsFirstShownInPlayWithoutAHeapCall) {
    ASSERT_TRUE(AllocationCounter::InstallHooks());
    Canvas canvas;
    Scene scene("Test");
    AddCamera(scene);
    AddSprite(scene, Solid("red"), {-2, 0});
    auto& pressed = AddSprite(scene, Halves(), {0, 0});
    pressed.gameObject().SetActive(false);
    const std::vector<Scene*> scenes{&scene};
    canvas.renderer->Render(scenes);
    canvas.renderer->Render(scenes);
    pressed.gameObject().SetActive(true);
    AllocationCounter::allocations = 0;
    AllocationCounter::counting = true;
    canvas.renderer->Render(scenes);
    AllocationCounter::counting = false;
    EXPECT_EQ(AllocationCounter::allocations, 0);
    EXPECT_EQ(canvas.AtWorld(0, 0), Red);
    EXPECT_EQ(canvas.AtWorld(1, 0), Blue);
}
