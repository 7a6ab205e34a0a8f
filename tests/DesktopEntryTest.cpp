/*
 * Tests the writer of desktop-entry shortcuts: the safe file names it picks, the exact file it
 * writes, how it escapes every kind of character, the Wine launch of Windows programs, replacing
 * old files, the permissions it sets and the failures it reports. For each test, init makes a
 * fresh temporary folder with a dummy native program in a folder whose name holds a blank, and
 * cleanup puts PATH back. The Exec value is read back by a parser written here, apart from the
 * code under test, so escaping faults show up as wrong arguments. When desktop-file-validate is
 * installed, it checks the files as well, and gio actually launches one shortcut.
 */
#include "platform/Shortcut.h"
#include "support/Failures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#ifdef Q_OS_UNIX
#include "support/FullDisk.h"
#endif

namespace {

platform::Shortcut Entry(const QString& name, const QString& comment, const QString& program,
                         const QStringList& arguments, const QString& icon) {
    // The launch part holds the program, the arguments joined behind a leading blank, the list
    // itself and an empty last member; the final "test" is the id the layout rows expect on the
    // file's last line.
    return {name,
            comment,
            {program, QLatin1Char(' ') + arguments.join(u' '), arguments, {}},
            icon,
            QStringLiteral("test")};
}

// An Exec value read back as a desktop reads it, written apart from the code under test: string
// escapes first, then the quoting, then "%%".
QStringList ExecArguments(const QString& value) {
    // Example: the file text "-mod=Say \\"Hi\\"" becomes "-mod=Say \"Hi\"" after the escape pass,
    // and -mod=Say "Hi" after the quoting pass.
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape, so it is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case u's':
            text += u' ';
            break;
        case u'n':
            text += u'\n';
            break;
        case u't':
            text += u'\t';
            break;
        case u'r':
            text += u'\r';
            break;
        case u'\\':
            text += u'\\';
            break;
        default:
            // Any other escape returns a one-element list that cannot equal the expected
            // arguments, so the comparison fails and shows this text.
            return {QStringLiteral("invalid string escape")};
        }
    }

    QStringList arguments;
    QString current;
    bool started = false;
    bool quoted = false;
    // Second pass: splits at blanks outside double quotes, so blanks, tabs and newlines inside
    // quotes stay in the argument.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            // Inside quotes only a quote, backtick, dollar or backslash can be escaped; any other
            // backslash stays literal.
            if (ch == u'\\' && i + 1 < text.size() &&
                QStringLiteral("\"`$\\").contains(text[i + 1]))
                current += text[++i];
            else if (ch == u'"')
                quoted = false;
            else
                current += ch;
        } else if (ch == u' ') {
            // Runs of blanks produce no empty arguments, since nothing has started between them.
            if (started)
                arguments += current;
            current.clear();
            started = false;
        } else {
            // An opening quote also starts an argument, so "" yields an empty argument rather than
            // none.
            started = true;
            if (ch == u'"')
                quoted = true;
            else
                current += ch;
        }
    }
    if (started)
        arguments += current;
    // "%%" is undone last and in every argument, so "100%%" reads back as "100%".
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The value of the first line "key=...", or a null string when there is none.
QString Value(const QString& path, const QString& key) {
    // An unreadable file gives an empty text, so every key then reads as a null string.
    const QStringList lines = ReadText(path).split(u'\n');
    for (const QString& line : lines) {
        // Localized keys such as Name[de]= do not match, because the "=" must follow the key
        // directly.
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

bool WriteFile(const QString& path, const QByteArray& content) {
    // Creates any missing parent folders; init relies on this for the program's nested folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Skips (after the other checks of the test have passed) when the tool is missing.
#define VERIFY_VALID(path)                                                                         \
    do {                                                                                           \
        if (validator_.isEmpty())                                                                  \
            QSKIP("desktop-file-validate is not installed");                                       \
        const QString complaints = Complaints(path);                                               \
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints));                                    \
    } while (false)

// The test functions use the QTest naming rules: each "_data" slot supplies the rows for the slot
// of the same name, and init and cleanup run around every test function.
class DesktopEntryTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void safeFileName_data();
    void safeFileName();
    void writesTheLayout_data();
    void writesTheLayout();
    void keepsEveryCharacter_data();
    void keepsEveryCharacter();
    void runsWindowsProgramThroughWine_data();
    void runsWindowsProgramThroughWine();
    void replacesAnExistingFile_data();
    void replacesAnExistingFile();
    void leavesAReadOnlyFile();
    void isExecutableForEveryone();
    void desktopsStartIt_data();
    void desktopsStartIt();
    void reportsWhyNothingWasWritten_data();
    void reportsWhyNothingWasWritten();
    void reportsUnwritableFolder();
    void reportsFullDisk();

  private:
    // Empty when desktop-file-validate has nothing to say about the file, else what it says.
    QString Complaints(const QString& path) const;

    // PATH as it was at start, restored after each test because the Wine test replaces it.
    QByteArray originalPath_;
    // Empty when desktop-file-validate was not found; then the validation macro skips.
    QString validator_;
    // Replaced in init, so each test gets a new folder, and QTemporaryDir removes the old one.
    std::unique_ptr<QTemporaryDir> dir_;
    // The file exists but is not made executable; the tests only need its path.
    QString program_; // a native program in a folder with a blank
};

