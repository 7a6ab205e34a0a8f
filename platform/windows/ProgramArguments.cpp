/*
 * Takes the arguments from QCoreApplication, not from the argc and argv given.
 */
#include "platform/ProgramArguments.h"

#include <QCoreApplication>

namespace platform {

QStringList ProgramArguments(int, char**) {
    return QCoreApplication::arguments();
}

} // namespace platform
