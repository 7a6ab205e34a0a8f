/*
 * Builds the skinned message box: the constructor turns CRLF line ends into LF, lays out a
 * heading, a read-only selectable text box and an "OK" label, and Add appends paragraphs to the
 * kept text and fills the box again. The box shows the text with a word joiner between each pair
 * of touching non-blank characters, so that lines break only at blanks. Its copy strips those
 * joiners again, so the clipboard gets the message as given. Mouse presses, moves and releases
 * drive the window mover, and Return, Enter and Escape all accept.
 */
#include "ui/MessageWindow.h"

#include "ui/Application.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/Pictures.h"
#include "ui/SkinScrollBar.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

namespace {

// Joins two characters so that no line ends between them.
constexpr char16_t WordJoiner = u'\u2060';

// text as shown: lines may end only at blanks. A long word that fits no line is still cut where
// it must be.
QString JoinedAtNonBlanks(const QString& text) {
    QString joined;
    // At most one joiner follows each character, so twice the size always suffices.
    joined.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        joined += text[i];
        // No joiner goes after a high surrogate, which would split a surrogate pair, or before a
        // combining mark, which must stay on its base character; "ab c" becomes "a", joiner, "b
        // c".
        if (i + 1 < text.size() && !text[i].isSpace() && !text[i + 1].isSpace() &&
            !text[i].isHighSurrogate() && !text[i + 1].isMark())
            joined += QChar(WordJoiner);
    }
    return joined;
}

// The message's text box: what is copied from it is the message's own text.
class SelectableText : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    QMimeData* createMimeDataFromSelection() const override {
        auto* copied = new QMimeData;
        // The joiners exist only for wrapping, so they are taken out of whatever is copied.
        copied->setText(textCursor().selection().toPlainText().remove(QChar(WordJoiner)));
        return copied;
    }
};

} // namespace

MessageWindow::MessageWindow(const QString& text, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      text_(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"))) {
    setObjectName(QStringLiteral("MessageWindow"));
    setWindowTitle(ProgramName());
    setFixedSize(420, 200);
    // paintEvent draws the skin picture over the window, so Qt does not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    ClickableLabel* heading =
        AddLabel(this, "Heading", QRect(150, 8, 120, 17), ControlFont("Arial", 11.25),
                 Colours::Yellow, Qt::AlignHCenter);
    heading->setText(ProgramName());

    MessageText = new SelectableText(this);
    MessageText->setObjectName(QStringLiteral("MessageText"));
    MessageText->setGeometry(22, 46, 376, 100);
    MessageText->setFont(ControlFont("Verdana", 9.75, false));
    MessageText->setFrameShape(QFrame::NoFrame);
    MessageText->setReadOnly(true);
    MessageText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MessageText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    MessageText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessageText->setVerticalScrollBar(new SkinScrollBar(MessageText));
    // The skin's inset shows through.
    UseFieldColours(MessageText, Qt::transparent);
    // Without this the viewport would fill itself and hide the skin's inset.
    MessageText->viewport()->setAutoFillBackground(false);
    // text_ keeps the text without joiners; only the box gets the joined form.
    MessageText->setPlainText(JoinedAtNonBlanks(text_));

    OkButton = AddLabel(this, "OkButton", QRect(344, 166, 52, 17), ControlFont("Arial", 11.25),
                        Colours::Orange, Qt::AlignHCenter);
    OkButton->setText(QStringLiteral("OK"));
    MarkClickable(OkButton);
    connect(OkButton, &ClickableLabel::clicked, this, &QDialog::accept);
    SetReadingOrder({MessageText, OkButton});
    // Focus starts on "OK", not in the text box.
    OkButton->setFocus();
}

void MessageWindow::Add(const QString& text) {
    // Each added part is one paragraph, set off by a blank line; the whole text is joined and set
    // again, not appended.
    text_ +=
        QStringLiteral("\n\n") + QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    MessageText->setPlainText(JoinedAtNonBlanks(text_));
}

void MessageWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture(QStringLiteral("message"), devicePixelRatioF()));
}

void MessageWindow::mousePressEvent(QMouseEvent* event) {
    // Only presses on the window's own background reach here; the text box and labels take their
    // own.
    mover_.Press(*event);
}

void MessageWindow::mouseMoveEvent(QMouseEvent* event) {
    mover_.Move(*event);
}

void MessageWindow::mouseReleaseEvent(QMouseEvent*) {
    mover_.Release();
}

void MessageWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Escape accepts too, rather than taking QDialog's reject, so every way out ends the
        // dialog the same.
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