void DesktopEntryTest::initTestCase() {
    // Saved once before any test, so every cleanup restores the same original value.
    originalPath_ = qgetenv("PATH");
    validator_ = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
}

void DesktopEntryTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The blank in "UT 2004" makes every test cover a program path that needs quoting in Exec.
    program_ = dir_->filePath(QStringLiteral("UT 2004/System/ut2004-bin"));
    QVERIFY(WriteFile(program_, "#!/bin/sh\n"));
}

void DesktopEntryTest::cleanup() {
    qputenv("PATH", originalPath_);
}

QString DesktopEntryTest::Complaints(const QString& path) const {
    QProcess process;
    // Merged channels, so warnings on stderr also count as complaints.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator_, {path});
    if (!process.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString output = QString::fromUtf8(process.readAll());
    // An exit code of 0 with output still returns that output, so any hint from the tool fails the
    // check.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("desktop-file-validate failed") : output;
    return output;
}

void DesktopEntryTest::safeFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("safe");

    QTest::newRow("plain") << "My Mod"
                           << "MyMod"
                           << "My Mod";
    // Apostrophes, dollars, percents and non-ASCII are kept: they are legal in file names and only
    // Exec needs them escaped.
    QTest::newRow("apostrophe, dollar, percent, non-ASCII kept") << "Bob's $5 100% Café 日本"
                                                                 << "x"
                                                                 << "Bob's $5 100% Café 日本";
    QTest::newRow("path separators") << R"(AC/DC\Live)"
                                     << "x"
                                     << "AC_DC_Live";
    QTest::newRow("characters Windows forbids") << R"(a<b>c:d"e|f?g*h)"
                                                << "x"
                                                << "a_b_c_d_e_f_g_h";
    // Each control character becomes one underscore, including tab, newline, ESC and DEL, so
    // "a\tb\nc" plus ESC and DEL becomes "a_b_c__".
    QTest::newRow("control characters") << "a\tb\nc\x1b\x7f"
                                        << "x"
                                        << "a_b_c__";
    // A shortcut that starts with a dot would be hidden.
    QTest::newRow("leading dot replaced") << ".hidden"
                                          << "x"
                                          << "_hidden";
    // Only the leading run of dots is replaced: "..a.." keeps its two trailing dots.
    QTest::newRow("leading dots replaced, later ones kept") << "..a.."
                                                            << "x"
                                                            << "__a..";
    // A name that is empty or only dots falls back; as "/" shows, a name that becomes only
    // underscores does not.
    QTest::newRow("empty falls back") << ""
                                      << "MyMod"
                                      << "MyMod";
    QTest::newRow("dot falls back") << "."
                                    << "MyMod"
                                    << "MyMod";
    QTest::newRow("two dots fall back") << ".."
                                        << "MyMod"
                                        << "MyMod";
    QTest::newRow("three dots fall back") << "..."
                                          << "MyMod"
                                          << "MyMod";
    QTest::newRow("a lone separator is a name") << "/"
                                                << "MyMod"
                                                << "_";
    QTest::newRow("fallback made safe") << ""
                                        << "My:Mod"
                                        << "My_Mod";
    // A mod folder may be named so: it still gets a shortcut.
    QTest::newRow("fallback only dots") << ".."
                                        << "..."
                                        << "___";
    // The right-to-left override is replaced, so a shown name cannot hide its real ending.
    QTest::newRow("bidirectional override") << "Invoice\u202Etxt.exe"
                                            << "x"
                                            << "Invoice_txt.exe";
    // With nothing to fall back to, the result is empty.
    QTest::newRow("both empty") << ""
                                << ""
                                << "";
}

