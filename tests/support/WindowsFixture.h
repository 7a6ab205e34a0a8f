#pragma once

#include "Fixture.h"
#include "core/ProfileFile.h"
#include "ui/MainWindow.h"
#include "ui/MessageWindow.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

// Stands in for the game's executables: records how it was started, one line each for its own
// name and every argument, in LastLaunch.txt beside it, or in the file FRAGDECK_LAUNCH_LOG names.
// On Windows the program of support/StandIn.cpp does the same.
inline const QByteArray StandInProgram = R"sh(#!/bin/sh
log="$(dirname "$0")/${FRAGDECK_LAUNCH_LOG:-LastLaunch.txt}"
printf '%s\n' "$(basename "$0")" "$@" > "$log.part" && mv "$log.part" "$log"
)sh";

// A game folder, the settings file and a home folder with a desktop, all in a temporary folder,
// and Fragdeck's windows loaded on them. Message boxes are answered as they come up, and their
// texts kept.
class WindowsFixture {
  public:
    QTemporaryDir temp;
    QString game;     // ends with a separator
    QString settings; // Fragdeck.ini
    QString desktop;
    std::unique_ptr<Windows> windows;
    QStringList messages;
    // When set, a message box is answered only once this returns true.
    std::function<bool()> answerWhen;

    // Once per test program: nothing from the real home, Wine prefix or desktop is read or
    // written.
    void IsolateEnvironment() {
        qputenv("HOME", temp.filePath(QStringLiteral("home")).toLocal8Bit());
        qputenv("WINEPREFIX", temp.filePath(QStringLiteral("no-prefix")).toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME"); // no Steam of the user's: "Add to Steam" shows for the tests'
        QApplication::setApplicationName(QStringLiteral("Fragdeck"));
        desktop = temp.filePath(QStringLiteral("home/Desktop"));
        answerer_.setInterval(20);
        QObject::connect(&answerer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<MessageWindow*>(QApplication::activeModalWidget());
            if (box && (!answerWhen || answerWhen())) {
                messages << box->Text();
                box->accept();
            }
        });
    }

    // Before each test: an empty game folder (no game in it yet), no settings, an empty desktop.
    // Each test's stand-ins record into a log of its own: a stand-in that a slow system starts
    // late for the test before must not overwrite this test's record.
    void Reset() {
        qputenv("FRAGDECK_LAUNCH_LOG", "LastLaunch-" + QByteArray::number(++tests_) + ".txt");
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        game = temp.filePath(QStringLiteral("Games/UT2004/"));
        settings = temp.filePath(QStringLiteral("Fragdeck.ini"));
        QDir(temp.filePath(QStringLiteral("Games"))).removeRecursively();
        QDir(desktop).removeRecursively();
        QDir().mkpath(desktop);
        QFile::remove(settings);
        messages.clear();
    }

    // The game itself in language, with stand-ins for its executables.
    void MakeGame(const QByteArray& language = "int") {
        WriteStandInGame(game, language);
        for (const char* program : {"System/UT2004.exe", "System/UnrealEd.exe"}) {
#ifdef Q_OS_WIN
            QFile::remove(game + QLatin1String(program));
            QFile::copy(QStringLiteral(STAND_IN), game + QLatin1String(program));
#else
            WriteFixtureFile(game, QLatin1String(program), StandInProgram);
            QFile::setPermissions(game + QLatin1String(program),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
        }
    }

    // A mod folder with descriptor lines (section [Mod]); no descriptor without lines.
    void AddMod(const QString& folder, const QByteArrayList& lines = {}) {
        QDir().mkpath(game + folder);
        if (!lines.isEmpty())
            WriteFixtureFile(game, folder + QStringLiteral("/UT2K4Mod.ini"),
                             "[Mod]\r\n" + lines.join("\r\n") + "\r\n");
    }

    // Steam installed for the user, or not: on Linux its folder in the home folder, on Windows
    // its registry entry.
    void InstallSteam(bool installed) {
        const QString folder = temp.filePath(QStringLiteral("home/.local/share/Steam"));
#ifdef Q_OS_WIN
        QSettings registry(QStringLiteral("HKEY_CURRENT_USER\\Software\\Valve\\Steam"),
                           QSettings::NativeFormat);
        if (installed)
            registry.setValue(QStringLiteral("SteamPath"), folder);
        else
            registry.remove(QStringLiteral("SteamPath"));
#endif
        if (installed)
            QDir().mkpath(folder);
        else
            QDir(folder).removeRecursively();
    }

    void Store(const char* key, const QString& value) {
        QVERIFY(WriteProfileValue(QStringLiteral("Fragdeck"), QLatin1String(key), value, settings)
                    .Succeeded());
    }

    std::optional<QString> Setting(const char* key) const {
        return ReadProfileValue(QStringLiteral("Fragdeck"), QLatin1String(key), settings);
    }

    // Loads the windows (the main window's Load runs) and shows the main window, with the game
    // folder in the settings file, or with none known.
    MainWindow& Start(bool folderKnown = true) {
        if (folderKnown)
            Store("UTFolder", game);
        windows = std::make_unique<Windows>(settings);
        MainWindow& main = windows->Main();
        main.show();
        if (!QTest::qWaitForWindowExposed(&main))
            qWarning("the main window was not shown");
        answerer_.start();
        return main;
    }

    // How the last stand-in program was started: its name and arguments; empty when none was.
    QStringList LastLaunch() const {
        QFile log(game + QStringLiteral("System/") +
                  QString::fromLatin1(qgetenv("FRAGDECK_LAUNCH_LOG")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits until window has the focus: the active window itself, not one sharing its activation.
    static bool WaitForFocus(const QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }

    // Runs action in the application's own event loop, where ending the program is seen: true
    // when the program ended.
    static bool EndsProgram(const std::function<void()>& action) {
        constexpr int NotEnded = 99;
        QTimer::singleShot(0, action);
        QTimer patience; // action runs at once; this only stops a program that does not end
        patience.setSingleShot(true);
        QObject::connect(&patience, &QTimer::timeout, [] { QCoreApplication::exit(NotEnded); });
        patience.start(500);
        return QApplication::exec() != NotEnded;
    }

  private:
    QTimer answerer_;
    int tests_ = 0;
};

// A left click on control, as a player's.
inline void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}
