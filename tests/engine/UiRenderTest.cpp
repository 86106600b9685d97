/*
 * Draws UI scenes into an in-memory surface and checks the resulting pixels. Output owns the
 * surface, the SDL software renderer and the engine's renderers; a test builds a scene with
 * UiKit::Screen, calls Draw and then samples or counts colours in bottom-left coordinates. The
 * label tests also watch the raster count and texture count, to show when text is rasterised again
 * and when its texture is released. Others cover tints, button states, aspect ratio, canvas order,
 * a complete sample panel and drawing as an overlay of the main renderer.
 */
#include "UiTestKit.h"

#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace Engine;

namespace {

// A software output of w x h pixels with the UI drawn over black.
class Output {
public:
    Output(int w, int h) {
        // 32 bits per pixel lets Rgb read one Uint32 for each pixel.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        _device = SDL_CreateSoftwareRenderer(_surface);
        renderer = std::make_unique<Renderer>(_device);
        ui = std::make_unique<UiRenderer>(*renderer);
    }
    ~Output() {
        // Teardown runs in reverse order of construction: the UI renderer refers to the renderer,
        // which uses the device, which draws into the surface. Freeing an earlier one first would
        // leave the next with a dangling pointer.
        ui.reset();
        renderer.reset();
        SDL_DestroyRenderer(_device);
        SDL_FreeSurface(_surface);
    }
    void Draw(Scene& scene) {
        SDL_SetRenderDrawColor(_device, 0, 0, 0, 255);
        SDL_RenderClear(_device);
        ui->Draw({&scene});
        // SDL may queue draw commands, so without the flush the surface could still hold old
        // pixels when a test reads it.
        SDL_RenderFlush(_device);
    }
    /// Pixel at output coordinates with the origin bottom-left; 0xRRGGBB.
    unsigned Rgb(int x, int y) const {
        // SDL stores the top row first, so y is flipped: in a 720-pixel-high output y = 100 reads
        // row 619. The pitch is in bytes and is divided by 4 to step in pixels. There is no bounds
        // check, so the coordinates must lie inside the output.
        Uint32 p =
            static_cast<const Uint32*>(_surface->pixels)[(_surface->h - 1 - y) * (_surface->pitch / 4) + x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(p, _surface->format, &r, &g, &b, &a);
        return (unsigned(r) << 16) | (unsigned(g) << 8) | b;
    }
    /// Pixels in [x0, x1) x [y0, y1) (bottom-left origin) that `match`.
    template <class Match> int Count(int x0, int y0, int x1, int y1, Match match) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += match(Rgb(x, y)) ? 1 : 0;
        return n;
    }
    void SavePng(const std::string& path) const { IMG_SavePNG(_surface, path.c_str()); }
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> ui;

private:
    SDL_Surface* _surface;
    SDL_Renderer* _device;
};

int R(unsigned c) {
    return static_cast<int>(c >> 16 & 0xff);
}
int G(unsigned c) {
    return static_cast<int>(c >> 8 & 0xff);
}
int B(unsigned c) {
    return static_cast<int>(c & 0xff);
}
// The limits are strict enough to leave out faint glyph edges: red at half coverage over black is
// about 128, below 180. Counts are therefore lower than the full inked area, and the tests compare
// them with modest minimums.
bool Reddish(unsigned c) {
    return R(c) > 180 && G(c) < 60 && B(c) < 60;
}
bool Bluish(unsigned c) {
    return B(c) > 180 && R(c) < 60 && G(c) < 60;
}
bool Lit(unsigned c) {
    return c != 0;
}

// Makes a one-colour picture from SVG text, so a test can tell by colour which sprite was drawn
// without needing an art file. The size matters to the aspect ratio test; elsewhere the picture is
// stretched over its box.
std::shared_ptr<const Texture> Solid(const char* fill, int w = 10, int h = 10) {
    std::string size = "width='" + std::to_string(w) + "' height='" + std::to_string(h) + "'";
    return Texture::FromSvgText("<svg xmlns='http://www.w3.org/2000/svg' " + size + "><rect " + size +
                                    " fill='" + fill + "'/></svg>",
                                fill);
}

} // namespace

