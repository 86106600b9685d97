/*
 * Walks the art folder for SVG files and runs each through the texture loader twice. The first
 * load, at natural size, feeds the checks on visible pixels and pivot range; the second, scaled to
 * fit, is blitted into a grid cell with a border and name. Those checks don't stop the loop, so
 * one bad picture still leaves a full sheet to look at. The sheet is saved as a PNG once every
 * cell is filled.
 */
#include "engine/Paths.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Engine;

namespace {

bool HasVisiblePixels(const Texture& t) {
    // Reads each pixel as 32 bits with alpha in the top byte. The pitch is in bytes and may
    // include padding, hence pitch / 4 rather than the width.
    SDL_Surface* s = t.Surface();
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if ((static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24) > 0)
                return true;
    return false;
}

} // namespace

// Every shipped picture loads, draws something, and declares a usable pivot; all of them
// go on one contact sheet (ROACH_ART_SHEET, else the temp dir) for a person to look at.
TEST(RenderArt, EveryArtFileRasterisesOntoTheContactSheet) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Paths::ContentDir() / "art"))
        if (e.path().extension() == ".svg")
            files.push_back(e.path());
    // Directory order is unspecified; sorting keeps each picture's cell the same from run to run.
    std::sort(files.begin(), files.end());
    // Without this an empty folder would pass with nothing checked.
    ASSERT_FALSE(files.empty());

    constexpr int Cell = 160, Picture = 136, Columns = 10;
    // Rounds up so a part-filled last row gets its space: 23 files give (23 + 9) / 10 = 3 rows.
    int rows = (static_cast<int>(files.size()) + Columns - 1) / Columns;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, Columns * Cell, rows * Cell, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(sheet, nullptr);
    // A checker shows transparent parts for what they are.
    for (int y = 0; y < sheet->h; y += 16)
        for (int x = 0; x < sheet->w; x += 16) {
            SDL_Rect r{x, y, 16, 16};
            SDL_FillRect(sheet, &r, ((x + y) / 16) % 2 ? 0xff6f7a80u : 0xff5a646au);
        }
    TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11);

    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].string());
        auto natural = Texture::LoadSvg(files[i]);
        EXPECT_TRUE(HasVisiblePixels(*natural));
        EXPECT_GE(natural->PivotXHint(), 0);
        EXPECT_LE(natural->PivotXHint(), 1);
        EXPECT_GE(natural->PivotYHint(), 0);
        EXPECT_LE(natural->PivotYHint(), 1);

        // The tighter side decides, so the whole picture fits: 272 x 136 gives min(0.5, 1) = 0.5.
        float scale = std::min(static_cast<float>(Picture) / natural->Width(),
                               static_cast<float>(Picture) / natural->Height());
        auto fitted = Texture::LoadSvg(files[i], scale);
        int cx = static_cast<int>(i % Columns) * Cell, cy = static_cast<int>(i / Columns) * Cell;
        SDL_Rect cell{cx + 2, cy + 2, Cell - 4, Cell - 4};
        // Centred in the cell across, and down within the top 140 pixels, which leaves 20 below
        // for the name. The blit ignores the zero width and height.
        SDL_Rect at{cx + (Cell - fitted->Width()) / 2, cy + 4 + (Picture - fitted->Height()) / 2, 0, 0};
        SDL_BlitSurface(fitted->Surface(), nullptr, sheet, &at);
        SDL_Rect border[4] = {{cell.x, cell.y, cell.w, 1},
                              {cell.x, cell.y + cell.h - 1, cell.w, 1},
                              {cell.x, cell.y, 1, cell.h},
                              {cell.x + cell.w - 1, cell.y, 1, cell.h}};
        SDL_FillRects(sheet, border, 4, 0xff30363au);
        // A machine without this font still gets a sheet, only without names.
        if (font) {
            SDL_Surface* label =
                TTF_RenderUTF8_Blended(font, files[i].stem().string().c_str(), {255, 255, 255, 255});
            if (label) {
                SDL_Rect to{cx + 6, cy + Cell - 18, 0, 0};
                SDL_BlitSurface(label, nullptr, sheet, &to);
                SDL_FreeSurface(label);
            }
        }
    }
    if (font)
        TTF_CloseFont(font);
    TTF_Quit();

    const char* env = std::getenv("ROACH_ART_SHEET");
    std::filesystem::path out =
        env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "roach-art-sheet.png";
    EXPECT_EQ(IMG_SavePNG(sheet, out.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(sheet);
    std::printf("art contact sheet: %s (%zu pictures)\n", out.string().c_str(), files.size());
}
