/*
 * Builds the quit confirmation as a window owned by the main window: a yellow question above two
 * clickable answers. "Yes" ends the program through Windows; "no" hides the window and unloads the
 * launch options. The captions are set in Load, from the game language held in the main window's
 * logic state.
 */
#include "ui/QuitQuestion.h"

#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/LaunchOptionsWindow.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

// The frame's 2565 by 1725 twips make a fixed window of 171 by 115 pixels. With the main window as
// owner, it is a tool window whose closing never quits the program.
QuitQuestion::QuitQuestion(Windows& windows)
    : SkinnedWindow(windows, {"Form5", "form5", 2565, 1725}, &windows.Main()) {
    const QFont font = ControlFont("Arial", 11.25);
    question = AddLabel(this, "Label1", TwipsRect(630, 120, 1300, 255), font, Colours::Yellow,
                        Qt::AlignHCenter);
    yes = AddLabel(this, "Label2", TwipsRect(360, 720, 855, 495), font, Colours::Orange,
                   Qt::AlignRight);
    no = AddLabel(this, "Label3", TwipsRect(1320, 720, 855, 495), font);
    MarkClickable(yes);
    MarkClickable(no);

    connect(yes, &ClickableLabel::clicked, this, [this] { windows_.EndProgram(); });
    // Refusing closes the launch options (saving them) but keeps this window, hidden, for the
    // next time.
    connect(no, &ClickableLabel::clicked, this, &QuitQuestion::Refuse);
    SetReadingOrder({yes, no});
    JoinAnswers({yes, no});
    CentreOnScreen();
}

void QuitQuestion::Refuse() {
    hide();
    windows_.Unload<LaunchOptionsWindow>();
}

void QuitQuestion::showEvent(QShowEvent* event) {
    SkinnedWindow::showEvent(event);
    no->setFocus();
}

void QuitQuestion::EscapePressed() {
    Refuse();
}

void QuitQuestion::Load() {
    ApplyCaptions(windows_.Main().logic.state.GameLanguage, this);
}
