/*
 * Builds the small popup that says the chosen folder holds no game, and removes it after
 * DisplayTime milliseconds or on request. The constructor lays out fixed, untranslated text and
 * the close command, and prepares a timer. Load starts that timer. The timeout, the close command
 * and Escape all end in Close, which hides the window and unloads it through windows_.
 */
#include "ui/ErrorPopup.h"

#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QTimer>

ErrorPopup::ErrorPopup(Windows& windows)
    : SkinnedWindow(windows, {"Form4", "form4", 5265, 1725}, &windows.Main()) {
    // Not translated: the error is told the same way in every language.
    heading = AddLabel(this, "Label1", TwipsRect(2272, 120, 736, 255), ControlFont("Arial", 11.25),
                       Colours::Yellow, Qt::AlignHCenter);
    heading->setText(QStringLiteral("Error"));
    message =
        AddLabel(this, "Label2", TwipsRect(960, 645, 3375, 615), ControlFont("Arial", 9.75, false));
    message->setText(
        QStringLiteral("No UT2004 installation in this folder ! Please select a correct one."));
    closeCommand = AddLabel(this, "Label3", TwipsRect(3600, 1380, 975, 255),
                            ControlFont("Arial", 11.25), Colours::Orange, Qt::AlignHCenter);
    closeCommand->setText(QStringLiteral("CLOSE"));
    MarkClickable(closeCommand);

    closeTimer = new QTimer(this);
    closeTimer->setObjectName(QStringLiteral("Timer1"));
    closeTimer->setInterval(DisplayTime);
    connect(closeTimer, &QTimer::timeout, this, &ErrorPopup::Close);
    connect(closeCommand, &ClickableLabel::clicked, this, &ErrorPopup::Close);
    // The command is clickable, and with the focus on it, Enter and Space close the popup without
    // a mouse.
    closeCommand->setFocus(); // Enter and Space close the popup too
    CentreOn(windows_.Main());
}

void ErrorPopup::EscapePressed() {
    Close();
}

void ErrorPopup::Load() {
    // The timer starts here rather than in the constructor, so the three seconds are counted from
    // the load.
    closeTimer->start();
}

void ErrorPopup::Close() {
    hide();
    windows_.Unload(*this, UnloadMode::Code);
}
