#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A program and what it is started with, in both forms a system needs: Windows programs parse
// their command line themselves, so they get the text exactly as the player is shown it; on Linux
// a program gets its arguments one by one.
struct CommandLine {
    QString program;
    QString argumentText;  // what follows the program's name, empty or beginning with a blank
    QStringList arguments; // the same, one argument each
    QString winePrefix;    // where a Windows program runs under Wine; empty: Wine's default
};

} // namespace platform
