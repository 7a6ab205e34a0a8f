/*
 * Shows a fixed English error popup, over the main window, for a folder with no UT2004
 * installation. Load starts Timer1, and the popup closes when it fires after DisplayTime, when
 * CLOSE is clicked or when Escape is pressed; each way hides the window and then unloads it.
 */
#include "ui/Form4.h"

#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/Form1.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QTimer>

Form4::Form4(Windows& windows)
    : SkinnedWindow(windows, {"Form4", "form4", 5265, 1725}, &windows.Main()) {
    // Not translated: the error is told the same way in every language.
    Label1 = AddLabel(this, "Label1", TwipsRect(2272, 120, 736, 255), ControlFont("Arial", 11.25),
                      Colours::Yellow, Qt::AlignHCenter);
    Label1->setText(QStringLiteral("Error"));
    Label2 =
        AddLabel(this, "Label2", TwipsRect(960, 645, 3375, 615), ControlFont("Arial", 9.75, false));
    Label2->setText(
        QStringLiteral("No UT2004 installation in this folder ! Please select a correct one."));
    Label3 = AddLabel(this, "Label3", TwipsRect(3600, 1380, 975, 255), ControlFont("Arial", 11.25),
                      Colours::Orange, Qt::AlignHCenter);
    Label3->setText(QStringLiteral("CLOSE"));
    MarkClickable(Label3);

    // The timer is made stopped; only Load starts it, so the display time counts from loading, not
    // from construction.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(DisplayTime);
    connect(Timer1, &QTimer::timeout, this, &Form4::Close);
    connect(Label3, &ClickableLabel::clicked, this, &Form4::Close);
    Label3->setFocus(); // Enter and Space close the popup too
    CentreOn(windows_.Main());
}

void Form4::EscapePressed() {
    Close();
}

void Form4::Load() {
    Timer1->start();
}

void Form4::Close() {
    hide();
    windows_.Unload(*this, UnloadMode::Code);
}