void DesktopEntryTest::safeFileName() {
    QFETCH(QString, name);
    QFETCH(QString, fallback);
    QFETCH(QString, safe);
    QCOMPARE(platform::SafeFileName(name, fallback), safe);
}

void DesktopEntryTest::writesTheLayout_data() {
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("withIcon");
    // Comment lines are dropped when they are empty or equal to the name, and the Icon line is
    // dropped when there is no icon; each Exec argument is quoted, while Path is written raw.
    QTest::addColumn<QString>("expected"); // %1: the program, %2: its folder

    QTest::newRow("every field") << "MyMod" << true
                                 << "[Desktop Entry]\n"
                                    "Type=Application\n"
                                    "Version=1.4\n"
                                    "Name=My Mod\n"
                                    "Comment=MyMod\n"
                                    "Exec=\"%1\" \"-mod=MyMod\" \"-log\"\n"
                                    "Path=%2\n"
                                    "Icon=%1\n"
                                    "Terminal=false\nX-Fragdeck-Id=test\n";
    QTest::newRow("comment same as the name, no icon") << "My Mod" << false
                                                       << "[Desktop Entry]\n"
                                                          "Type=Application\n"
                                                          "Version=1.4\n"
                                                          "Name=My Mod\n"
                                                          "Exec=\"%1\" \"-mod=MyMod\" \"-log\"\n"
                                                          "Path=%2\n"
                                                          "Terminal=false\nX-Fragdeck-Id=test\n";
    QTest::newRow("no comment, no icon") << "" << false
                                         << "[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Version=1.4\n"
                                            "Name=My Mod\n"
                                            "Exec=\"%1\" \"-mod=MyMod\" \"-log\"\n"
                                            "Path=%2\n"
                                            "Terminal=false\nX-Fragdeck-Id=test\n";
}

void DesktopEntryTest::writesTheLayout() {
    QFETCH(QString, comment);
    QFETCH(bool, withIcon);
    QFETCH(QString, expected);
    const QString path = dir_->filePath(QStringLiteral("My Mod.desktop"));
    const platform::Shortcut entry =
        Entry(QStringLiteral("My Mod"), comment, program_, QStringList{"-mod=MyMod", "-log"},
              withIcon ? program_ : QString());

    QCOMPARE(FailureText(platform::WriteShortcut(path, entry)), QString());
    // Both placeholders are filled in one arg call, so the program path is never scanned again for
    // markers.
    QCOMPARE(ReadText(path), expected.arg(program_, QFileInfo(program_).path()));
    VERIFY_VALID(path);
}

void DesktopEntryTest::keepsEveryCharacter_data() {
    QTest::addColumn<QString>("text");     // in the name, the comment and an argument
    // Name and Comment use only string escapes: a leading blank becomes \s, but the trailing one
    // stays as it is.
    QTest::addColumn<QString>("value");    // Name= in the file; Comment= is it + " (about)"
    QTest::addColumn<QString>("argument"); // "-mod=" + text in the file's Exec

    QTest::newRow("apostrophe") << "Bob's Mod"
                                << "Bob's Mod"
                                << R"("-mod=Bob's Mod")";
    // In Exec a quote, dollar or backtick gets a quoting backslash, which string escaping then
    // doubles, so a quote appears in the file as \\".
    QTest::newRow("double quote") << R"(Say "Hi")"
                                  << R"(Say "Hi")"
                                  << R"("-mod=Say \\"Hi\\"")";
    QTest::newRow("blanks at the ends") << " Spaced Out "
                                        << R"(\sSpaced Out )"
                                        << R"("-mod= Spaced Out ")";
    QTest::newRow("slash") << "AC/DC"
                           << "AC/DC"
                           << R"("-mod=AC/DC")";
    // A backslash doubles twice in Exec, once for quoting and once for string escaping, giving
    // four; in Name it only doubles once.
    QTest::newRow("backslash") << R"(C:\Mods\)"
                               << R"(C:\\Mods\\)"
                               << R"("-mod=C:\\\\Mods\\\\")";
    QTest::newRow("dollar") << "$HOME Mod"
                            << "$HOME Mod"
                            << R"("-mod=\\$HOME Mod")";
    // Percent is doubled only in Exec, where a lone %f would be a field code the desktop replaces.
    QTest::newRow("percent") << "100% Mod %f"
                             << "100% Mod %f"
                             << R"("-mod=100%% Mod %%f")";
    QTest::newRow("backtick") << "`id` Mod"
                              << "`id` Mod"
                              << R"("-mod=\\`id\\` Mod")";
    QTest::newRow("non-ASCII") << "Café Über 日本"
                               << "Café Über 日本"
                               << R"("-mod=Café Über 日本")";
    // Tab and newline appear as \t and \n escapes in both places, never as raw characters that
    // would break the line.
    QTest::newRow("tab and newline") << "Line\tOne\nTwo"
                                     << R"(Line\tOne\nTwo)"
                                     << R"("-mod=Line\tOne\nTwo")";
    // Shell characters need no escape inside the quotes.
    QTest::newRow("shell characters") << "a;b|c&d<e>(f)*?#~"
                                      << "a;b|c&d<e>(f)*?#~"
                                      << R"("-mod=a;b|c&d<e>(f)*?#~")";
}

