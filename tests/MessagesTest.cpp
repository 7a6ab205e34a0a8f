/*
 * Checks that every text shown to the player comes in English and in French, chosen by the game's
 * language code, with anything other than the French code falling back to English. The reason and
 * message enums are walked from zero to their last value, and each value's two texts are compared
 * for presence, difference, matching placeholders or detail, and matching quoting. On Linux, real
 * platform failures are provoked in a temporary folder and their French reason is checked word for
 * word. MainLogic is then driven against a fake view to show that the messages it gives follow the
 * game's language.
 */
#include "core/Messages.h"

#include "core/MainLogic.h"
#include "launch/Launcher.h"
#include "launch/Shortcuts.h"
#include "platform/CommandLine.h"
#include "platform/ProcessStart.h"
#include "platform/Shortcut.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The game language codes that select each language; "det" and "100" are also passed below to
// check the fallback to English.
const QString French = QStringLiteral("frt");
const QString English = QStringLiteral("int");

// Where English quotes a detail, French has its guillemets with non-breaking spaces.
bool QuotesAlike(const QString& english, const QString& french) {
    // Integer division counts quote pairs, so English `folder "x" missing` (2 quotes, 1 pair)
    // needs exactly one «, and every « and » must sit against a non-breaking space.
    return english.count(u'"') / 2 == french.count(u'«') &&
           french.count(u'«') == french.count(QStringLiteral("«\u00a0")) &&
           french.count(u'»') == french.count(QStringLiteral("\u00a0»"));
}

} // namespace

// What Fragdeck tells the player follows the game's language: every message and every reason
// for a failure has its English and its French, with the details they name.
class MessagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir temp;

#ifdef Q_OS_LINUX
    // The failure the platform gives for one kind of failure, made for real in a temporary folder.
    Failure PlatformFailure(const QString& failure) {
        // The trailing slash lets each fixture name be appended directly.
        const QString folder = temp.path() + QLatin1Char('/');
        // Each branch makes one real call fail and returns its Failure; the row names in
        // platformReasonsInFrench_data must match these strings.
        if (failure == QLatin1String("missing program"))
            return platform::StartProgram({folder + QStringLiteral("nothing"), {}, {}, {}}).Why();
        // A bare name is looked up on PATH, and the expected French reason assumes no steam is
        // installed there.
        if (failure == QLatin1String("program not on PATH"))
            return platform::StartProgram({QStringLiteral("steam"), {}, {}, {}}).Why();
        if (failure == QLatin1String("relative Wine prefix")) {
            // The program file exists, so the relative prefix "Games/ut" is what the expected
            // reason names.
            WriteFixtureFile(folder, QStringLiteral("game.exe"), "MZ");
            return platform::StartProgram(
                       {folder + QStringLiteral("game.exe"), {}, {}, QStringLiteral("Games/ut")})
                .Why();
        }
        if (failure == QLatin1String("program not executable")) {
            // The script is written without any explicit permission change, and the expected
            // reason is that it is not executable.
            WriteFixtureFile(folder, QStringLiteral("script"), "#!/bin/sh\n");
            return platform::StartProgram({folder + QStringLiteral("script"), {}, {}, {}}).Why();
        }
        if (failure == QLatin1String("argument with NUL")) {
            WriteFixtureFile(folder, QStringLiteral("run"), "#!/bin/sh\n");
            // Making the file owner-executable gets the start past that check, so the NUL in the
            // argument is what fails.
            QFile::setPermissions(folder + QStringLiteral("run"),
                                  QFile::ReadOwner | QFile::ExeOwner);
            return platform::StartProgram({folder + QStringLiteral("run"),
                                           QStringLiteral(" a"),
                                           {QStringLiteral("a") + QChar(0)},
                                           {}})
                .Why();
        }
        // Shared by the shortcut failures, which change only the path or the arguments.
        const platform::Shortcut shortcut{QStringLiteral("Name"),
                                          QString(),
                                          {QStringLiteral("/bin/true"), {}, {}, {}},
                                          QString(),
                                          QStringLiteral("id")};
        // The no-desktop folder is never created, so writing into it fails.
        if (failure == QLatin1String("no desktop folder"))
            return platform::WriteShortcut(folder + QStringLiteral("no-desktop/Name.desktop"),
                                           shortcut)
                .Why();
        if (failure == QLatin1String("control character in a shortcut")) {
            platform::Shortcut odd = shortcut;
            // \x01 is a control character, which the expected reason says a shortcut cannot carry.
            odd.command.arguments = {QStringLiteral("a\x01")};
            return platform::WriteShortcut(folder + QStringLiteral("Name.desktop"), odd).Why();
        }
        // An unknown row name aborts the run instead of returning an empty failure.
        qFatal("no failure %s", qPrintable(failure));
    }
