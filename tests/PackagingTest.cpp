#include "support/Fixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The name Fragdeck gives Qt as its desktop file name, and the name of its icon and metainfo.
const QString AppId = QStringLiteral("org.fragdeck.Fragdeck");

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

// What "cmake --install" and "cpack" make: the program, its desktop entry, icon and metainfo, and
// a Debian package that declares what it needs.
class PackagingTest : public QObject {
    Q_OBJECT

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

        const QByteArray entry = ReadFixtureFile(desktop);
        QVERIFY(entry.contains("\nExec=fragdeck\n"));
        QVERIFY(entry.contains("\nIcon=" + AppId.toUtf8() + "\n"));
        QVERIFY(ReadFixtureFile(metainfo).contains("<launchable type=\"desktop-id\">" +
                                                   AppId.toUtf8() + ".desktop</launchable>"));

        const Result entryCheck = Run(QStringLiteral("desktop-file-validate"), {desktop});
        QVERIFY2(entryCheck.exitCode == 0 && entryCheck.output.isEmpty(),
                 qPrintable(entryCheck.output));
        // The whole tree: the metainfo, the desktop entry it names and the icon together.
        const Result treeCheck =
            Run(QStringLiteral("appstreamcli"), {"validate-tree", "--no-net", usr});
        QVERIFY2(treeCheck.exitCode == 0, qPrintable(treeCheck.output));
        const Result metainfoCheck =
            Run(QStringLiteral("appstreamcli"), {"validate", "--no-net", metainfo});
        QVERIFY2(metainfoCheck.exitCode == 0, qPrintable(metainfoCheck.output));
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
        QCOMPARE(recommends.output.trimmed(), QStringLiteral("wine"));

        const Result contents = Run(QStringLiteral("dpkg-deb"), {"--contents", deb});
        QCOMPARE(contents.exitCode, 0);
        for (const QString& path : {QStringLiteral("./usr/bin/fragdeck"),
                                    "./usr/share/applications/" + AppId + ".desktop",
                                    "./usr/share/metainfo/" + AppId + ".metainfo.xml",
                                    "./usr/share/icons/hicolor/256x256/apps/" + AppId + ".png",
                                    QStringLiteral("./usr/share/doc/fragdeck/copyright")})
            QVERIFY2(contents.output.contains(path), qPrintable(path));
    }
};

QTEST_GUILESS_MAIN(PackagingTest)
#include "PackagingTest.moc"
