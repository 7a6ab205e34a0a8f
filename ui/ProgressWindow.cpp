/*
 * A skinned install-progress dialog: a heading, a bar on a scale of 0 to 1000, and a cancel label.
 * SetProgress maps done out of total onto that scale. Cancelling, by the label or Escape, only
 * sets a flag and disables the label; the window stays open and the install stops at its next
 * step. A drag from the background moves it.
 */
#include "ui/ProgressWindow.h"

#include "ui/Application.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/Pictures.h"

#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("InstallProgress"));
    setWindowTitle(ProgramName());
    setFixedSize(420, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);

    heading = AddLabel(this, "Heading", QRect(110, 8, 200, 17), ControlFont("Arial", 11.25),
                       Colours::Yellow, Qt::AlignHCenter);

    bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("Bar"));
    bar->setGeometry(22, 46, 376, 16);
    bar->setTextVisible(false);
    // A scale of 1000 gives tenths of a percent while the bar's int values stay small.
    bar->setRange(0, 1000);
    // The skin's inset is the trough; the bar fills it in the tabs' orange.
    bar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: none; background: transparent; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 rgb(255, 190, 60), stop:1 rgb(230, 100, 0)); border-radius: 2px; }"));

    cancel = AddLabel(this, "CancelCommand", QRect(316, 84, 90, 17), ControlFont("Arial", 11.25),
                      Colours::Orange, Qt::AlignHCenter);
    MarkClickable(cancel);
    connect(cancel, &ClickableLabel::clicked, this, &ProgressWindow::reject);
    cancel->setFocus();
}

void ProgressWindow::SetProgress(qint64 done, qint64 total) {
    // done 250 of total 1000 gives 250; done 3 of total 2 is clamped to 1000; a total of 0 or less
    // gives 0.
    bar->setValue(total > 0 ? int(qBound(qint64(0), done * 1000 / total, qint64(1000))) : 0);
}

void ProgressWindow::reject() {
    cancelled_ = true;
    // QDialog::reject is not called, so the dialog does not close here.
    cancel->setEnabled(false); // once is enough: the install stops at its next step
}

void ProgressWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture(QStringLiteral("progress"), devicePixelRatioF()));
}

void ProgressWindow::mousePressEvent(QMouseEvent* event) {
    mover_.Press(*event);
}

void ProgressWindow::mouseMoveEvent(QMouseEvent* event) {
    mover_.Move(*event);
}

void ProgressWindow::mouseReleaseEvent(QMouseEvent*) {
    mover_.Release();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    // Escape cancels like the label; other keys keep the dialog's default handling.
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(event);
}
