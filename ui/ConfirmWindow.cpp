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

ConfirmWindow::ConfirmWindow(const char* name, const QString& headingText,
                             const QString& detailsText, bool asksToReplace, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QLatin1String(name));
    setWindowTitle(ProgramName());
    setFixedSize(460, 400);
    setAttribute(Qt::WA_OpaquePaintEvent);

    heading = AddLabel(this, "Heading", QRect(110, 8, 240, 17), ControlFont("Arial", 11.25),
                       Colours::Yellow, Qt::AlignHCenter);
    SetFittedText(heading, headingText);

    details = new QPlainTextEdit(this);
    details->setObjectName(QStringLiteral("Details"));
    details->setGeometry(22, 46, 416, 254);
    details->setFont(ControlFont("Verdana", 9.75, false));
    details->setFrameShape(QFrame::NoFrame);
    details->setReadOnly(true);
    details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    details->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    details->setVerticalScrollBar(new SkinScrollBar(details));
    UseFieldColours(details, Qt::transparent); // the skin's inset shows through
    details->viewport()->setAutoFillBackground(false);
    details->setPlainText(detailsText);

    replaceBox = new SkinCheckBox(Colours::ControlBlue, Colours::Yellow, this);
    replaceBox->setObjectName(QStringLiteral("ReplaceBox"));
    replaceBox->setGeometry(24, 320, 13, 13);
    replaceCaption = AddLabel(this, "ReplaceCaption", QRect(44, 318, 396, 17));
    JoinCaptionToBox(replaceCaption, replaceBox);
    replaceBox->setVisible(asksToReplace);
    replaceCaption->setVisible(asksToReplace);

    confirm = AddLabel(this, "ConfirmCommand", QRect(244, 362, 90, 17), ControlFont("Arial", 11.25),
                       Colours::Orange, Qt::AlignHCenter);
    cancel = AddLabel(this, "CancelCommand", QRect(350, 362, 90, 17), ControlFont("Arial", 11.25),
                      Colours::Orange, Qt::AlignHCenter);
    MarkClickable(confirm);
    MarkClickable(cancel);
    confirm->setEnabled(!asksToReplace);
    connect(replaceBox, &SkinCheckBox::toggled, confirm, &QWidget::setEnabled);
    connect(confirm, &ClickableLabel::clicked, this, &ConfirmWindow::Confirm);
    connect(cancel, &ClickableLabel::clicked, this, &QDialog::reject);
    SetReadingOrder({details, replaceBox, confirm, cancel});
    (asksToReplace ? static_cast<QWidget*>(replaceBox) : confirm)->setFocus();
}

void ConfirmWindow::Confirm() {
    if (confirm->isEnabled())
        accept();
}

void ConfirmWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture(QStringLiteral("install"), devicePixelRatioF()));
}

void ConfirmWindow::mousePressEvent(QMouseEvent* event) {
    mover_.Press(*event);
}

void ConfirmWindow::mouseMoveEvent(QMouseEvent* event) {
    mover_.Move(*event);
}

void ConfirmWindow::mouseReleaseEvent(QMouseEvent*) {
    mover_.Release();
}

void ConfirmWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the box ticks it (the box takes its own keys); anywhere else it answers.
        Confirm();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