#endif

  private Q_SLOTS:
    // Rows are named by the English text, with "%1" as the detail.
    void everyReasonInBothLanguages_data() {
        QTest::addColumn<Reason>("reason");
        // SystemError is the last reason.
        for (int reason = 0; reason <= int(Reason::SystemError); ++reason)
            QTest::newRow(qPrintable(ReasonText({Reason(reason), QStringLiteral("%1")}, English)))
                << Reason(reason);
    }

    void everyReasonInBothLanguages() {
        QFETCH(Reason, reason);
        // The detail holds "%2" and a space, so a detail filled in or cut at a blank would no
        // longer be found in the text.
        const QString detail = QStringLiteral("/games/%2 UT2004");
        const QString english = ReasonText({reason, detail}, English);
        const QString french = ReasonText({reason, detail}, French);
        QVERIFY(!english.isEmpty());
        QVERIFY(!french.isEmpty());
        // Only the system's own words are the same in both.
        if (reason != Reason::SystemError)
            QVERIFY2(french != english, qPrintable(english));
        // A reason that names its detail must do so in both languages.
        QCOMPARE(french.contains(detail), english.contains(detail));
        QVERIFY2(QuotesAlike(english, french), qPrintable(french));
        // Unknown language codes, including a numeric one, give the English text.
        QCOMPARE(ReasonText({reason, detail}, QStringLiteral("det")), english);
        QCOMPARE(ReasonText({reason, detail}, QStringLiteral("100")), english);
    }

    // Rows are named by each message's English text.
    void everyMessageInBothLanguages_data() {
        QTest::addColumn<Message>("message");
        // WaitWithoutLaunch is the last message.
        for (int message = 0; message <= int(Message::WaitWithoutLaunch); ++message)
            QTest::newRow(qPrintable(MessageText(Message(message), English))) << Message(message);
    }

    void everyMessageInBothLanguages() {
        QFETCH(Message, message);
        const QString english = MessageText(message, English);
        const QString french = MessageText(message, French);
        QVERIFY(!english.isEmpty());
        QVERIFY(french != english);
        // Both translations must take the same number of each argument.
        for (const QLatin1String placeholder : {QLatin1String("%1"), QLatin1String("%2")})
            QCOMPARE(french.count(placeholder), english.count(placeholder));
        QVERIFY2(QuotesAlike(english, french), qPrintable(french));
        QCOMPARE(MessageText(message, QStringLiteral("det")), english);
    }

#ifdef Q_OS_LINUX
    // Each row pairs a failure name from PlatformFailure with its exact French reason.
    void platformReasonsInFrench_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("french");
        QTest::newRow("missing program") << "missing program"
                                         << "le fichier n'existe pas";
        QTest::newRow("program not on PATH")
            << "program not on PATH"
            << "il n'est pas installé (aucun «\u00a0steam\u00a0» dans le PATH)";
        QTest::newRow("relative Wine prefix")
            << "relative Wine prefix"
            << "son préfixe Wine «\u00a0Games/ut\u00a0» n'est pas un chemin absolu";
        QTest::newRow("program not executable") << "program not executable"
                                                << "le fichier n'est pas exécutable";
        QTest::newRow("argument with NUL") << "argument with NUL"
                                           << "un argument contient un caractère NUL";
        // The detail is the folder holding the missing file, in native separators, between
        // non-breaking guillemets.
        QTest::newRow("no desktop folder")
            << "no desktop folder"
            << "le dossier du bureau «\u00a0" + QDir::toNativeSeparators(temp.path()) +
                   "/no-desktop\u00a0» n'existe pas";
        QTest::newRow("control character in a shortcut")
            << "control character in a shortcut"
            << "la commande contient un caractère de contrôle, qu'un raccourci ne peut pas "
               "porter";
    }

    void platformReasonsInFrench() {
        QFETCH(QString, failure);
        QFETCH(QString, french);
        QCOMPARE(ReasonText(PlatformFailure(failure), French), french);
    }
#endif

    // The detail is inserted literally, so "%1 %2" in a path stays as it is.
    void aDetailIsKeptAsItIs() {
        // A path that looks like a placeholder is not filled in.
        QCOMPARE(ReasonText({Reason::DesktopFolderMissing, QStringLiteral("/home/%1 %2")}, French),
                 QStringLiteral("le dossier du bureau «\u00a0/home/%1 %2\u00a0» n'existe pas"));
        // A system error's detail is its whole text, untranslated.
        QCOMPARE(
            ReasonText({Reason::SystemError, QStringLiteral("No space left on device")}, French),
            QStringLiteral("No space left on device"));
    }

    // The same two messages are expected in French for "frt" and in English for "int" and for any
    // other code.
    void messagesToldInTheGamesLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("editorMessage");
        QTest::addColumn<QString>("shortcutMessage");
        QTest::newRow("English") << "int"
                                 << "Could not start UnrealEd.exe: the level editor is not "
                                    "installed; it comes only with the game's Windows build."
                                 << "Select a mod in the list to make its shortcut.";
        QTest::newRow("French") << "frt"
                                << "Impossible de lancer UnrealEd.exe\u00a0: l'éditeur de niveaux "
                                   "n'est pas installé\u00a0; il "
                                   "n'existe que dans la version Windows du jeu."
                                << "Sélectionnez un mod dans la liste pour créer son raccourci.";
        QTest::newRow("any other language: English")
            << "det"
            << "Could not start UnrealEd.exe: the level editor is not installed; it comes only "
               "with the game's Windows build."
            << "Select a mod in the list to make its shortcut.";
    }

    void messagesToldInTheGamesLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, editorMessage);
        QFETCH(QString, shortcutMessage);
        FakeMainView view;
        // The settings file lives in the temporary folder.
        MainLogic logic(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        // NoGame does not exist, so the editor is not installed there.
        logic.SetGameFolder(temp.path() + QStringLiteral("/NoGame/"));
        logic.state.FolderConfirmed = true;
        logic.state.GameLanguage = language;
        LaunchEditor(logic, view);
        // No mod is selected, so the shortcut cannot be made and a message is shown instead.
        CreateModShortcut(logic, view, logic.Mods().Selected(), 0); // nothing selected
        // The two messages arrive in the order the actions were taken.
        QCOMPARE(view.messages, QStringList({editorMessage, shortcutMessage}));
    }
};

// No real window is opened; FakeMainView records the messages instead.
QTEST_GUILESS_MAIN(MessagesTest)
#include "MessagesTest.moc"