TEST(UiLabelRender, TaggedRunsAreDrawnInTheirColours) {
    UiKit::Screen ui;
    Output out(640, 360); // half the reference screen: everything at half size
    GameObject& go = ui.Box("Label", {640, 360}, {1200, 200});
    auto& label = go.AddComponent<Label>();
    label.SetFontSize(120);
    label.SetAlignment(TextAlignX::Center, TextAlignY::Middle);
    // Both halves hold the same two letters, so the change of colour falls exactly on the centre
    // line and each side can be checked for the other's colour.
    label.SetText("<color=#ff0000>HH</color><color=#0000ffff>HH</color>");
    out.Draw(ui.scene);

    // The text is centred on x = 320 of the output.
    EXPECT_GT(out.Count(0, 130, 320, 230, Reddish), 300);
    EXPECT_EQ(out.Count(0, 130, 320, 230, Bluish), 0);
    EXPECT_GT(out.Count(320, 130, 640, 230, Bluish), 300);
    EXPECT_EQ(out.Count(320, 130, 640, 230, Reddish), 0);
    // The 200-unit box centred on 360 covers y 130 to 230 at half size, so the rows below 100 must
    // stay black.
    EXPECT_EQ(out.Count(0, 0, 640, 100, Lit), 0) << "nothing outside the middle band";

    // The label's alpha and its canvas group's fade it without re-rasterising.
    int rasters = label.RasterCount();
    label.SetColor({1, 1, 1, 0.5f});
    go.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    out.Draw(ui.scene);
    int brightest = 0;
    for (int x = 0; x < 320; ++x)
        for (int y = 130; y < 230; ++y)
            brightest = std::max(brightest, R(out.Rgb(x, y)));
    // The two alphas multiply: 255 * 0.5 * 0.5 is about 64.
    EXPECT_NEAR(brightest, 64, 6);
    EXPECT_EQ(label.RasterCount(), rasters);
}

TEST(UiLabelRender, UntaggedTextTakesTheLabelColourAndAlignsInItsRect) {
    UiKit::Screen ui;
    Output out(1280, 720);
    GameObject& go = ui.Box("Label", {640, 360}, {600, 300});
    auto& label = go.AddComponent<Label>();
    label.SetFontSize(60);
    label.SetColor({0, 0, 1, 1});
    label.SetText("Menu");
    struct Case {
        TextAlignX x;
        TextAlignY y;
        int x0, y0, x1, y1; ///< where the ink must be (bottom-left origin)
    };
    // The rect spans x 340..940, y 210..510.
    for (Case c : {Case{TextAlignX::Left, TextAlignY::Top, 340, 430, 640, 510},
                   Case{TextAlignX::Right, TextAlignY::Bottom, 640, 210, 940, 290},
                   Case{TextAlignX::Center, TextAlignY::Middle, 490, 320, 790, 400}}) {
        label.SetAlignment(c.x, c.y);
        out.Draw(ui.scene);
        int inside = out.Count(c.x0, c.y0, c.x1, c.y1, Bluish);
        EXPECT_GT(inside, 200) << static_cast<int>(c.x) << "," << static_cast<int>(c.y);
        // The total over the whole screen equals the count inside the region, so no blue pixel
        // lies outside it.
        EXPECT_EQ(out.Count(0, 0, 1280, 720, Bluish), inside) << "ink only where aligned";
    }
}

TEST(UiLabelRender, MonospaceGivesEveryCharacterTheSameCell) {
    UiKit::Screen ui;
    auto& label = ui.Box("Timer", {640, 360}, {400, 100}).AddComponent<Label>();
    label.SetFontSize(50);
    label.SetText("<mspace=1em>1:1.</mspace>");
    int narrow = label.Raster(1)->w;
    label.SetText("<mspace=1em>8888</mspace>");
    EXPECT_EQ(label.Raster(1)->w, narrow);
    // One em is the font size, so four characters take 4 * 50 = 200 pixels at scale 1, whatever
    // their shapes.
    EXPECT_EQ(narrow, 200); // 4 cells of 50
    label.SetText("<mspace=60>12</mspace>:");
    // At scale 2 the two 60-unit cells take 2 * 120 = 240 pixels, and the untagged colon comes on
    // top.
    EXPECT_GT(label.Raster(2)->w, 240) << "unit widths scale with the output, the colon adds its own width";
    label.SetText("1:1.");
    int proportional = label.Raster(1)->w;
    label.SetText("8888");
    // Without the tag the widths differ again, which shows that the equality above comes from the
    // monospace cells.
    EXPECT_GT(label.Raster(1)->w, proportional);

    // A cell narrower than the font's glyphs widens to them: digits never overprint.
    label.SetText("88");
    int plain = label.Raster(1)->w;
    // A tenth of an em is 5 pixels here, far too narrow for a digit, so the result must be about
    // as wide as the plain text.
    label.SetText("<mspace=0.1em>88</mspace>");
    EXPECT_GE(label.Raster(1)->w, plain - 2);
}

