#include "ui/Form2.h"

#include "mods/ModDetails.h"
#include "platform/VisibleText.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/Form1.h"
#include "ui/Form3.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QEvent>

Form2::Form2(Windows& windows)
    : SkinnedWindow(windows, {"Form2", "form2", 5295, 4230}, &windows.Main()) {
    Label1 = AddLabel(this, "Label1", TwipsRect(240, 600, 4815, 375), ControlFont("Arial", 14.25));
    Label2 = AddLabel(this, "Label2", TwipsRect(360, 1200, 4575, 2415),
                      ControlFont("Verdana", 11.25, false));
    Label3 = AddLabel(this, "Label3", TwipsRect(4800, 0, 495, 375));
    MarkClickable(Label3);

    connect(Label3, &ClickableLabel::clicked, this, &Form2::Close);
    PlaceAt(14100, 9345);
}

void Form2::Close() {
    hide();
    windows_.Unload(*this, UnloadMode::Code);
}

void Form2::EscapePressed() {
    Close();
}

void Form2::Load() {
    ShowContent();
}

void Form2::ShowContent() {
    const PopupContent content = DescriptionPopupContent(windows_.Main().module.Mods().Selected());
    SetFittedText(Label1, platform::VisibleText(content.title));
    Label2->setText(platform::VisibleText(content.description));
}

void Form2::changeEvent(QEvent* event) {
    SkinnedWindow::changeEvent(event);
    // An unloaded popup may still hear of the focus it lost on the way out: that is no loss.
    if (event->type() != QEvent::ActivationChange || windows_.Loaded<Form2>() != this)
        return;
    // The focus itself: some styles share the activation of a window with the windows it owns,
    // and this popup must not take the main window's activation for its own.
    const bool focused = QApplication::activeWindow() == this;
    if (focused == focused_)
        return;
    focused_ = focused;
    if (focused)
        ShowContent();
    else
        windows_.Unload<Form3>();
}
