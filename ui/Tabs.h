#pragma once

#include "ui/Twips.h"

#include <QRect>

// The main window's three tabs and the install command beside them, in twips: where they sit with
// the English captions, and with the longer French ones, which push them right. The skin's tab
// rail is drawn to hold the French row.
struct TabPlace {
    const char* control;
    QRect english;
    QRect french;
};

inline constexpr TabPlace Tabs[] = {
    {"Label4", TwipsRect(240, 405, 825, 255), TwipsRect(240, 405, 1065, 255)},  // "About"
    {"Label8", TwipsRect(1080, 405, 945, 255), TwipsRect(1320, 405, 945, 255)}, // "Modlist"
    {"Label9", TwipsRect(2040, 405, 900, 255), TwipsRect(2280, 405, 900, 255)}, // "Scan"
    {"InstallCommand", TwipsRect(3060, 405, 1650, 255),
     TwipsRect(3300, 405, 1980, 255)}, // "Install a mod…"
};
