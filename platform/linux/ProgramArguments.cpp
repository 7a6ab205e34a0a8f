/*
 * Turns each of argv's argc C strings into a QString through DecodeFileName, keeping their order.
 */
#include "platform/ProgramArguments.h"

#include "platform/FileNames.h"

#include <cstring>

namespace platform {

QStringList ProgramArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeFileName(QByteArrayView(argv[i], qsizetype(std::strlen(argv[i]))));
    return arguments;
}

} // namespace platform
