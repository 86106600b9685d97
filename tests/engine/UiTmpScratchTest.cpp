/*
 * Draws a small UI scene off screen with SDL's software renderer and saves the picture as a PNG,
 * asserting nothing. The layout uses a space of 1280 by 720 while the surface is 640 by 360, half
 * of that each way.
 */
#include "UiTestKit.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRenderer.h"
#include <SDL_image.h>
#include <gtest/gtest.h>
using namespace Engine;
TEST(UiScratch, Faded) {
    UiKit::Screen ui;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* dev = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block ends these two before dev is destroyed, and dev goes before the surface
        // it draws into.
        Renderer r(dev);
        UiRenderer u(r);
        GameObject& bg = ui.Box("Bg", {640, 360}, {1280, 720});
        bg.AddComponent<Image>().SetSprite(Sprite::Load("background_menu.svg"));
        GameObject& panel = ui.Box("Panel", {640, 360}, {640, 440});
        panel.AddComponent<Image>().SetSprite(Sprite::Load("panel_win.svg"));
        panel.AddComponent<CanvasGroup>().SetAlpha(0.6f);
        auto& l = ui.Box("T", {320, 300}, {600, 100}, &panel).AddComponent<Label>();
        l.SetFontSize(60);
        l.SetAlignment(TextAlignX::Center, TextAlignY::Middle);
        l.SetText("Multi\n<color=#00ff00>line</color> <mspace=0.42em>12:34</mspace>");
        Button& b = ui.ButtonBox("B", {320, 120}, {120, 120}, &panel);
        b.gameObject().GetComponent<Image>()->SetSprite(Sprite::Load("button_pause.svg"));
        b.SetTransition(ButtonTransition::SpriteSwap);
        b.SetPressedSprite(Sprite::Load("button_pause_pressed.svg"));
        Button& b2 = ui.ButtonBox("B2", {480, 120}, {120, 120}, &panel);
        b2.gameObject().GetComponent<Image>()->SetSprite(Sprite::Load("button_ok.svg"));
        // Box positions count from the parent's lower left corner. The panel's is (640 - 320, 360
        // - 220) = (320, 140), so B at (320, 120) is hit at (640, 260) and B2 at (480, 120) at
        // (800, 260).
        ui.Down({640, 360 - 220 + 120});
        ui.Down({800, 260});
        SDL_SetRenderDrawColor(dev, 0, 0, 0, 255);
        SDL_RenderClear(dev);
        u.Draw({&ui.scene});
        // SDL may still hold queued draw commands; the flush puts them into the surface before its
        // pixels are saved.
        SDL_RenderFlush(dev);
        IMG_SavePNG(surface, "/work/main/build/h-ui/ui_scratch.png");
    }
    SDL_DestroyRenderer(dev);
    SDL_FreeSurface(surface);
}
