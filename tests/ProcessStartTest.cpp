/*
 * Tests platform::StartProgram by having it launch small shell scripts written into a fresh
 * temporary folder, then reading back the record those scripts leave. Command wraps a program and
 * its arguments into a platform::CommandLine, and FailureText turns the result into text that is
 * empty on success. Recorded parses the record file. init gives each test its own folder and
 * exports the record path through FRAGDECK_RECORD, so the started program inherits it. cleanup
 * restores PATH and the working folder, which several tests change.
 */
#include "platform/ProcessStart.h"

#include "platform/FileNames.h"
#include "support/Failures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// The second field holds the arguments joined by blanks with a leading blank, so {"-mod=My Mod",
// "-log"} gives " -mod=My Mod -log". That text cannot tell the blank inside the first argument
// from a separator, so passesArgumentsExactly can only succeed if each list element arrives as one
// argument.
platform::CommandLine Command(const QString& program, const QStringList& arguments) {
    return {program, QLatin1Char(' ') + arguments.join(QLatin1Char(' ')), arguments, {}};
}

} // namespace

// The stand-in programs are shell scripts that record who ran (their tag) and the arguments they
// received, one per line after their count, in the file named by $FRAGDECK_RECORD. The record
// appears whole (written aside, then renamed), so a test can wait for it to exist.
class ProcessStartTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void passesArgumentsExactly_data();
    void passesArgumentsExactly();
    void startsWindowsProgramThroughWine();
    void neverStartsFromTheWorkingFolder_data();
    void neverStartsFromTheWorkingFolder();
    void startsInTheProgramsFolder();
    void passesNamesThatAreNotUtf8();
    void refusesNamesWineCannotPass();
    void reportsWhyNothingStarted_data();
    void reportsWhyNothingStarted();

  private:
    QString WriteFile(const QString& relative, const QByteArray& content, bool executable);
    QString WriteRecorder(const QString& relative, const QByteArray& tag);
    // The record's lines: the tag, then the arguments; nullopt while there is none.
    std::optional<QStringList> Recorded() const;

    // Saved once in initTestCase, so that cleanup can put PATH and the working folder back after
    // tests that prepend a wine folder, empty PATH or change folder.
    QByteArray originalPath_;
    QString originalFolder_;
    // Replaced in init, which deletes the previous test's folder together with everything written
    // into it.
    std::unique_ptr<QTemporaryDir> dir_;
    QString record_;
};

void ProcessStartTest::initTestCase() {
    originalPath_ = qgetenv("PATH");
    originalFolder_ = QDir::currentPath();
}

void ProcessStartTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    record_ = dir_->filePath(QStringLiteral("record.txt"));
    // Set in this process's environment, so every started program inherits the record path.
    qputenv("FRAGDECK_RECORD", QFile::encodeName(record_));
}

void ProcessStartTest::cleanup() {
    qputenv("PATH", originalPath_);
    QDir::setCurrent(originalFolder_);
}

// Creates missing parent folders, writes the content, and grants owner read and write plus owner
// execute only when asked; it returns an empty path when opening or writing fails.
QString ProcessStartTest::WriteFile(const QString& relative, const QByteArray& content,
                                    bool executable) {
    const QString path = dir_->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    return path;
}

// The script prints "$@" in quotes, one argument per line, so shell characters stay text only if
// nothing expanded them before the script ran. An argument holding a newline would split across
// lines; no row uses one.
QString ProcessStartTest::WriteRecorder(const QString& relative, const QByteArray& tag) {
    return WriteFile(relative,
                     "#!/bin/sh\n"
                     "{ echo " +
                         tag +
                         "; echo \"$#\"; printf '%s\\n' \"$@\"; } > \"$FRAGDECK_RECORD.part\"\n"
                         "mv \"$FRAGDECK_RECORD.part\" \"$FRAGDECK_RECORD\"\n",
                     true);
}

