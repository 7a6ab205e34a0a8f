#pragma once

#include "ui/SkinnedWindow.h"

#include <QList>
#include <QString>

class MainWindow;

// The loaded windows, in the order they were loaded. The main window is loaded for the whole run;
// the others load when first referred to and lose all their state when unloaded.
class Windows {
  public:
    // Loads the main window on the settings file (running its Load), without showing it; with
    // folderForThisRun (a game folder as NamedGameFolder gives it), on that game folder.
    explicit Windows(const QString& settingsFile, const QString& folderForThisRun = {});
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    MainWindow& Main() const { return *main_; }

    // The loaded window of kind Form, loaded hidden (its Load runs) when there is none.
    template <class Form> Form& Load();

    // The loaded window of kind Form; nullptr when it is not loaded.
    template <class Form> Form* Loaded() const;

    // Unloads the window of kind Form when it is loaded.
    template <class Form> void Unload();

    // Asks window to unload. Its QueryUnload may refuse; otherwise it disappears with its timers
    // and its state. False when refused.
    bool Unload(SkinnedWindow& window, UnloadMode mode);

    // Asks every loaded window to unload, in load order. The main window refuses; every other
    // window unloads, after its own QueryUnload.
    void UnloadAllWindows();

    // Unloads every window and ends the program; the only way it ends.
    void EndProgram();

  private:
    MainWindow* main_;
    QList<SkinnedWindow*> loaded_;
    bool ending_ = false;
};

template <class Form> Form& Windows::Load() {
    if (Form* loaded = Loaded<Form>())
        return *loaded;
    auto* window = new Form(*this);
    loaded_.append(window);
    window->Load();
    return *window;
}

template <class Form> Form* Windows::Loaded() const {
    for (SkinnedWindow* window : loaded_) {
        if (auto* form = qobject_cast<Form*>(window))
            return form;
    }
    return nullptr;
}

template <class Form> void Windows::Unload() {
    if (Form* loaded = Loaded<Form>())
        Unload(*loaded, UnloadMode::Code);
}
