// Replaces the shortcut given as the argument without end, switching between a short and a long
// one, for the test that kills it in the middle. Says "writing" once the first write is done.

#include "platform/Shortcut.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const platform::Shortcut shortcuts[] = {
        {QStringLiteral("Short"), {}, {QStringLiteral("/bin/true"), {}, {}, {}}, {}, {}},
        {QStringLiteral("Long"),
         QString(20000, u'x'),
         {QStringLiteral("/bin/true"), {}, {}, {}},
         {},
         {}},
    };
    for (unsigned long long i = 0;; ++i) {
        if (!platform::WriteShortcut(path, shortcuts[i % 2]).Succeeded())
            return 1;
        if (i == 0) {
            std::fputs("writing\n", stdout);
            std::fflush(stdout);
        }
    }
}
