#pragma once

#include <QSize>

class QPainter;

// Button pictures (58 × 40) and list arrows (14 × 14), painted in logical pixels.
namespace pictures {

inline constexpr QSize ButtonSize{58, 40};
inline constexpr QSize ArrowSize{14, 14};

// The logo button and its variant, whose letter glows a little brighter.
void paintLogoButton(QPainter& p);
void paintLogoButtonBright(QPainter& p);

// The logo button held down: sunk plate, content shifted by one pixel. Still in colour: the
// generator darkens it and takes the colour out afterwards.
void paintLogoButtonPressed(QPainter& p);

void paintMailButton(QPainter& p);
void paintWebButton(QPainter& p);

void paintArrowUp(QPainter& p);
void paintArrowDown(QPainter& p);

} // namespace pictures