// A stopwatch changes its text every frame at one size: the new text is composed into
// the same raster, which must hold nothing of the text before.
TEST(UiLabelRender, NewTextOfTheSameSizeIsComposedIntoTheSameRasterAfresh) {
    UiKit::Screen ui;
    auto& label = ui.Box("Timer", {640, 360}, {400, 100}).AddComponent<Label>();
    // This label has held no other text, so its raster is the reference for a clean result.
    auto& fresh = ui.Box("Fresh", {640, 200}, {400, 100}).AddComponent<Label>();
    for (Label* l : {&label, &fresh})
        l->SetFontSize(40);
    const std::string before = "<mspace=0.6em><color=#ff0000ff>88</color>:88</mspace>";
    // Has as many characters as the first text, so in monospace the raster keeps its size while
    // both digits and colours change.
    const std::string after = "<mspace=0.6em><color=#0000ffff>10</color>:01</mspace>";
    label.SetText(before);
    SDL_Surface* first = label.Raster(1);
    ASSERT_NE(first, nullptr);
    label.SetText(after);
    SDL_Surface* second = label.Raster(1);
    // Only the pointers can be compared: the surface is shared, so the first text's pixels are
    // gone by now.
    EXPECT_EQ(second, first) << "the same size reuses the raster";
    fresh.SetText(after);
    SDL_Surface* expected = fresh.Raster(1);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(second->w, expected->w);
    ASSERT_EQ(second->h, expected->h);
    // Goes row by row over the visible bytes, 4 per pixel, because the two surfaces may have
    // different pitches and padding at the row ends.
    for (int y = 0; y < expected->h; ++y)
        ASSERT_EQ(std::memcmp(static_cast<const char*>(second->pixels) + y * second->pitch,
                              static_cast<const char*>(expected->pixels) + y * expected->pitch,
                              static_cast<std::size_t>(expected->w) * 4),
                  0)
            << "row " << y;
    // Reusing the surface still counts as a new raster.
    EXPECT_EQ(label.RasterCount(), 2);
}

TEST(UiLabelRender, RerastersOnlyWhenTextSizeOrColourChange) {
    UiKit::Screen ui;
    Output out(640, 360);
    auto& label = ui.Box("Label", {640, 360}, {400, 100}).AddComponent<Label>();
    label.SetText("12");
    out.Draw(ui.scene);
    out.Draw(ui.scene);
    EXPECT_EQ(label.RasterCount(), 1);
    label.SetText("12");
    // Setting the same text and changing alpha leaves the raster valid, since alpha is applied
    // when drawing.
    label.SetColor({1, 1, 1, 0.3f});
    out.Draw(ui.scene);
    EXPECT_EQ(label.RasterCount(), 1);
    // A draw follows each change so that each is counted by itself: the new text makes 2, the font
    // size 3 and the new red, green and blue values 4.
    label.SetText("13");
    out.Draw(ui.scene);
    label.SetFontSize(20);
    out.Draw(ui.scene);
    label.SetColor({1, 0, 0, 0.3f});
    out.Draw(ui.scene);
    EXPECT_EQ(label.RasterCount(), 4);
    // Four rasters still share one texture, so a changing label doesn't pile up device memory.
    EXPECT_EQ(out.ui->LabelTextureCount(), 1u);

    // An empty label draws nothing; a destroyed one gives back its device copy.
    label.SetText("");
    out.Draw(ui.scene);
    Ref<Label> gone(&label);
    ui.scene.Destroy(label.gameObject());
    // The destroyed label is gone after the end of the frame. From here on the label reference
    // dangles, so only the Ref may be asked about it.
    ui.scene.EndFrame();
    ASSERT_FALSE(gone);
    // This draw gives the UI renderer the chance to drop the texture of a label that no longer
    // exists.
    out.Draw(ui.scene);
    EXPECT_EQ(out.ui->LabelTextureCount(), 0u);
}