// With arguments {"", "x", ""} the file holds "native\n3\n\nx\n\n", which splits into native, 3,
// "", x, "", "". mid(2, 3) keeps the three arguments and drops the piece after the final newline.
// With no arguments printf still writes one newline, so "native\n0\n\n" yields the tag alone.
std::optional<QStringList> ProcessStartTest::Recorded() const {
    QFile file(record_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Fewer than two lines yields a one-element list, which fails any comparison with readable
    // text instead of indexing past the end.
    if (lines.size() < 2)
        return QStringList{QStringLiteral("unreadable record")};
    const qsizetype count = lines[1].toInt();
    return QStringList{lines[0]} + lines.mid(2, count);
}

void ProcessStartTest::passesArgumentsExactly_data() {
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("none") << QStringList{};
    QTest::newRow("blank inside one argument") << QStringList{"-mod=My Mod", "-log"};
    QTest::newRow("quotes") << QStringList{R"(say "hi")", "it's", R"(")"};
    QTest::newRow("leading dashes") << QStringList{"-", "--", "--help"};
    QTest::newRow("non-ASCII") << QStringList{"-mod=Café", "Über", "日本"};
    QTest::newRow("shell characters stay text")
        << QStringList{"$HOME", "`id`", "*", "a;b|c&d", R"(C:\UT2004\)", "~"};
    QTest::newRow("empty arguments") << QStringList{"", "x", ""};
}

void ProcessStartTest::passesArgumentsExactly() {
    QFETCH(QStringList, arguments);
    const QString program = WriteRecorder(QStringLiteral("My Game/game-bin"), "native");

    // Success is an empty failure text; the record is then polled for up to 10 seconds, since the
    // program runs on its own.
    QCOMPARE(FailureText(platform::StartProgram(Command(program, arguments))), QString());
    QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
    QCOMPARE(*Recorded(), QStringList{"native"} + arguments);
}

void ProcessStartTest::startsWindowsProgramThroughWine() {
    const QString wine = WriteRecorder(QStringLiteral("bin/wine"), "wine");
    // The folder holding the wine script is put first on PATH, so it is found before any installed
    // wine.
    qputenv("PATH", QFile::encodeName(QFileInfo(wine).absolutePath()) + ':' + originalPath_);
    // Windows executables copied to Linux usually lack the executable bit; Wine does not need it.
    const QString exe = WriteFile(QStringLiteral("UT 2004/System/UT2004.exe"),
                                  QByteArray("MZ\x90\0\3\0", 6), false);
    const QStringList arguments{"-mod=My Mod", "-log"};

    QCOMPARE(FailureText(platform::StartProgram(Command(exe, arguments))), QString());
    QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
    // Wine must receive the executable's path first, then the arguments unchanged.
    QCOMPARE(*Recorded(), QStringList({"wine", exe}) + arguments);
}

// Whatever stands in the folder Fragdeck was started from is never started: a bare name is a
// program that was looked for on PATH and is not there.
void ProcessStartTest::neverStartsFromTheWorkingFolder_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reason");
    QTest::newRow("bare name") << "game-bin"
                               << R"(it is not installed (no "game-bin" on PATH))";
    QTest::newRow("relative path") << "./game-bin"
                                   << "the file does not exist";
    QTest::newRow("relative path below") << "System/game-bin"
                                         << "the file does not exist";
}

void ProcessStartTest::neverStartsFromTheWorkingFolder() {
    QFETCH(QString, program);
    QFETCH(QString, reason);
    WriteRecorder(QStringLiteral("game/game-bin"), "working folder");
    WriteRecorder(QStringLiteral("game/System/game-bin"), "working folder");
    // Both scripts sit below the new working folder, so any record would mean the name was
    // resolved against it.
    QVERIFY(QDir::setCurrent(dir_->filePath(QStringLiteral("game"))));

    QCOMPARE(FailureText(platform::StartProgram(Command(program, {"-log"}))), reason);
    // The 300 ms give a wrongly started script time to write its record before its absence is
    // checked.
    QTest::qWait(300);
    QVERIFY(!Recorded().has_value());
}

