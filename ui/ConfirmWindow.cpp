/*
 * Builds a fixed-size, frameless question dialog and turns its answers into QDialog's accept and
 * reject. The constructor lays out the heading, a read-only details box and a hidden readme box in
 * the same place, the replace check box with its caption, and the clickable commands. It then
 * wires them: ticking the box enables the confirm answer, and the two readme commands swap which
 * text box is shown. OfferReadmes fills the readme box and reveals its command, and ShowReadmes
 * switches between the two boxes. Enter and Escape that reach the window are answered here;
 * presses on the background drag the window through mover_.
 */
#include "ui/ConfirmWindow.h"

#include "ui/Application.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/Pictures.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinScrollBar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// A read-only box of plain text on the skin's inset, as the details are shown.
QPlainTextEdit* AddTextBox(QWidget* window, const QString& name) {
    // Both text boxes get this same rectangle, so the readme box lies exactly over the details,
    // and only one of them may be visible at a time.
    auto* box = new QPlainTextEdit(window);
    box->setObjectName(name);
    box->setGeometry(22, 46, 416, 254);
    box->setFont(ControlFont("Verdana", 9.75, false));
    box->setFrameShape(QFrame::NoFrame);
    box->setReadOnly(true);
    // The box is read-only, but it can still be selected by mouse and keyboard, so the player can
    // copy the text without editing it.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Horizontal scrolling is off, so long paths with no spaces must be able to break anywhere, or
    // they would run past the box's right edge.
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBar(new SkinScrollBar(box));
    UseFieldColours(box, Qt::transparent); // the skin's inset shows through
    // With a transparent Base and no viewport fill, the skin picture drawn by the window's
    // paintEvent shows behind the text.
    box->viewport()->setAutoFillBackground(false);
    return box;
}

} // namespace

// name picks the safe answer: "RemoveQuestion" makes cancel the safe answer, and any other name
// makes confirm the safe one.
ConfirmWindow::ConfirmWindow(const char* name, const QString& headingText,
                             const QString& detailsText, bool asksToReplace, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QLatin1String(name));
    setWindowTitle(ProgramName());
    // This size matches the skin picture that paintEvent draws at 0,0.
    setFixedSize(460, 400);
    // paintEvent covers the whole window with the skin picture, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    heading = AddLabel(this, "Heading", QRect(110, 8, 240, 17), ControlFont("Arial", 11.25),
                       Colours::Yellow, Qt::AlignHCenter);
    // The heading stays on one line and is cut with an ellipsis when too wide; the full text then
    // goes into its tool tip.
    SetFittedText(heading, headingText);

    details = AddTextBox(this, QStringLiteral("Details"));
    details->setPlainText(detailsText);
    readmeText = AddTextBox(this, QStringLiteral("ReadmeText"));
    // The readme box stays hidden until ShowReadmes(true) swaps it in for the details.
    readmeText->hide();

    replaceBox = new SkinCheckBox(Colours::ControlBlue, Colours::Yellow, this);
    replaceBox->setObjectName(QStringLiteral("ReplaceBox"));
    replaceBox->setGeometry(24, 320, 13, 13);
    replaceCaption = AddLabel(this, "ReplaceCaption", QRect(44, 318, 396, 17));
    JoinCaptionToBox(replaceCaption, replaceBox);
    // When nothing would be replaced, the box and its caption are hidden, and paintEvent then
    // picks the skin without the box's well.
    replaceBox->setVisible(asksToReplace);
    replaceCaption->setVisible(asksToReplace);

    confirm = AddLabel(this, "ConfirmCommand", QRect(244, 362, 90, 17), ControlFont("Arial", 11.25),
                       Colours::Orange, Qt::AlignHCenter);
    cancel = AddLabel(this, "CancelCommand", QRect(350, 362, 90, 17), ControlFont("Arial", 11.25),
                      Colours::Orange, Qt::AlignHCenter);
    // Between the skin's stripes and the answers.
    readmeCommand = AddLabel(this, "ReadmeCommand", QRect(112, 362, 120, 17),
                             ControlFont("Arial", 11.25), Colours::Orange, Qt::AlignHCenter);
    // This command shares readmeCommand's rectangle; ShowReadmes always sets the two to opposite
    // visibility, so they never overlap on screen.
    detailsCommand = AddLabel(this, "DetailsCommand", QRect(112, 362, 120, 17),
                              ControlFont("Arial", 11.25), Colours::Orange, Qt::AlignHCenter);
    MarkClickable(readmeCommand);
    MarkClickable(detailsCommand);
    readmeCommand->hide();
    detailsCommand->hide();
    connect(readmeCommand, &ClickableLabel::clicked, this, [this] { ShowReadmes(true); });
    connect(detailsCommand, &ClickableLabel::clicked, this, [this] { ShowReadmes(false); });
    MarkClickable(confirm);
    MarkClickable(cancel);
    // When replacing must be allowed, confirm starts disabled. toggled then passes the box's state
    // straight to setEnabled, so clearing the tick disables confirm again.
    confirm->setEnabled(!asksToReplace);
    connect(replaceBox, &SkinCheckBox::toggled, confirm, &QWidget::setEnabled);
    // The click goes through Confirm rather than accept, so the enabled check in one place serves
    // both this click and the Enter key.
    connect(confirm, &ClickableLabel::clicked, this, &ConfirmWindow::Confirm);
    connect(cancel, &ClickableLabel::clicked, this, &QDialog::reject);
    // Hidden widgets cannot take the focus, so Tab skips whichever text box or readme command is
    // hidden at the time.
    SetReadingOrder(
        {details, readmeText, replaceBox, readmeCommand, detailsCommand, confirm, cancel});
    // Only the two answers are joined, so the arrow keys move between confirm and cancel and never
    // into the text boxes.
    JoinAnswers({confirm, cancel});
    // A removal deletes files: Enter keeps them unless the player moves to "Remove".
    safeAnswer_ = qstrcmp(name, "RemoveQuestion") == 0 ? cancel : confirm;
    (asksToReplace ? static_cast<QWidget*>(replaceBox) : safeAnswer_)->setFocus();
}