TEST(UiLabelRender, BadMarkupIsShownAndLoggedOnce) {
    UiKit::Screen ui;
    Log::Capture capture;
    Log::SetQuiet(true);
    auto& label = ui.Box("Title", {640, 360}, {400, 100}).AddComponent<Label>();
    label.SetText("<color=#red>x");
    // The repeated text must not log a second time, as code that sets a label every frame would
    // flood the log.
    label.SetText("<color=#red>x");
    Log::SetQuiet(false);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "label Title: bad colour in <color=#red>"), 1);
    // Markup that can't be parsed stays visible as plain text, so the mistake shows on screen too.
    EXPECT_EQ(label.Parsed().PlainText(), "<color=#red>x");
}

TEST(UiLabelRender, MissingFontIsLoggedOncePerChangeAndDrawsNothing) {
    UiKit::Screen ui;
    Output out(640, 360);
    // The font file is shared by all labels, so it is saved here and put back before the checks;
    // otherwise later tests would run without a font.
    std::string font = Label::FontFile();
    Label::SetFontFile("/nonexistent/Font.ttf");
    auto& label = ui.Box("Score", {640, 360}, {400, 100}).AddComponent<Label>();
    label.SetText("12");
    Log::SetQuiet(true);
    Log::Capture capture;
    out.Draw(ui.scene);
    out.Draw(ui.scene);
    label.SetText("13");
    out.Draw(ui.scene);
    Log::SetQuiet(false);
    Label::SetFontFile(font);
    // Three draws give two errors: the second draw has unchanged text and stays silent, and the
    // change to 13 causes a new attempt.
    EXPECT_EQ(capture.Count(LogLevel::Error, "label Score: cannot open font /nonexistent/Font.ttf"), 2);
    EXPECT_EQ(out.Count(0, 0, 640, 360, Lit), 0);
    label.SetText("14");
    out.Draw(ui.scene);
    EXPECT_GT(out.Count(0, 0, 640, 360, Lit), 0) << "a working font again draws";
}

TEST(UiImageRender, ColourTintAlphaAndButtonStates) {
    UiKit::Screen ui;
    Output out(1280, 720);
    GameObject& plain = ui.Box("Plain", {100, 100}, {100, 100});
    // An Image without a sprite fills its rect with its colour.
    plain.AddComponent<Image>().SetColor({1, 0, 0, 1});
    GameObject& faded = ui.Box("Faded", {300, 100}, {100, 100});
    faded.AddComponent<Image>().SetColor({1, 0, 0, 0.5f});
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);

    Button& swap = ui.ButtonBox("Swap", {500, 100}, {100, 100});
    swap.gameObject().GetComponent<Image>()->SetSprite(Sprite(Solid("#00ff00")));
    swap.SetTransition(ButtonTransition::SpriteSwap);
    swap.SetPressedSprite(Sprite(Solid("#0000ff")));
    swap.SetDisabledSprite(Sprite(Solid("#ffffff")));

    Button& tint = ui.ButtonBox("Tint", {700, 100}, {100, 100});
    tint.gameObject().GetComponent<Image>()->SetSprite(Sprite(Solid("#ffffff")));
    // The tint multiplies the white picture, so the disabled button must come out in pure red.
    tint.SetColors(Color::White(), {0.5f, 0.5f, 0.5f, 1}, {1, 0, 0, 1});

    out.Draw(ui.scene);
    EXPECT_EQ(out.Rgb(100, 100), 0xff0000u);
    // The image's alpha and the group's alpha multiply, 255 * 0.5 * 0.5, giving about 64 over
    // black.
    EXPECT_NEAR(R(out.Rgb(300, 100)), 64, 3);
    EXPECT_EQ(out.Rgb(500, 100), 0x00ff00u);
    EXPECT_EQ(out.Rgb(700, 100), 0xffffffu);
    // Lies in the gap between Plain, which ends at 150, and Faded, which starts at 250.
    EXPECT_EQ(out.Rgb(200, 100), 0u);

    ui.Down({500, 100});
    out.Draw(ui.scene);
    EXPECT_EQ(out.Rgb(500, 100), 0x0000ffu);
    // The press is ended before the button is disabled, so the next draw shows the disabled
    // picture with no press still pending.
    ui.Up({500, 100});
    swap.SetInteractable(false);
    tint.SetInteractable(false);
    out.Draw(ui.scene);
    EXPECT_EQ(out.Rgb(500, 100), 0xffffffu);
    EXPECT_EQ(out.Rgb(700, 100), 0xff0000u);
    // The normal picture is the image's own: changing it (a blink) shows while enabled.
    swap.SetInteractable(true);
    swap.gameObject().GetComponent<Image>()->SetSprite(Sprite(Solid("#ff00ff")));
    out.Draw(ui.scene);
    EXPECT_EQ(out.Rgb(500, 100), 0xff00ffu);
}