void ProcessStartTest::startsInTheProgramsFolder() {
    // The older Linux port finds its files from its own folder, as Windows programs do.
    const QString program = WriteFile(QStringLiteral("UT2004/System/ut2004-bin"),
                                      "#!/bin/sh\npwd > \"$FRAGDECK_RECORD.part\"\n"
                                      "mv \"$FRAGDECK_RECORD.part\" \"$FRAGDECK_RECORD\"\n",
                                      true);

    QCOMPARE(FailureText(platform::StartProgram(Command(program, {}))), QString());
    QTRY_VERIFY_WITH_TIMEOUT(Recorded().has_value(), 10000);
    // The only recorded line is the folder the script ran in, compared with the program's folder
    // with symbolic links resolved.
    QCOMPARE(Recorded()->first(), QFileInfo(program).canonicalPath());
}

void ProcessStartTest::passesNamesThatAreNotUtf8() {
    // A folder unpacked from a Windows archive: "Café" in Windows-1252.
    const QByteArray name("-mod=Caf\xE9");
    const QString program = WriteFile(QStringLiteral("game-bin"),
                                      "#!/bin/sh\nprintf '%s' \"$1\" > \"$FRAGDECK_RECORD.part\"\n"
                                      "mv \"$FRAGDECK_RECORD.part\" \"$FRAGDECK_RECORD\"\n",
                                      true);

    QCOMPARE(
        FailureText(platform::StartProgram(Command(program, {platform::DecodeFileName(name)}))),
        QString());
    // The record is read as raw bytes rather than through Recorded, since UTF-8 decoding would
    // replace the lone non-UTF-8 byte; printf '%s' writes no newline, so the file holds exactly
    // the argument.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record_), 10000);
    QFile record(record_);
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(record.readAll(), name);
}

void ProcessStartTest::refusesNamesWineCannotPass() {
    const QString wine = WriteRecorder(QStringLiteral("bin/wine"), "wine");
    qputenv("PATH", QFile::encodeName(QFileInfo(wine).absolutePath()) + ':' + originalPath_);
    // The executable bit is left off, as for the Windows program in
    // startsWindowsProgramThroughWine.
    const QString exe = WriteFile(QStringLiteral("System/UT2004.exe"), "MZ", false);

    const QString actual = FailureText(
        platform::StartProgram(Command(exe, {platform::DecodeFileName("-mod=Caf\xE9")})));
    QVERIFY2(actual.contains(u"not UTF-8"), qPrintable(actual));
    QTest::qWait(300);
    // Refusal happens before launch, so wine must leave no record.
    QVERIFY(!Recorded().has_value());
}

void ProcessStartTest::reportsWhyNothingStarted_data() {
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("reason"); // a part of it; empty: the system's own words

    // A null QByteArray() means no file is written, while any literal, even an empty one, is not
    // null.
    QTest::newRow("missing file") << QByteArray() << false << "does not exist";
    QTest::newRow("Windows program without Wine")
        << QByteArray("MZ\x90\0", 4) << true << R"(Wine is not installed (no "wine" on PATH))";
    QTest::newRow("native file not executable")
        << QByteArray("#!/bin/sh\n") << false << "not executable";
    QTest::newRow("interpreter missing") << QByteArray("#!/nonexistent/sh\n") << true << "";
}

void ProcessStartTest::reportsWhyNothingStarted() {
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(QString, reason);
    // An empty PATH folder: no wine to be found.
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("empty"))));
    // PATH holds only the empty folder, so the lookup for wine fails.
    qputenv("PATH", QFile::encodeName(dir_->filePath(QStringLiteral("empty"))));
    const QString program =
        content.isNull() ? dir_->filePath(QStringLiteral("System/UT2004.exe"))
                         : WriteFile(QStringLiteral("System/UT2004.exe"), content, executable);

    const QString actual = FailureText(platform::StartProgram(Command(program, {"-log"})));
    // QString::contains with an empty reason is always true, so the interpreter row requires only
    // some non-empty failure text.
    QVERIFY2(!actual.isEmpty() && actual.contains(reason), qPrintable(actual));
}

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication, since no windows are needed.
QTEST_GUILESS_MAIN(ProcessStartTest)
#include "ProcessStartTest.moc"
