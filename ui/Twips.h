#pragma once

#include <QRect>

// Window layouts are given in twips: 15 make one pixel at 96 dots per inch.
constexpr int Pixels(int twips) {
    return twips / 15;
}

constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}