TEST(UiImageRender, PreserveAspectFitsAndCentres) {
    UiKit::Screen ui;
    Output out(1280, 720);
    GameObject& go = ui.Box("Wide", {200, 200}, {100, 100});
    auto& image = go.AddComponent<Image>();
    image.SetSprite(Sprite(Solid("#ffffff", 40, 20)));
    image.SetPreserveAspect(true);
    // The 40x20 picture grows by the smaller of 100 / 40 and 100 / 20, which is 2.5, to 100x50.
    // Centred on y = 200 it starts at 175.
    Rect r = image.PictureRect(image.ScreenRect());
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 50);
    EXPECT_FLOAT_EQ(r.y, 175);
    out.Draw(ui.scene);
    EXPECT_EQ(out.Rgb(200, 200), 0xffffffu);
    // Inside the box, which reaches 250, but above the picture, which ends at 225.
    EXPECT_EQ(out.Rgb(200, 240), 0u);
}

TEST(UiImageRender, CanvasesDrawBySortOrderAndSkipInactiveBranches) {
    UiKit::Screen ui;
    Output out(1280, 720);
    ui.canvas.SetSortOrder(3);
    ui.Box("Red", {100, 100}, {50, 50}).AddComponent<Image>().SetColor({1, 0, 0, 1});
    GameObject& second = ui.scene.CreateGameObject("Second");
    second.AddComponent<Canvas>().SetSortOrder(1);
    // Both boxes cover the same pixels, so the visible colour tells which canvas was drawn last.
    ui.Box("Blue", {100, 100}, {50, 50}, &second).AddComponent<Image>().SetColor({0, 0, 1, 1});
    out.Draw(ui.scene);
    EXPECT_EQ(out.Rgb(100, 100), 0xff0000u) << "the higher sort order draws last";
    // Drops the first canvas below the second one's order of 1, so blue must now cover red.
    ui.canvas.SetSortOrder(0);
    out.Draw(ui.scene);
    EXPECT_EQ(out.Rgb(100, 100), 0x0000ffu);
    second.SetActive(false);
    out.Draw(ui.scene);
    EXPECT_EQ(out.Rgb(100, 100), 0xff0000u);
}

