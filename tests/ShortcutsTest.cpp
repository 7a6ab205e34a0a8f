#include "launch/Shortcuts.h"

#include "core/Module1.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The keys of a desktop entry file, read without unescaping.
QMap<QString, QString> Keys(const QString& path) {
    QMap<QString, QString> keys;
    for (const QByteArray& line : ReadFixtureFile(path).split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            keys.insert(QString::fromUtf8(line.left(equals)),
                        QString::fromUtf8(line.mid(equals + 1)));
    }
    return keys;
}

} // namespace

// Desktop shortcuts for a mod and for Fragdeck itself.
class ShortcutsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir temp;
    QString game;
    QString desktop;

    void Select(FakeMainView& view, Module1& module, const QString& mod) {
        view.folderText = game;
        view.entries = {mod};
        view.currentIndex = mod.isEmpty() ? -1 : 0;
        module.state.LaunchArguments = QStringLiteral(" -1024x768 -d3d");
        module.state.ModArguments = QStringLiteral(" -log");
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temp.isValid());
        qputenv("HOME", temp.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", temp.filePath(QStringLiteral("config")).toLocal8Bit());
        game = temp.filePath(QStringLiteral("UT2004/"));
        desktop = temp.filePath(QStringLiteral("Desktop"));
        WriteFixtureFile(game, QStringLiteral("System/UT2004.exe"), "#!/bin/sh\n");
        WriteFixtureFile(game, QStringLiteral("Titled/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=My Mod\r\n");
        WriteFixtureFile(game, QStringLiteral("Slashed/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=AC/DC: \"Live\"\r\n");
        WriteFixtureFile(game, QStringLiteral("Empty/UT2K4Mod.ini"), "[Mod]\r\nModTitle=\r\n");
        QDir().mkpath(game + QStringLiteral("Bare"));
    }
    void init() {
        QDir(desktop).removeRecursively();
        QDir().mkpath(desktop);
    }

    void modShortcut_data() {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<int>("withArguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("execArguments");
        QTest::newRow("titled, option cleared") << "Titled" << 0 << "My Mod.desktop"
                                                << "My Mod"
                                                << " \"-mod=Titled\" \"-log\"";
        QTest::newRow("titled, option ticked")
            << "Titled" << 1 << "My Mod.desktop"
            << "My Mod"
            << " \"-mod=Titled\" \"-log\" \"-1024x768\" \"-d3d\"";
        QTest::newRow("option grayed") << "Titled" << 2 << "My Mod.desktop"
                                       << "My Mod"
                                       << " \"-mod=Titled\" \"-log\"";
        QTest::newRow("no descriptor: folder name") << "Bare" << 0 << "Bare.desktop"
                                                    << "Bare"
                                                    << " \"-mod=Bare\" \"-log\"";
        QTest::newRow("unsafe characters replaced") << "Slashed" << 0 << "AC_DC_ _Live_.desktop"
                                                    << "AC/DC: \"Live\""
                                                    << " \"-mod=Slashed\" \"-log\"";
        QTest::newRow("empty title: folder name") << "Empty" << 0 << "Empty.desktop"
                                                  << "Empty"
                                                  << " \"-mod=Empty\" \"-log\"";
    }
    void modShortcut() {
        QFETCH(QString, mod);
        QFETCH(int, withArguments);
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, execArguments);
        FakeMainView view;
        Module1 module(view, QString());
        Select(view, module, mod);
        CreateModShortcut(module, view, withArguments);
        CreateModShortcut(module, view, withArguments); // rebuilt, not doubled

        QCOMPARE(QDir(desktop).entryList(QDir::Files), QStringList{file});
        const QMap<QString, QString> keys = Keys(desktop + QLatin1Char('/') + file);
        QCOMPARE(keys.value("Type"), QStringLiteral("Application"));
        QCOMPARE(keys.value("Name"), name);
        QCOMPARE(keys.value("Comment", name), mod); // left out when it would repeat the name
        QCOMPARE(keys.value("Exec"),
                 QLatin1Char('"') + game + QStringLiteral("System/UT2004.exe\"") + execArguments);
        QVERIFY(view.messages.isEmpty());
    }

    // The shortcut starts what "Launch mod" starts: here a native build, directly.
    void nativeBuildShortcutStartsItDirectly() {
        const QString native = temp.filePath(QStringLiteral("Native/"));
        WriteFixtureFile(native, QStringLiteral("system/ut2004-bin"), "#!/bin/sh\n");
        FakeMainView view;
        Module1 module(view, QString());
        Select(view, module, QStringLiteral("Bare"));
        view.folderText = native;
        CreateModShortcut(module, view, 0);
        QCOMPARE(Keys(desktop + QStringLiteral("/Bare.desktop")).value("Exec"),
                 QLatin1Char('"') + native +
                     QStringLiteral("system/ut2004-bin\" \"-mod=Bare\" \"-log\""));
    }

    void noSelectionWritesNothing() {
        FakeMainView view;
        Module1 module(view, QString());
        Select(view, module, QString());
        CreateModShortcut(module, view, 0);
        QVERIFY(QDir(desktop).isEmpty());
        QCOMPARE(view.messages.size(), 1);
    }

    void programShortcutStartsTheRunningExecutable() {
        FakeMainView view;
        CreateProgramShortcut(view);
        CreateProgramShortcut(view);
        QCOMPARE(QDir(desktop).entryList(QDir::Files), QStringList{"Fragdeck.desktop"});
        const QMap<QString, QString> keys = Keys(desktop + QStringLiteral("/Fragdeck.desktop"));
        QCOMPARE(keys.value("Name"), QStringLiteral("Fragdeck"));
        QCOMPARE(keys.value("Exec"),
                 QLatin1Char('"') + QCoreApplication::applicationFilePath() + QLatin1Char('"'));
    }

    void missingDesktopIsTold() {
        QDir(desktop).removeRecursively();
        FakeMainView view;
        Module1 module(view, QString());
        Select(view, module, QStringLiteral("Titled"));
        CreateModShortcut(module, view, 0);
        CreateProgramShortcut(view);
        QCOMPARE(view.messages.size(), 2);
        QVERIFY(!QFile::exists(desktop));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Fragdeck"));
    ShortcutsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ShortcutsTest.moc"
