/*
 * Writes the terminal view's messages to the standard error and shows text on one line, each
 * control character turned into U+FFFD.
 */
#include "cli/TerminalView.h"

#include "platform/Terminal.h"
#include "platform/VisibleText.h"

void TerminalView::ShowMessage(const QString& text) {
    platform::WriteError(text + u'\n');
}

QString TerminalText(const QString& text) {
    QString shown = platform::VisibleText(text);
    for (QChar& ch : shown)
        if (ch.category() == QChar::Other_Control)
            ch = QChar::ReplacementCharacter;
    return shown;
}