// Example: readmes A (with text), B (empty) and C (with text) give A's name, A's text, an empty
// paragraph, C's name, C's text, and a trailing empty paragraph. B leaves no trace.
void ConfirmWindow::OfferReadmes(const std::vector<Readme>& readmes) {
    // Names are yellow and bold. The text uses a default character format, so it takes the box's
    // orange Text colour from UseFieldColours.
    QTextCharFormat nameFormat;
    nameFormat.setForeground(Colours::Yellow);
    nameFormat.setFontWeight(QFont::Bold);
    QTextCursor cursor(readmeText->document());
    bool first = true;
    for (const Readme& readme : readmes) {
        // A skipped readme leaves first unchanged. If every readme is empty, first stays true and
        // the command stays hidden.
        if (readme.text.isEmpty())
            continue;
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        // insertText takes the text as it is: nothing in a readme is read as markup.
        cursor.insertText(readme.name, nameFormat);
        // The empty character format for the new paragraph keeps the yellow bold of the name from
        // carrying over into the readme text.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(readme.text, QTextCharFormat());
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    // Without this, the box would open scrolled to the end, where the insertions left the cursor.
    readmeText->moveCursor(QTextCursor::Start);
    // first is false only if at least one readme with text was inserted.
    readmeCommand->setVisible(!first);
}

// The focus is read before anything is hidden, because hiding the focused command moves the focus
// away and this would be lost.
void ConfirmWindow::ShowReadmes(bool shown) {
    const bool hadFocus = readmeCommand->hasFocus() || detailsCommand->hasFocus();
    readmeText->setVisible(shown);
    details->setVisible(!shown);
    detailsCommand->setVisible(shown);
    readmeCommand->setVisible(!shown);
    // If the focus was elsewhere, for example in a text box, it stays where it is.
    if (hadFocus)
        (shown ? detailsCommand : readmeCommand)->setFocus();
}

// A click on the disabled label, or Enter while the replace box is unticked, does nothing here,
// and the dialog stays open.
void ConfirmWindow::Confirm() {
    if (confirm->isEnabled())
        accept();
}

// isVisibleTo(this) tests the box's own shown state, so the right picture is chosen even while the
// dialog itself is not yet visible. Picture takes the device pixel ratio to match the screen's
// scale.
void ConfirmWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The box's well only where the box asks something.
    painter.drawPixmap(0, 0,
                       Picture(replaceBox->isVisibleTo(this) ? QStringLiteral("install-box")
                                                             : QStringLiteral("install"),
                               devicePixelRatioF()));
}

// Presses reach this handler from the background and from labels that only show text, so the
// window can be dragged from either.
void ConfirmWindow::mousePressEvent(QMouseEvent* event) {
    mover_.Press(*event);
}

void ConfirmWindow::mouseMoveEvent(QMouseEvent* event) {
    mover_.Move(*event);
}

void ConfirmWindow::mouseReleaseEvent(QMouseEvent*) {
    mover_.Release();
}

// Only keys the focused child leaves unhandled arrive here. Example: in a "RemoveQuestion" window
// with the focus on the details, Enter rejects. In an install that asks to replace, Enter goes to
// Confirm and does nothing until the box is ticked.
void ConfirmWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the box ticks it and on an answer gives it (both take their own keys);
        // anywhere else it gives the answer that is safe.
        if (safeAnswer_ == confirm)
            Confirm();
        else
            reject();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    // Other keys fall through to QDialog's own handling. Enter and Escape never reach it, so
    // QDialog's default-button handling plays no part.
    default:
        QDialog::keyPressEvent(event);
    }
}
