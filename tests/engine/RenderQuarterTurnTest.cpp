#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

// A 2 x 1 picture (red left, blue right) turned a quarter or three quarters stands 1 wide
// and 2 tall, its halves one above the other. SDL's software renderer takes such a quad
// for a plain rectangle copy and loses the turn unless the sprite keeps it from doing so.
TEST(Render, AQuarterTurnedSpriteStandsUpright) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* device = SDL_CreateSoftwareRenderer(surface);
    {
        Renderer renderer(device);
        auto halves = Texture::FromSvgText("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                                           "<rect width='10' height='10' fill='red'/>"
                                           "<rect x='10' width='10' height='10' fill='blue'/></svg>",
                                           "halves");
        // Pixel at world (x, y); one world unit is 10 pixels, world (0, 0) the centre.
        auto at = [&](float x, float y) {
            SDL_RenderFlush(device);
            int px = static_cast<int>(20 + x * 10), py = static_cast<int>(20 - y * 10);
            Uint32 p = static_cast<const Uint32*>(surface->pixels)[py * (surface->pitch / 4) + px];
            Uint8 r, g, b;
            SDL_GetRGB(p, surface->format, &r, &g, &b);
            return (unsigned(r) << 16) | (unsigned(g) << 8) | b;
        };
        // Each turn: the column the sprite covers (x from, to) and its colours going up.
        struct Case {
            float turn;
            float x0, x1, y0;
            unsigned lower, upper;
        };
        for (Case c : {Case{90, -1, 0, 0, 0xff0000, 0x0000ff}, Case{270, 0, 1, -2, 0x0000ff, 0xff0000},
                       Case{-90, 0, 1, -2, 0x0000ff, 0xff0000}}) {
            SCOPED_TRACE(c.turn);
            Scene scene("quarter");
            auto& camera = scene.CreateGameObject("camera").AddComponent<Camera>();
            camera.SetOrthographicSize(2);
            camera.SetBackgroundColor(Color::Black());
            auto& go = scene.CreateGameObject("sprite");
            go.transform().SetRotation(c.turn);
            go.AddComponent<SpriteRenderer>().SetSprite(Sprite(halves, {0, 0}, 10));
            renderer.Render({&scene});
            for (float x : {c.x0 + 0.2f, c.x1 - 0.2f}) {
                EXPECT_EQ(at(x, c.y0 + 0.5f), c.lower) << "x " << x;
                EXPECT_EQ(at(x, c.y0 + 1.5f), c.upper) << "x " << x;
            }
            EXPECT_EQ(at(c.x0 - 0.5f, c.y0 + 0.5f), 0u) << "one unit wide, not two";
            EXPECT_EQ(at(c.x1 + 0.5f, c.y0 + 0.5f), 0u) << "one unit wide, not two";
        }
    }
    SDL_DestroyRenderer(device);
    SDL_FreeSurface(surface);
}
