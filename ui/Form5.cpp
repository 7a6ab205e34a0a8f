/*
 * Builds the quit confirmation, centred on the screen. The yes label ends the program through
 * windows_; the no label and Escape hide this window and unload the launch options window, which
 * saves its options on the way out. Load sets the captions in the game's language.
 */
#include "ui/Form5.h"

#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/Form1.h"
#include "ui/Form3.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

Form5::Form5(Windows& windows)
    : SkinnedWindow(windows, {"Form5", "form5", 2565, 1725}, &windows.Main()) {
    // One font serves the question and both answers.
    const QFont font = ControlFont("Arial", 11.25);
    Label1 = AddLabel(this, "Label1", TwipsRect(630, 120, 1300, 255), font, Colours::Yellow,
                      Qt::AlignHCenter);
    Label2 = AddLabel(this, "Label2", TwipsRect(360, 720, 855, 495), font, Colours::Orange,
                      Qt::AlignRight);
    Label3 = AddLabel(this, "Label3", TwipsRect(1320, 720, 855, 495), font);
    MarkClickable(Label2);
    MarkClickable(Label3);

    connect(Label2, &ClickableLabel::clicked, this, [this] { windows_.EndProgram(); });
    // Refusing closes the launch options (saving them) but keeps this window, hidden, for the
    // next time.
    connect(Label3, &ClickableLabel::clicked, this, &Form5::Refuse);
    SetReadingOrder({Label2, Label3});
    CentreOnScreen();
}

void Form5::Refuse() {
    hide();
    windows_.Unload<Form3>();
}

void Form5::showEvent(QShowEvent* event) {
    SkinnedWindow::showEvent(event);
    Label3->setFocus();
}

void Form5::EscapePressed() {
    Refuse();
}

void Form5::Load() {
    ApplyCaptions(windows_.Main().module.state.GameLanguage, this);
}
