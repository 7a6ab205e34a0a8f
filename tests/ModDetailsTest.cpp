/*
 * Checks what the details view shows for a mod folder, all read from its descriptor by
 * ReadModDescriptor: the title and excerpt, the mod's own arguments, its web address, the message
 * when the address cannot be opened, and the description popup. Each case writes a descriptor into
 * a fresh game folder through Read. It then hands the resulting Mod to ShowModDetails,
 * ModArguments, ModWebAddress, OpenModWebsite or DescriptionPopupContent, and compares the return
 * value or what FakeMainView recorded. init empties the game folder before every test function and
 * every data row, so no descriptor from one case is seen by the next.
 */
#include "mods/ModDetails.h"

#include "mods/ModList.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QTemporaryDir>
#include <QTest>

// What the main window shows for the selected mod, read from its descriptor.
class ModDetailsTest : public QObject {
    Q_OBJECT

  private:
    // One temporary directory for the whole test object; the game folder and the opener's bin
    // folder live inside it and are emptied per case rather than recreated.
    QTemporaryDir temp;
    // Path of the game folder, ending with a separator, so mod paths are built by plain appending.
    QString game;

    // The mod folder name, whose descriptor holds lines (none at all: no descriptor), as read.
    Mod Read(const QString& name, const QByteArray& lines) {
        // A null array writes nothing, so the mod has no descriptor at all. An empty but non-null
        // one still writes a file holding only the [Mod] header. Rows give only key lines, because
        // the header is added here.
        if (!lines.isNull())
            WriteFixtureFile(game, name + QStringLiteral("/UT2K4Mod.ini"), "[Mod]\r\n" + lines);
        // The folder name travels with the descriptor because several expectations fall back to it
        // when the title is missing.
        return {name, ReadModDescriptor(game, name)};
    }

    // Filler of an exact length, used to probe the 100-character excerpt limit and the
    // 254-character popup limit.
    static QByteArray Text(int length) { return QByteArray(length, 'x'); }

  private Q_SLOTS:
    void init() {
        QVERIFY(temp.isValid());
        game = temp.filePath(QStringLiteral("UT2004/"));
        // Runs before every test function and every data row, so each case starts with no mod
        // folders.
        QDir(game).removeRecursively();
    }

    // A description of up to 100 characters is shown whole; at 101 or 300 it is cut to the first
    // 100 with " [...]" appended. Without a description the fixed apology is shown. Without a
    // usable title (missing, or the literal value 100) the folder name becomes the title, and the
    // description is ignored as well.
    void titleAndExcerpt_data() {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("excerpt");
        const QString none = QStringLiteral("No description for this selection, sorry.");
        QTest::newRow("100 characters whole")
            << "ModTitle=T\r\nModDesc=" + Text(100) << "T" << QString(Text(100));
        QTest::newRow("101 characters cut")
            << "ModTitle=T\r\nModDesc=" + Text(101) << "T" << QString(Text(100) + " [...]");
        QTest::newRow("300 characters cut")
            << "ModTitle=T\r\nModDesc=" + Text(300) << "T" << QString(Text(100) + " [...]");
        QTest::newRow("no description") << QByteArray("ModTitle=T\r\n") << "T" << none;
        QTest::newRow("no descriptor") << QByteArray() << "Folder" << none;
        QTest::newRow("no title") << QByteArray("ModDesc=Text\r\n") << "Folder" << none;
        QTest::newRow("title 100 means none")
            << QByteArray("ModTitle=100\r\nModDesc=Text\r\n") << "Folder" << none;
        // The same accented title in two byte forms must read the same. Each literal is split
        // after its last escape, because a hex escape would otherwise run on into the following
        // "f", which is itself a hex digit.
        QTest::newRow("accented Windows-1252 title")
            << QByteArray("ModTitle=La Citadelle \xe9t\xe9\r\nModDesc=D\xe9"
                          "fendez\r\n")
            << QStringLiteral("La Citadelle été") << QStringLiteral("Défendez");
        QTest::newRow("accented UTF-8 title")
            << QByteArray("ModTitle=La Citadelle \xC3\xA9t\xC3\xA9\r\nModDesc=D\xC3\xA9"
                          "fendez\r\n")
            << QStringLiteral("La Citadelle été") << QStringLiteral("Défendez");
    }
    void titleAndExcerpt() {
        QFETCH(QByteArray, descriptor);
        QFETCH(QString, title);
        QFETCH(QString, excerpt);
        FakeMainView view;
        // Every row uses the folder name Folder, which the rows without a title expect as the
        // shown title.
        ShowModDetails(Read(QStringLiteral("Folder"), descriptor), view);
        QCOMPARE(view.bigTitle, title);
        QCOMPARE(view.excerpt, excerpt);
    }

