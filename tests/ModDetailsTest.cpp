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
    QTemporaryDir temp;
    QString game;

    // The mod folder name, whose descriptor holds lines (none at all: no descriptor), as read.
    Mod Read(const QString& name, const QByteArray& lines) {
        if (!lines.isNull())
            WriteFixtureFile(game, name + QStringLiteral("/UT2K4Mod.ini"), "[Mod]\r\n" + lines);
        return {name, ReadModDescriptor(game, name)};
    }

    static QByteArray Text(int length) { return QByteArray(length, 'x'); }

  private Q_SLOTS:
    void init() {
        QVERIFY(temp.isValid());
        game = temp.filePath(QStringLiteral("UT2004/"));
        QDir(game).removeRecursively();
    }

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
        ShowModDetails(Read(QStringLiteral("Folder"), descriptor), view);
        QCOMPARE(view.bigTitle, title);
        QCOMPARE(view.excerpt, excerpt);
    }

    void descriptorFoundInAnyLetterCase() {
        WriteFixtureFile(game, QStringLiteral("Folder/ut2k4mod.ini"), "[mod]\r\nmodtitle=T\r\n");
        FakeMainView view;
        ShowModDetails(Read(QStringLiteral("Folder"), QByteArray()), view);
        QCOMPARE(view.bigTitle, QStringLiteral("T"));
    }

    // Only the mod's own command line: the launch options are added once, when the game starts.
    void modArguments_data() {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<QString>("arguments");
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

    // An address that nothing opens (the tests have no browser) is told, in the game's language.
    void unopenedAddressIsTold_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << "int"
                                 << "Could not open \"http://a.example\"";
        QTest::newRow("French") << "frt"
                                << "Impossible d'ouvrir «\u00a0http://a.example\u00a0»";
    }
    void unopenedAddressIsTold() {
        QFETCH(QString, language);
        QFETCH(QString, message);
        FakeMainView view;
        OpenModWebsite(Read(QStringLiteral("Mod"), "ModTitle=T\r\nModURL=http://a.example\r\n"),
                       view, language);
        QCOMPARE(view.messages.size(), 1);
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
        QCOMPARE(ModWebAddress(Read(QStringLiteral("Mod"), "ModTitle=T\r\n" + descriptor + "\r\n")),
                 address);
    }

    void addressNeedsATitle() {
        QCOMPARE(ModWebAddress(Read(QStringLiteral("Mod"), "ModURL=a.example\r\n")), QString());
        QCOMPARE(ModWebAddress(Read(QStringLiteral("Bare"), QByteArray())), QString());
    }

    void descriptionPopup_data() {
        QTest::addColumn<QByteArray>("descriptor");
        QTest::addColumn<bool>("hasDescription");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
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
        QCOMPARE(mod.descriptor.description.has_value(), hasDescription);
        const PopupContent content = DescriptionPopupContent(mod);
        QCOMPARE(content.title, title);
        QCOMPARE(content.description, description);
    }
};

QTEST_GUILESS_MAIN(ModDetailsTest)
#include "ModDetailsTest.moc"
