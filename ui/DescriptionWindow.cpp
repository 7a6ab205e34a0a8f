#include "ui/DescriptionWindow.h"

#include "mods/ModDetails.h"
#include "platform/VisibleText.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/LaunchOptionsWindow.h"
#include "ui/MainWindow.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QEvent>

DescriptionWindow::DescriptionWindow(Windows& windows)
    : SkinnedWindow(windows, {"Form2", "form2", 5295, 4230}, &windows.Main()) {
    modTitle =
        AddLabel(this, "Label1", TwipsRect(240, 600, 4815, 375), ControlFont("Arial", 14.25));
    fullDescription = AddLabel(this, "Label2", TwipsRect(360, 1200, 4575, 2415),
                               ControlFont("Verdana", 11.25, false));
    closeMark = AddLabel(this, "Label3", TwipsRect(4800, 0, 495, 375));
    MarkClickable(closeMark);

    connect(closeMark, &ClickableLabel::clicked, this, &DescriptionWindow::Close);
    PlaceAt(14100, 9345);
}

void DescriptionWindow::Close() {
    hide();
    windows_.Unload(*this, UnloadMode::Code);
}

void DescriptionWindow::EscapePressed() {
    Close();
}

void DescriptionWindow::Load() {
    ShowContent();
}

void DescriptionWindow::ShowContent() {
    const PopupContent content = DescriptionPopupContent(windows_.Main().logic.Mods().Selected());
    SetFittedText(modTitle, platform::VisibleLine(content.title));
    fullDescription->setText(platform::VisibleText(content.description));
}

void DescriptionWindow::changeEvent(QEvent* event) {
    SkinnedWindow::changeEvent(event);
    // An unloaded popup may still hear of the focus it lost on the way out: that is no loss.
    if (event->type() != QEvent::ActivationChange || windows_.Loaded<DescriptionWindow>() != this)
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
        windows_.Unload<LaunchOptionsWindow>();
}
