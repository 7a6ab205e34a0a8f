/*
 * Data-driven test of platform::SplitCommandLine, which splits one command-line string into
 * arguments by the Windows rules. Under those rules blanks and tabs separate arguments, and double
 * quotes group text and may open or close mid-word. Backslashes stay literal unless a quote
 * follows them; then each pair becomes one backslash, and an odd one left over makes the quote
 * literal. splits_data adds one row per case with the input text and the expected list, and QtTest
 * runs splits once for each row.
 */
#include "platform/WindowsCommandLine.h"

#include <QTest>

class WindowsCommandLineTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void splits_data();
    void splits();
};

// The column names must match the names fetched in splits, or the fetch fails at run time.
void WindowsCommandLineTest::splits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");

    // The examples Microsoft gives for parsing C++ command-line arguments.
    QTest::newRow("quotes group") << R"("a b c" d e)" << QStringList{"a b c", "d", "e"};
    QTest::newRow("escaped quote, escaped backslash")
        << R"("ab\"c" "\\" d)" << QStringList{R"(ab"c)", R"(\)", "d"};
    QTest::newRow("backslashes literal, quotes mid-word")
        << R"(a\\\b d"e f"g h)" << QStringList{R"(a\\\b)", "de fg", "h"};
    // Three backslashes before a quote give one backslash, and the third makes the quote literal,
    // so nothing opens and the blank still splits.
    QTest::newRow("odd backslashes before quote")
        << R"(a\\\"b c d)" << QStringList{R"(a\"b)", "c", "d"};
    // Four backslashes before a quote give two, and the quote is left to open a group, so "b c"
    // joins the first argument.
    QTest::newRow("even backslashes before quote")
        << R"(a\\\\"b c" d e)" << QStringList{R"(a\\b c)", "d", "e"};
    // Inside quotes, a doubled quote yields one literal quote and the text stays quoted, so the
    // rest of the line is one argument.
    QTest::newRow("doubled quote inside quotes") << R"(a"b"" c d)" << QStringList{R"(ab" c d)"};

    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("blanks and tabs only") << " \t  " << QStringList{};
    QTest::newRow("leading and trailing blanks") << "  -log  " << QStringList{"-log"};
    QTest::newRow("tabs separate") << "a\tb \t c" << QStringList{"a", "b", "c"};
    QTest::newRow("tab kept inside quotes") << "\"a\tb\"" << QStringList{"a\tb"};
    QTest::newRow("mod name with a blank splits")
        << " -mod=My Mod -log" << QStringList{"-mod=My", "Mod", "-log"};
    QTest::newRow("quoted mod name")
        << R"( "-mod=My Mod" -log -1024x768)" << QStringList{"-mod=My Mod", "-log", "-1024x768"};
    QTest::newRow("quoted value after the switch")
        << R"( -mod="Alien Swarm" -log)" << QStringList{"-mod=Alien Swarm", "-log"};
    QTest::newRow("empty quotes are an empty argument") << R"(a "" b)" << QStringList{"a", "", "b"};
    QTest::newRow("only empty quotes") << R"("")" << QStringList{""};
    QTest::newRow("unclosed quote runs to the end") << R"(a "b c)" << QStringList{"a", "b c"};
    // An opened quote marks an argument even when no character follows, so the result holds one
    // empty string rather than none.
    QTest::newRow("lone quote") << R"(")" << QStringList{""};
    QTest::newRow("trailing backslashes literal")
        << R"(C:\UT2004\ x\\)" << QStringList{R"(C:\UT2004\)", R"(x\\)"};
    QTest::newRow("doubled quote outside quotes opens and closes")
        << R"(a""b c)" << QStringList{"ab", "c"};
    // The first quote opens, the escaped quote is literal, and the doubled quote inside quotes
    // adds a second literal quote, which leaves the text quoted to the end.
    QTest::newRow("escaped quote then doubled quote inside quotes")
        << R"("\""" x)" << QStringList{R"("" x)"};
    QTest::newRow("single quotes are ordinary") << "'a b'" << QStringList{"'a", "b'"};
    QTest::newRow("non-ASCII") << "-mod=Café 日本" << QStringList{"-mod=Café", "日本"};
}

void WindowsCommandLineTest::splits() {
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    QCOMPARE(platform::SplitCommandLine(text), arguments);
}

QTEST_GUILESS_MAIN(WindowsCommandLineTest)
#include "WindowsCommandLineTest.moc"
