/*
 * Keeps a box of fixed size around a moving target: the constructor places it, and Update shifts
 * it just far enough to hold the target again.
 */
#include "level/FocusArea.h"

namespace Gameplay::Game::View {

FocusArea::FocusArea(const Bounds2D& b, Engine::Vector2 size) {
    left = b.Centre().x - size.x / 2;
    right = b.Centre().x + size.x / 2;
    bottom = b.min.y;
    top = b.min.y + size.y;
    velocity = {0, 0};
    centre = {(left + right) / 2, (top + bottom) / 2};
}

void FocusArea::Update(const Bounds2D& b) {
    float shiftX = 0;
    // With left 0, right 4 and a target from 3 to 5, shiftX is 1 and the box becomes 1 to 5.
    if (b.min.x < left)
        shiftX = b.min.x - left;
    else if (b.max.x > right)
        shiftX = b.max.x - right;
    left += shiftX;
    right += shiftX;

    float shiftY = 0;
    if (b.min.y < bottom)
        shiftY = b.min.y - bottom;
    else if (b.max.y > top)
        shiftY = b.max.y - top;
    top += shiftY;
    bottom += shiftY;

    centre = {(left + right) / 2, (top + bottom) / 2};
    velocity = {shiftX, shiftY};
}

} // namespace Gameplay::Game::View
