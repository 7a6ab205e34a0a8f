#include "ui/Windows.h"

#include "ui/Form1.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

Windows::Windows(const QString& settingsFile) : main_(new Form1(*this, settingsFile)) {
    loaded_.append(main_);
    main_->Load();
}

Windows::~Windows() {
    delete main_; // and with it every other window, which it owns
}

bool Windows::Unload(SkinnedWindow& window, UnloadMode mode) {
    if (!loaded_.contains(&window))
        return true;
    if (window.QueryUnload(mode) || &window == main_)
        return false;
    loaded_.removeOne(&window);
    // Gone for good: nothing of it may fire any more.
    for (QTimer* timer : window.findChildren<QTimer*>())
        timer->stop();
    window.hide();
    // Deleted once the event that asked for the unload is over: that event may belong to it.
    window.deleteLater();
    return true;
}

void Windows::UnloadAllWindows() {
    // A window's QueryUnload may unload another one: walk a copy.
    const QList<QPointer<SkinnedWindow>> windows(loaded_.cbegin(), loaded_.cend());
    for (const QPointer<SkinnedWindow>& window : windows) {
        if (window)
            Unload(*window, UnloadMode::Code);
    }
}

void Windows::EndProgram() {
    // Quitting closes the windows still shown, which brings the main window back here.
    if (ending_)
        return;
    ending_ = true;
    UnloadAllWindows();
    QCoreApplication::quit();
}