    void descriptorFoundInAnyLetterCase() {
        // The file name, the section and the key are all in lower case, yet the title is still
        // found, so the lookup ignores letter case at each of those levels.
        WriteFixtureFile(game, QStringLiteral("Folder/ut2k4mod.ini"), "[mod]\r\nmodtitle=T\r\n");
        FakeMainView view;
        // A null array keeps Read from writing its own UT2K4Mod.ini, so the lower-case file is the
        // only descriptor.
        ShowModDetails(Read(QStringLiteral("Folder"), QByteArray()), view);
        QCOMPARE(view.bigTitle, QStringLiteral("T"));
    }

    // Only the mod's own command line: the launch options are added once, when the game starts.
    void modArguments_data() {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<QString>("arguments");
        // The result starts with a space so it can be appended straight to other arguments. With
        // no command line, no title, or the value 100, it is empty rather than a lone space.
        QTest::newRow("own command line")
            << QByteArray("ModTitle=T\r\nModCmdLine=-log\r\n") << " -log";
        QTest::newRow("none of its own") << QByteArray("ModTitle=T\r\n") << "";
        QTest::newRow("no title") << QByteArray("ModCmdLine=-log\r\n") << "";
        QTest::newRow("100 means none") << QByteArray("ModTitle=T\r\nModCmdLine=100\r\n") << "";
    }
    void modArguments() {
        QFETCH(QByteArray, descriptor);
        QFETCH(QString, arguments);
        QCOMPARE(ModArguments(Read(QStringLiteral("Mod"), descriptor)), arguments);
    }

