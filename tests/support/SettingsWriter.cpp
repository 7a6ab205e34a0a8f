// Writes the settings file given as the argument without end, switching "Arguments" between a
// short and a long value, for the test that kills it in the middle. Says "writing" once the
// first write is done.

#include "core/ProfileFile.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const QString settings = QString::fromLocal8Bit(argv[1]);
    const QString values[] = {QStringLiteral(" -d3d"), QString(4000, u'x')};
    for (unsigned long long i = 0;; ++i) {
        if (!WriteProfileValue(QStringLiteral("Fragdeck"), QStringLiteral("Arguments"),
                               values[i % 2], settings)
                 .Succeeded())
            return 1;
        if (i == 0) {
            std::fputs("writing\n", stdout);
            std::fflush(stdout);
        }
    }
}
