#include "support/Fixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The name Fragdeck gives Qt as its desktop file name, and the name of its icon and metainfo.
const QString AppId = QStringLiteral("org.fragdeck.fragdeck");

// Runs program; its exit code and everything it printed.
struct Result {
    int exitCode = -1;
    QString output;
};

Result Run(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(300000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

} // namespace

// What "cmake --install" and "cpack" make: the program, its desktop entry, icon, metainfo and
// MIME type, and a Debian package that declares what it needs.
class PackagingTest : public QObject {
    Q_OBJECT

    // Installs into a prefix in temp and updates its databases, as the package's triggers do on
    // a real system; environment is then a GNOME session's that reads that prefix first.
    static void InstallIntoDesktop(const QTemporaryDir& temp, QProcessEnvironment& environment) {
        const QString prefix = temp.filePath(QStringLiteral("usr"));
        const Result install = Run(QStringLiteral(CMAKE_COMMAND),
                                   {"--install", QStringLiteral(BUILD_DIR), "--prefix", prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
        const Result mime =
            Run(QStringLiteral("update-mime-database"), {prefix + QStringLiteral("/share/mime")});
        QVERIFY2(mime.exitCode == 0, qPrintable(mime.output));
        const Result applications = Run(QStringLiteral("update-desktop-database"),
                                        {prefix + QStringLiteral("/share/applications")});
        QVERIFY2(applications.exitCode == 0, qPrintable(applications.output));

        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                           prefix + QStringLiteral("/share:/usr/share"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), temp.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           temp.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("HOME"), temp.filePath(QStringLiteral("home")));
        // xdg-mime asks GLib, as in a GNOME session; without a desktop it would ask file(1),
        // which knows no shared MIME database.
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    }

  private Q_SLOTS:
    void installedFilesValidate() {
        QTemporaryDir destination;
        QVERIFY(destination.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), destination.path());
        const Result install =
            Run(QStringLiteral(CMAKE_COMMAND),
                {"--install", QStringLiteral(BUILD_DIR), "--prefix", "/usr"}, environment);
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));

        const QString usr = destination.filePath(QStringLiteral("usr"));
        QVERIFY(QFileInfo(usr + "/bin/fragdeck").isExecutable());
        const QString desktop = usr + "/share/applications/" + AppId + ".desktop";
        const QString metainfo = usr + "/share/metainfo/" + AppId + ".metainfo.xml";
        for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
            QVERIFY(
                QFile::exists(usr + "/share/icons/hicolor/" + size + "/apps/" + AppId + ".png"));
        QVERIFY(QFile::exists(usr + "/share/icons/hicolor/scalable/apps/" + AppId + ".svg"));
        QVERIFY(ReadFixtureFile(usr + "/share/doc/fragdeck/copyright")
                    .startsWith("Format: https://www.debian.org/doc/packaging-manuals/"
                                "copyright-format/1.0/\n"));

        QVERIFY(QFile::exists(usr + "/share/mime/packages/" + AppId + ".xml"));

        const QByteArray entry = ReadFixtureFile(desktop);
        QVERIFY(entry.contains("\nExec=fragdeck %f\n"));
        QVERIFY(entry.contains("\nIcon=" + AppId.toUtf8() + "\n"));
        QVERIFY(entry.contains("\nMimeType=application/x-umod;\n"));
        const QByteArray about = ReadFixtureFile(metainfo);
        QVERIFY(about.contains("<launchable type=\"desktop-id\">" + AppId.toUtf8() +
                               ".desktop</launchable>"));
        QVERIFY2(about.contains("<release version=\"" FRAGDECK_VERSION "\" date=\""),
                 "no release entry for this version");

        const Result entryCheck = Run(QStringLiteral("desktop-file-validate"), {desktop});
        QVERIFY2(entryCheck.exitCode == 0 && entryCheck.output.isEmpty(),
                 qPrintable(entryCheck.output));
        // The whole tree: the metainfo, the desktop entry it names and the icon together.
        const Result treeCheck =
            Run(QStringLiteral("appstreamcli"), {"validate-tree", "--no-net", usr});
        QVERIFY2(treeCheck.exitCode == 0, qPrintable(treeCheck.output));
        // Not a note, not even a pedantic one: each is one a software centre may show.
        const Result metainfoCheck =
            Run(QStringLiteral("appstreamcli"), {"validate", "--pedantic", "--no-net", metainfo});
        QVERIFY2(metainfoCheck.exitCode == 0 &&
                     !metainfoCheck.output.contains(QRegularExpression(
                         QStringLiteral("^[EWIP]: "), QRegularExpression::MultilineOption)),
                 qPrintable(metainfoCheck.output));
    }

    // A mod installer opened from the file manager: the installed MIME type names it, the
    // desktop entry is its default program, and opening it starts "fragdeck FILE" (a stand-in
    // named fragdeck, first on PATH, records how it was started).
    void fileManagerOpensModInstallers_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("UT2004's own") << "Frag Arena.ut4mod";
        QTest::newRow("UT2003's") << "arena.ut2mod";
        QTest::newRow("the older name, in capitals") << "ARENA.UMOD";
    }
    void fileManagerOpensModInstallers() {
        QFETCH(QString, name);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QProcessEnvironment environment;
        InstallIntoDesktop(temp, environment);
        if (QTest::currentTestFailed())
            return;
        const QString standIns = temp.filePath(QStringLiteral("stand-ins"));
        const QString log = temp.filePath(QStringLiteral("launch.txt"));
        WriteFixtureFile(standIns, QStringLiteral("fragdeck"),
                         "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(log) +
                             ".part\" && mv \"" + QFile::encodeName(log) + ".part\" \"" +
                             QFile::encodeName(log) + "\"\n");
        QVERIFY(QFile::setPermissions(standIns + QStringLiteral("/fragdeck"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment.insert(QStringLiteral("PATH"),
                           standIns + u':' + environment.value(QStringLiteral("PATH")));

        // A UMOD's bytes, its footer's mark last: nothing that reads as text.
        const QString file = temp.filePath(name);
        WriteFixtureFile(temp.path(), name, QByteArray("\x00\x01\x02\xa3\xc5\xe3\x9f", 7));
        const Result type =
            Run(QStringLiteral("xdg-mime"), {"query", "filetype", file}, environment);
        QCOMPARE(type.output.trimmed(), QStringLiteral("application/x-umod"));
        const Result handler = Run(QStringLiteral("xdg-mime"),
                                   {"query", "default", "application/x-umod"}, environment);
        QCOMPARE(handler.output.trimmed(), AppId + QStringLiteral(".desktop"));

        const Result open = Run(QStringLiteral("gio"), {"open", file}, environment);
        QVERIFY2(open.exitCode == 0, qPrintable(open.output));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 10000);
        QCOMPARE(ReadFixtureFile(log), QFile::encodeName(file) + '\n');
    }

    // Archives hold far more than mods: on a desktop with no archive manager, installing
    // Fragdeck must not make it the program that opens every zip file.
    void archivesKeepTheirOwnProgram_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("zip") << "application/zip";
        QTest::newRow("7z") << "application/x-7z-compressed";
        QTest::newRow("rar") << "application/vnd.rar";
    }
    void archivesKeepTheirOwnProgram() {
        QFETCH(QString, type);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QProcessEnvironment environment;
        InstallIntoDesktop(temp, environment);
        if (QTest::currentTestFailed())
            return;
        const Result handler =
            Run(QStringLiteral("xdg-mime"), {"query", "default", type}, environment);
        QCOMPARE(handler.exitCode, 0);
        QVERIFY2(!handler.output.contains(AppId), qPrintable(handler.output));
    }

    void debianPackageDeclaresWhatItNeeds() {
        QTemporaryDir output;
        QVERIFY(output.isValid());
        const Result pack =
            Run(QStringLiteral(CPACK_COMMAND),
                {"--config", QStringLiteral(BUILD_DIR "/CPackConfig.cmake"), "-B", output.path()});
        QVERIFY2(pack.exitCode == 0, qPrintable(pack.output));
        const QStringList packages =
            QDir(output.path()).entryList({QStringLiteral("fragdeck_*.deb")}, QDir::Files);
        QCOMPARE(packages.size(), 1);
        const QString deb = output.filePath(packages.first());

        const Result depends = Run(QStringLiteral("dpkg-deb"), {"--field", deb, "Depends"});
        QCOMPARE(depends.exitCode, 0);
        for (const char* package : {"libqt6widgets6", "libqt6gui6", "libqt6core6",
                                    "fonts-liberation", "fonts-dejavu-core"})
            QVERIFY2(depends.output.contains(QLatin1String(package)), qPrintable(depends.output));
        const Result recommends = Run(QStringLiteral("dpkg-deb"), {"--field", deb, "Recommends"});
        QCOMPARE(recommends.output.trimmed(),
                 QStringLiteral("wine, qt6-xdgdesktopportal-platformtheme, qt6-translations-l10n"));

        const Result contents = Run(QStringLiteral("dpkg-deb"), {"--contents", deb});
        QCOMPARE(contents.exitCode, 0);
        for (const QString& path : {QStringLiteral("./usr/bin/fragdeck"),
                                    "./usr/share/applications/" + AppId + ".desktop",
                                    "./usr/share/metainfo/" + AppId + ".metainfo.xml",
                                    "./usr/share/mime/packages/" + AppId + ".xml",
                                    "./usr/share/icons/hicolor/256x256/apps/" + AppId + ".png",
                                    QStringLiteral("./usr/share/doc/fragdeck/copyright")})
            QVERIFY2(contents.output.contains(path), qPrintable(path));
    }
};

QTEST_GUILESS_MAIN(PackagingTest)
#include "PackagingTest.moc"
