#include "platform/WindowsCommandLine.h"

namespace platform {

namespace {

bool IsSeparator(QChar ch) {
    return ch == u' ' || ch == u'\t';
}

} // namespace

// The rules of the C runtime since Visual C++ 2008, which the game's executables use: a "" pair
// inside quotes gives a literal quote and quoting goes on. (CommandLineToArgvW and older runtimes
// end quoting there instead.)
QStringList SplitCommandLine(const QString& text) {
    QStringList arguments;
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (;;) {
        while (i < size && IsSeparator(text[i]))
            ++i;
        if (i == size)
            break;

        // Any other character starts an argument, even a quote that adds nothing to it.
        QString argument;
        bool quoted = false;
        while (i < size) {
            qsizetype backslashes = 0;
            while (i < size && text[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            if (i < size && text[i] == u'"') {
                argument += QString(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    argument += u'"';
                } else if (quoted && i + 1 < size && text[i + 1] == u'"') {
                    argument += u'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            argument += QString(backslashes, u'\\');
            if (i == size || (!quoted && IsSeparator(text[i])))
                break;
            argument += text[i];
            ++i;
        }
        arguments += argument;
    }
    return arguments;
}

} // namespace platform