void DesktopEntryTest::keepsEveryCharacter() {
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, argument);
    const QString path = dir_->filePath(QStringLiteral("Mod.desktop"));
    const QStringList arguments{"-mod=" + text, "-log"};
    // The same text goes into the name, the comment and an argument, so one row checks all three
    // encodings.
    const platform::Shortcut entry = Entry(text, text + " (about)", program_, arguments, program_);

    QCOMPARE(FailureText(platform::WriteShortcut(path, entry)), QString());
    QCOMPARE(Value(path, QStringLiteral("Name")), value);
    QCOMPARE(Value(path, QStringLiteral("Comment")), value + " (about)");
    const QString exec = Value(path, QStringLiteral("Exec"));
    // The exact text is checked first, then the independent parse, which must give back the
    // program followed by the arguments unchanged.
    QCOMPARE(exec, '"' + program_ + "\" " + argument + " \"-log\"");
    QCOMPARE(ExecArguments(exec), QStringList{program_} + arguments);
    VERIFY_VALID(path);
}

void DesktopEntryTest::runsWindowsProgramThroughWine_data() {
    QTest::addColumn<bool>("wineOnPath");
    QTest::newRow("wine on PATH: its absolute path") << true;
    QTest::newRow("no wine on PATH: the bare name") << false;
}

