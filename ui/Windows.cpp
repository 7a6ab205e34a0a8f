#include "ui/Windows.h"

#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <utility>

Windows::Windows(const QString& settingsFile, const QString& folderForThisRun)
    : main_(new MainWindow(*this, settingsFile)) {
    loaded_.append(main_);
    if (!folderForThisRun.isEmpty())
        main_->logic.UseFolderForThisRun(folderForThisRun);
    main_->Load();
}

Windows::~Windows() {
    // Nothing counts as loaded any more: a window that hears of the others going must not reach
    // them. The owned windows go first, while the main window they refer to is still whole.
    const QList<SkinnedWindow*> windows = std::exchange(loaded_, {});
    for (SkinnedWindow* window : windows) {
        if (window != main_)
            delete window;
    }
    delete main_;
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
