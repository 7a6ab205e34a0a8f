#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The program's arguments, its name first, once the application is made from argc and argv: on
// Linux each argument's bytes kept as DecodeFileName keeps a file name's (a mod folder's name
// need not be UTF-8, and is then named again on the command line); on Windows the application's
// own, read from the command line as the system gives it, in UTF-16.
QStringList ProgramArguments(int argc, char** argv);

} // namespace platform