void DesktopEntryTest::runsWindowsProgramThroughWine() {
    QFETCH(bool, wineOnPath);
    const QString bin = dir_->filePath(QStringLiteral("bin"));
    QString wine = QStringLiteral("wine");
    // The fake wine only needs to be an owner-executable file in PATH for a lookup to find it.
    if (wineOnPath) {
        wine = bin + QStringLiteral("/wine");
        QVERIFY(WriteFile(wine, "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(wine, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Needed for the row without wine, where WriteFile has not created the folder.
    QVERIFY(QDir().mkpath(bin));
    // PATH holds only this folder, so a real wine elsewhere on the machine cannot be found.
    qputenv("PATH", QFile::encodeName(bin));
    const QString exe = dir_->filePath(QStringLiteral("UT 2004/System/UT2004.exe"));
    // The length is given because the content has an embedded NUL; the file starts with "MZ" like
    // a Windows program.
    QVERIFY(WriteFile(exe, QByteArray("MZ\x90\0", 4)));
    const QString path = dir_->filePath(QStringLiteral("My Mod.desktop"));
    const platform::Shortcut entry = Entry(QStringLiteral("My Mod"), QStringLiteral("MyMod"), exe,
                                           QStringList{"-mod=MyMod"}, exe);

    QCOMPARE(FailureText(platform::WriteShortcut(path, entry)), QString());
    // Expected: wine, by its absolute path if it was found and by its bare name otherwise, then
    // the program and its arguments.
    QCOMPARE(ExecArguments(Value(path, QStringLiteral("Exec"))),
             QStringList({wine, exe, "-mod=MyMod"}));
    VERIFY_VALID(path);
}

void DesktopEntryTest::replacesAnExistingFile_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("existing");

    QTest::newRow("the same shortcut again") << "My Mod.desktop"
                                             << "shortcut";
    QTest::newRow("hidden shortcut again") << ".My Mod.desktop"
                                           << "shortcut";
    QTest::newRow("link to another file") << "My Mod.desktop"
                                          << "link";
}

void DesktopEntryTest::replacesAnExistingFile() {
    QFETCH(QString, fileName);
    QFETCH(QString, existing);
    const QString desktop = dir_->filePath(QStringLiteral("Desktop"));
    const QString path = desktop + u'/' + fileName;
    const QString target = dir_->filePath(QStringLiteral("elsewhere/notes.txt"));
    QVERIFY(WriteFile(target, "keep me"));
    QVERIFY(QDir().mkpath(desktop));
    // Before the write, the path holds either a shortcut written by the same code or a symbolic
    // link to another file.
    if (existing == u"shortcut") {
        const platform::Shortcut old = Entry(QStringLiteral("Old"), {}, program_, {}, {});
        QCOMPARE(FailureText(platform::WriteShortcut(path, old)), QString());
    } else {
        QVERIFY(QFile::link(target, path));
    }
    const platform::Shortcut entry = Entry(QStringLiteral("New"), {}, program_, {}, {});

    QCOMPARE(FailureText(platform::WriteShortcut(path, entry)), QString());
    // Exactly one entry with the same name remains: no second copy and no leftover temporary file.
    QCOMPARE(QDir(desktop).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot),
             QStringList{fileName});
    // The link itself is replaced rather than followed, so the file it pointed to keeps its
    // content.
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(Value(path, QStringLiteral("Name")), QStringLiteral("New"));
    QCOMPARE(ReadText(target), QStringLiteral("keep me"));
}

// A file the player made read-only is theirs to keep, though root could replace it.
void DesktopEntryTest::leavesAReadOnlyFile() {
    const QString path = dir_->filePath(QStringLiteral("My Mod.desktop"));
    QVERIFY(WriteFile(path, "old"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    const platform::Shortcut entry = Entry(QStringLiteral("New"), {}, program_, {}, {});

    // No root skip guards this row, so the refusal has to hold even where the file system would
    // let the write through.
    QCOMPARE(FailureText(platform::WriteShortcut(path, entry)),
             QStringLiteral("the shortcut \"%1\" cannot be written").arg(path));
    QCOMPARE(ReadText(path), QStringLiteral("old"));
    const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    // The User bits depend on who runs the test, so they are masked out; what is left must still
    // be owner-read only.
    QCOMPARE(QFile::permissions(path) & ~userBits, QFile::ReadOwner);
    // No hidden temporary file matching this pattern may remain after the refusal.
    QCOMPARE(
        QDir(dir_->path()).entryList({QStringLiteral(".fragdeck-*")}, QDir::Files | QDir::Hidden),
        QStringList());
}

void DesktopEntryTest::isExecutableForEveryone() {
    const QString path = dir_->filePath(QStringLiteral("My Mod.desktop"));
    const platform::Shortcut entry = Entry(QStringLiteral("My Mod"), {}, program_, {}, {});

    QCOMPARE(FailureText(platform::WriteShortcut(path, entry)), QString());
    const QFile::Permissions mask = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Expected mode rwxr-xr-x: everyone may read and run the shortcut, and only the owner may
    // change it.
    QCOMPARE(QFile::permissions(path) & mask,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// Read and started by GLib, as GNOME and most file managers do: a program whose path holds
// characters that are special to desktop entries still starts, with its arguments as written.
void DesktopEntryTest::desktopsStartIt_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("blanks") << "UT 2004";
    QTest::newRow("percent") << "100% UT";
    QTest::newRow("quotes and dollar") << R"(It's "$HOME")";
    // The slash makes a nested folder, so both levels hold non-ASCII names.
    QTest::newRow("non-ASCII") << "Jeux/Épée ☃";
}

void DesktopEntryTest::desktopsStartIt() {
    QFETCH(QString, folder);
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("no gio (libglib2.0-bin) to launch with");
    const QString record = dir_->filePath(QStringLiteral("record"));
    const QString program = dir_->filePath(folder + QStringLiteral("/System/UT2004"));
    // The script writes its arguments one per line to a side file and then renames it, so the
    // record appears only once it is complete.
    QVERIFY(
        WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.part\" && mv \"$0.part\" '" +
                               QFile::encodeName(record) + "'\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A percent, quotes and $HOME must reach the program literally, without being expanded by the
    // desktop or a shell.
    const QStringList arguments{"-mod=100% Mod", R"(-ini="My Settings.ini")", "$HOME"};
    const QString path = dir_->filePath(QStringLiteral("Mod.desktop"));
    QCOMPARE(FailureText(platform::WriteShortcut(
                 path, Entry(QStringLiteral("Mod"), {}, program, arguments, {}))),
             QString());
    QCOMPARE(Complaints(path), QString());

    QProcess launch;
    launch.start(gio, {QStringLiteral("launch"), path});
    // gio can return before the program ends, hence the wait for the record below.
    QVERIFY(launch.waitForFinished());
    QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QCOMPARE(ReadText(record), arguments.join(u'\n') + u'\n');
}

void DesktopEntryTest::reportsWhyNothingWasWritten_data() {
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("folderInTheWay");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason"); // a part of it

    // The missing folder must be reported and must not be created, unlike WriteFile here, which
    // does create parent folders.
    QTest::newRow("missing desktop folder")
        << "No Desktop/My Mod.desktop" << false << QStringList{"-log"} << "does not exist";
    // A folder at the shortcut's path cannot be replaced, and it must still be there afterwards as
    // a folder and not a file.
    QTest::newRow("folder at the shortcut's path")
        << "My Mod.desktop" << true << QStringList{"-log"} << "cannot be written";
    // An ESC in an argument is refused rather than escaped, so nothing is written.
    QTest::newRow("control character in an argument")
        << "My Mod.desktop" << false << QStringList{"-mod=Bad\x1bMod"} << "control character";
}

void DesktopEntryTest::reportsWhyNothingWasWritten() {
    QFETCH(QString, relativePath);
    QFETCH(bool, folderInTheWay);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const QString path = dir_->filePath(relativePath);
    if (folderInTheWay)
        QVERIFY(QDir().mkpath(path));
    const platform::Shortcut entry = Entry(QStringLiteral("My Mod"), {}, program_, arguments, {});

    const QString actual = FailureText(platform::WriteShortcut(path, entry));
    QVERIFY2(actual.contains(reason), qPrintable(actual));
    // Checks isFile and not exists, because in the folder row a folder stays at the path.
    QVERIFY(!QFileInfo(path).isFile());
    QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("No Desktop"))));
}

void DesktopEntryTest::reportsUnwritableFolder() {
    const QString desktop = dir_->filePath(QStringLiteral("Desktop"));
    QVERIFY(QDir().mkpath(desktop));
    // Owner read and search only; as root the folder stays writable, so the test skips.
    QVERIFY(QFile::setPermissions(desktop, QFile::ReadOwner | QFile::ExeOwner));
    if (QFileInfo(desktop).isWritable())
        QSKIP("this user can write a read-only folder (root)");
    const platform::Shortcut entry = Entry(QStringLiteral("My Mod"), {}, program_, {}, {});

    const QString actual =
        FailureText(platform::WriteShortcut(desktop + QStringLiteral("/My Mod.desktop"), entry));
    QVERIFY2(actual.contains(u"cannot be written"), qPrintable(actual));
    // Write permission comes back so that the temporary folder can be removed.
    QVERIFY(QFile::setPermissions(desktop, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void DesktopEntryTest::reportsFullDisk() {
#ifdef Q_OS_UNIX
    const QString path = dir_->filePath(QStringLiteral("My Mod.desktop"));
    const platform::Shortcut entry = Entry(QStringLiteral("My Mod"), {}, program_, {}, {});

    QString actual;
    {
        // Held only in this block, so the checks below run with the disk back to normal.
        const FullDisk fullDisk;
        QVERIFY(fullDisk.active());
        actual = FailureText(platform::WriteShortcut(path, entry));
    }

    QVERIFY2(actual.contains(u"cannot be written"), qPrintable(actual));
    QVERIFY(!QFileInfo::exists(path));
    // The program sits in a subfolder, so any file in the top folder would be the shortcut or a
    // leftover temporary file; none may remain.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
#else
    QSKIP("needs a file size limit");
#endif
}

// Runs the tests with a core application only, with no GUI needed.
QTEST_GUILESS_MAIN(DesktopEntryTest)
#include "DesktopEntryTest.moc"