// A small screen as the game's panels are built: a panel with a coloured title, a
// stopwatch in monospace, and two buttons, one disabled. Set ROACH_UI_SAMPLE_PNG to
// a file name to keep the picture.
TEST(UiSampleScreen, DrawsPanelLabelsAndButtons) {
    UiKit::Screen ui;
    Output out(1280, 720);
    GameObject& backdrop = ui.scene.CreateGameObject("Backdrop", &ui.canvasObject.transform());
    backdrop.AddComponent<Image>().SetColor(
        Color::FromRgba(0x2b3a4aff)); // no RectTransform: the whole canvas

    GameObject& panel = ui.Box("Panel", {640, 360}, {640, 440});
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.SetSprite(Sprite::Load("panel.svg"));

    GameObject& title = ui.scene.CreateGameObject("Title", &panel.transform());
    auto& trt = title.AddComponent<RectTransform>();
    trt.SetAnchors({0, 1}, {1, 1});
    trt.SetPivot({0.5f, 1});
    trt.SetAnchoredPosition({0, -40});
    // The anchors span the panel's top edge, so the title is 640 - 60 = 580 wide and 70 high, and
    // its top lies 40 below the panel's.
    trt.SetSizeDelta({-60, 70});
    auto& titleLabel = title.AddComponent<Label>();
    titleLabel.SetFontSize(52);
    titleLabel.SetColor(Color::FromRgba(0x5a3418ff));
    titleLabel.SetAlignment(TextAlignX::Center, TextAlignY::Middle);
    titleLabel.SetText("Level <color=#d8402aff>7</color> cleared!");

    GameObject& timer = ui.Box("Timer", {320, 270}, {560, 70}, &panel);
    auto& timerLabel = timer.AddComponent<Label>();
    timerLabel.SetFontSize(56);
    timerLabel.SetColor(Color::FromRgba(0x5a3418ff));
    timerLabel.SetAlignment(TextAlignX::Center, TextAlignY::Middle);
    timerLabel.SetText("<mspace=0.42em><color=#008000ff>01</color>:<color=#0000ffff>07</color>:"
                       "<color=#ff0000ff>38</color></mspace>");

    // Positions are relative to the panel's corner (320, 140), so x = 220 puts a button's centre
    // at (540, 290) on screen. The return type is spelled out so that the caller gets the button
    // itself and not a copy.
    auto makeButton = [&](const char* name, float x, const char* art, const char* caption) -> Button& {
        Button& b = ui.ButtonBox(name, {x, 150}, {120, 120}, &panel);
        b.gameObject().GetComponent<Image>()->SetSprite(Sprite::Load(art));
        GameObject& text = ui.scene.CreateGameObject(std::string(name) + "Text", &b.transform());
        auto& rt = text.AddComponent<RectTransform>();
        // Anchored along the button's bottom edge with its pivot on top, the caption hangs below
        // the button. It is 120 + 60 = 180 wide, leaving room for words broader than the art.
        rt.SetAnchors({0, 0}, {1, 0});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({60, 36});
        auto& l = text.AddComponent<Label>();
        l.SetFontSize(28);
        l.SetColor(Color::FromRgba(0x5a3418ff));
        l.SetAlignment(TextAlignX::Center, TextAlignY::Top);
        l.SetText(caption);
        return b;
    };
    makeButton("Next", 220, "button_next.svg", "Next");
    Button& locked = makeButton("Locked", 420, "button_restart.svg", "Locked");
    locked.SetInteractable(false);

    out.Draw(ui.scene);
    if (const char* path = std::getenv("ROACH_UI_SAMPLE_PNG"))
        out.SavePng(path);

    EXPECT_EQ(out.Rgb(20, 20), 0x2b3a4au) << "backdrop";
    // Panel rect: x 320..960, y 140..580. Title band: y 470..540; timer: y 375..445.
    auto near = [](unsigned want, int tolerance) {
        // Captures by value, because the returned function outlives the parameters it uses.
        return [=](unsigned c) {
            return std::abs(R(c) - R(want)) <= tolerance && std::abs(G(c) - G(want)) <= tolerance &&
                   std::abs(B(c) - B(want)) <= tolerance;
        };
    };
    // A tolerance of 40 per channel keeps the brown title text out of the count: its red is 0x5a,
    // or 90, against 216 for the 7.
    EXPECT_GT(out.Count(330, 470, 950, 540, near(0xd8402a, 40)), 40) << "the coloured 7 of the title";
    EXPECT_GT(out.Count(330, 375, 950, 445, near(0x008000, 50)), 40) << "green minutes";
    EXPECT_GT(out.Count(330, 375, 950, 445, near(0x0000ff, 50)), 40) << "blue seconds";
    EXPECT_GT(out.Count(330, 375, 950, 445, near(0xff0000, 60)), 40) << "red hundredths";
    // The disabled button is drawn greyed and half transparent: lighter than the enabled one's red.
    unsigned enabled = out.Rgb(540, 290 + 4), disabled = out.Rgb(740, 290 + 4);
    EXPECT_NE(enabled, disabled);
}

TEST(UiImageRender, AttachedToTheRendererDrawsAfterTheCameras) {
    UiKit::Screen ui;
    Output out(1280, 720);
    ui.Box("Red", {100, 100}, {50, 50}).AddComponent<Image>().SetColor({1, 0, 0, 1});
    // The scene list comes from a callback that refers to the local Screen. The Screen is declared
    // before the Output and so outlives it.
    out.ui->AttachTo([&ui] { return std::vector<Scene*>{&ui.scene}; });
    out.renderer->Render({&ui.scene}); // no camera: clears to black, then the overlays
    // Render is called directly here, without Output::Draw, so the test has to flush before
    // reading pixels.
    SDL_RenderFlush(out.renderer->Device());
    EXPECT_EQ(out.Rgb(100, 100), 0xff0000u);
    EXPECT_EQ(out.ui->LastDrawn(), 1);
    // Once the UI renderer is gone the main renderer must no longer call it, and the next frame
    // shows plain black. The destructor's own reset then finds nothing left to do.
    out.ui.reset(); // takes its overlay away
    out.renderer->Render({&ui.scene});
    SDL_RenderFlush(out.renderer->Device());
    EXPECT_EQ(out.Rgb(100, 100), 0u);
}