    // An address that nothing opens is told, in the game's language: at once when there is no
    // opener, or when the desktop's opener (xdg-open) ends with a failure, as it does with no
    // browser set up. An opener that took it says nothing.
    void unopenedAddressIsTold_data() {
        QTest::addColumn<int>("openerStatus"); // -1: no opener on PATH
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message"); // its start; empty: none
        // Rows compare only the start of the message, so any text after the quoted address is not
        // fixed by this test.
        const QString english = QStringLiteral("Could not open \"http://a.example\"");
        QTest::newRow("no opener") << -1 << "int" << english;
        // The French row expects guillemets with no-break spaces around the address: the language
        // code chooses both the wording and the punctuation.
        QTest::newRow("no opener, French") << -1 << "frt"
                                           << "Impossible d'ouvrir «\u00a0http://a.example\u00a0»";
#ifdef Q_OS_LINUX
        // The scripted opener exits with 3 to report failure after it has run, which must still
        // produce the message; exit 0 must produce none.
        QTest::newRow("xdg-open finds no browser") << 3 << "int" << english;
        QTest::newRow("xdg-open opens it") << 0 << "int" << QString();
#endif
    }
    void unopenedAddressIsTold() {
        QFETCH(int, openerStatus);
        QFETCH(QString, language);
        QFETCH(QString, message);
        const QString bin = temp.filePath(QStringLiteral("bin"));
        const QString record = temp.filePath(QStringLiteral("opened"));
        QDir(bin).removeRecursively();
        QFile::remove(record);
        QDir().mkpath(bin);
        // The script writes its arguments, one per line, into the record file and exits with the
        // row's status. With -1 the bin folder stays empty, so no opener can be found at all.
        if (openerStatus >= 0) {
            WriteFixtureFile(bin, QStringLiteral("xdg-open"),
                             "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(record) +
                                 "'\nexit " + QByteArray::number(openerStatus) + "\n");
            // Without the owner's execute bit the shell script could not be started as a program.
            QFile::setPermissions(bin + QStringLiteral("/xdg-open"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the bin folder during the call, so no opener installed on the machine
        // can be found. It is restored as soon as OpenModWebsite returns.
        qputenv("PATH", QFile::encodeName(bin));
        FakeMainView view;
        QObject watcher;
        OpenModWebsite(Read(QStringLiteral("Mod"), "ModTitle=T\r\nModURL=http://a.example\r\n"),
                       view, language, watcher);
        qputenv("PATH", path);
        // The opener may finish after OpenModWebsite returns, so QTRY_COMPARE polls until the
        // record file holds the address.
        if (openerStatus >= 0)
            QTRY_COMPARE(QString::fromUtf8(ReadFixtureFile(record)),
                         QStringLiteral("http://a.example\n"));
        if (message.isEmpty()) {
            // With no message expected, waiting 300 ms gives a late failure report time to arrive
            // before the test asserts that none came.
            QTest::qWait(300);
            QVERIFY(view.messages.isEmpty());
            return;
        }
        // Polled, and exactly one message, because a failing opener is only reported once it has
        // exited.
        QTRY_COMPARE(view.messages.size(), 1);
        QVERIFY2(view.messages.first().startsWith(message), qPrintable(view.messages.first()));
    }

    void webAddress_data() {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<QString>("address");
        QTest::newRow("http kept") << QByteArray("ModURL=http://a.example") << "http://a.example";
        QTest::newRow("capital HTTP kept")
            << QByteArray("ModURL=HTTP://a.example") << "HTTP://a.example";
        QTest::newRow("https kept")
            << QByteArray("ModURL=https://a.example") << "https://a.example";
        QTest::newRow("bare host gets http")
            << QByteArray("ModURL=www.a.example") << "http://www.a.example";
        QTest::newRow("other scheme taken as a host")
            << QByteArray("ModURL=file:///etc/passwd") << "http://file:///etc/passwd";
        QTest::newRow("empty is none") << QByteArray("ModURL=") << "";
        QTest::newRow("absent is none") << QByteArray("ModDesc=x") << "";
    }
    void webAddress() {
        QFETCH(QByteArray, descriptor);
        QFETCH(QString, address);
        // Each row's line is placed after a title and closed with CRLF, because without a title no
        // address is returned.
        QCOMPARE(ModWebAddress(Read(QStringLiteral("Mod"), "ModTitle=T\r\n" + descriptor + "\r\n")),
                 address);
    }

    void addressNeedsATitle() {
        // No title means no address, whether the descriptor lacks the title line or there is no
        // descriptor at all.
        QCOMPARE(ModWebAddress(Read(QStringLiteral("Mod"), "ModURL=a.example\r\n")), QString());
        QCOMPARE(ModWebAddress(Read(QStringLiteral("Bare"), QByteArray())), QString());
    }

    void descriptionPopup_data() {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<bool>("hasDescription");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        // The popup takes the first 254 characters with no " [...]" marker. Unlike the details
        // view, it still shows a description when the title is missing, using the folder name as
        // its title.
        QTest::newRow("300 characters: the first 254")
            << "ModTitle=T\r\nModDesc=" + Text(300) << true << "T" << QString(Text(254));
        QTest::newRow("description without title: folder name")
            << QByteArray("ModDesc=Text\r\n") << true << "Mod"
            << "Text";
        QTest::newRow("no description") << QByteArray("ModTitle=T\r\n") << false << "T"
                                        << "";
    }
    void descriptionPopup() {
        QFETCH(QByteArray, descriptor);
        QFETCH(bool, hasDescription);
        QFETCH(QString, title);
        QFETCH(QString, description);
        const Mod mod = Read(QStringLiteral("Mod"), descriptor);
        // Checks the optional description on the descriptor itself, so an absent description is
        // told apart from an empty one; an absent description gives empty popup text.
        QCOMPARE(mod.descriptor.description.has_value(), hasDescription);
        const PopupContent content = DescriptionPopupContent(mod);
        QCOMPARE(content.title, title);
        QCOMPARE(content.description, description);
    }
};

QTEST_GUILESS_MAIN(ModDetailsTest)
#include "ModDetailsTest.moc"
