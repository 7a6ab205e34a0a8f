/*
 * Table-driven tests of how a mod package's entry names are checked and normalised, and how a list
 * of entries becomes an install plan. Each `_data` slot fills rows of inputs and expected
 * outcomes, and its paired slot fetches one row. That slot then calls NormaliseEntryName or
 * PlanLayout and compares either the Result's value or its Failure. Placements are compared as
 * "source > target" strings built by Spelt, and entry lists reach PlanLayout as a vector built by
 * Files. Refusals are checked by reason and by a detail string naming what the planner found, so
 * the wording and order of that detail are part of what is tested.
 */
#include "install/Layout.h"

#include "install/EntryPath.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Kind = InstallLayout::Kind;

// "source > target", one per file, as a table spells placements.
QStringList Spelt(const std::vector<Placement>& files) {
    // Placements are appended in the order PlanLayout returns them, so comparing with the expected
    // list checks that order as well as the content.
    QStringList spelt;
    for (const Placement& file : files)
        spelt.append(file.source + u" > "_s + file.target);
    return spelt;
}

// PlanLayout takes a std::vector, so the table's QStringList is copied element by element in its
// own order.
std::vector<QString> Files(const QStringList& names) {
    return {names.cbegin(), names.cend()};
}

// A game folder of the Windows build.
const QStringList WindowsGame = {u"Animations"_s, u"Benchmark"_s, u"ForceFeedback"_s, u"Help"_s,
                                 u"KarmaData"_s,  u"Manual"_s,    u"Maps"_s,          u"Music"_s,
                                 u"Sounds"_s,     u"Speech"_s,    u"StaticMeshes"_s,  u"System"_s,
                                 u"Textures"_s,   u"Web"_s};

} // namespace

// QTest runs each private slot once per row of the slot of the same name ending in `_data`, which
// it calls first to build that table.
class LayoutTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void normalise_data();
    void normalise();
    void nameRefused_data();
    void nameRefused();
    void plan_data();
    void plan();
    void umod_data();
    void umod();
    void planRefused_data();
    void planRefused();
};

// Rows that NormaliseEntryName must accept, each with the exact name it must return.
void LayoutTest::normalise_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << u"System/MyMod.u"_s << u"System/MyMod.u"_s;
    // A backslash is treated as a separator and rewritten as a forward slash, so names from
    // Windows-made archives come out the same as any other.
    QTest::newRow("backslashes") << u"System\\MyMod.u"_s << u"System/MyMod.u"_s;
    // Empty parts and "." parts are dropped: "./a//b/./c.u" splits into ".", "a", "", "b", ".",
    // "c.u" and keeps "a", "b", "c.u".
    QTest::newRow("empty and dot parts") << u"./a//b/./c.u"_s << u"a/b/c.u"_s;
    // A folder entry's trailing separator leaves an empty last part, which is dropped like any
    // other empty part.
    QTest::newRow("folder entry's slash") << u"a\\b\\"_s << u"a/b"_s;
    // A ".." removes the part before it: "a", "b", "..", "c.u" folds to "a", "c.u".
    QTest::newRow("dot-dot inside folded") << u"a/b/../c.u"_s << u"a/c.u"_s;
    // Folding may return to the top, as long as no step goes above it: "a", "..", "c.u" leaves
    // "c.u".
    QTest::newRow("dot-dot back to the top") << u"a\\..\\c.u"_s << u"c.u"_s;
    // Only parts that are exactly "." or ".." are special; names that start with or contain dots
    // are kept as written.
    QTest::newRow("dots within names") << u"..a/b..c/.x"_s << u"..a/b..c/.x"_s;
    // A leading blank is kept; only a trailing blank is refused, as a later refused row shows for
    // a folder part.
    QTest::newRow("leading blank") << u" a.u"_s << u" a.u"_s;
    // Letter case is never changed here; matching against the game's folders ignores case later,
    // in PlanLayout.
    QTest::newRow("case kept") << u"MAPS/dm-A.UT2"_s << u"MAPS/dm-A.UT2"_s;
    // Accented letters, CJK and a character outside the BMP, stored in QString as a surrogate
    // pair, all pass when the pair is whole.
    QTest::newRow("not UTF-8 alike") << u"Maps/Café 中 😀.ut2"_s << u"Maps/Café 中 😀.ut2"_s;
    // Names that only contain or resemble a device name are accepted: COM10 and LPT0 have port
    // numbers outside 1 to 9, and CONSOLE, NULL, xAUX and CON_x are not device names.
    QTest::newRow("device names' look-alikes") << u"CONSOLE.u/COM10/LPT0/NULL.u/xAUX/CON_x"_s
                                               << u"CONSOLE.u/COM10/LPT0/NULL.u/xAUX/CON_x"_s;
    // 1024 ASCII characters pass and 1025 are refused in nameRefused_data, so the bound includes
    // 1024.
    QTest::newRow("at the length bound, ASCII") << QString(1024, u'a') << QString(1024, u'a');
    // Each 'é' takes two bytes in UTF-8, so 512 of them make 1024 bytes and pass while 513 make
    // 1026 and are refused: the bound counts encoded bytes, not QChars.
    QTest::newRow("at the length bound, UTF-8") << QString(512, u'é') << QString(512, u'é');
}

// A refusal fails the row with the Failure's detail, so the report shows why the name was rejected
// instead of a bare mismatch.
void LayoutTest::normalise() {
    QFETCH(QString, raw);
    QFETCH(QString, name);

    const Result<QString> normalised = NormaliseEntryName(raw);
    if (!normalised.Succeeded())
        QFAIL(qPrintable(normalised.Why().detail));
    QCOMPARE(normalised.Value(), name);
}

// Rows that NormaliseEntryName must refuse, each with the Reason it must give; nameRefused also
// expects the detail to be the raw input.
void LayoutTest::nameRefused_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<Reason>("reason");

    // A leading separator makes the name absolute, whichever slash it uses.
    QTest::newRow("absolute") << u"/etc/passwd"_s << Reason::EntryNameAbsolute;
    QTest::newRow("absolute, backslash") << u"\\Windows\\win.ini"_s << Reason::EntryNameAbsolute;
    // Two leading backslashes make a network share; it is refused as absolute, not read as an
    // empty part that could be dropped.
    QTest::newRow("network share") << u"\\\\server\\share\\x.u"_s << Reason::EntryNameAbsolute;
    QTest::newRow("drive letter") << u"C:\\UT2004\\System\\x.u"_s << Reason::EntryNameAbsolute;
    // A letter and a colon at the start count as a drive even with no separator after them; a
    // colon anywhere else is refused as invalid instead, as the stream row shows.
    QTest::newRow("drive-relative") << u"c:x.u"_s << Reason::EntryNameAbsolute;
    // A ".." with nothing before it would leave the package's root.
    QTest::newRow("dot-dot at the start") << u"../x.u"_s << Reason::EntryNameLeaves;
    QTest::newRow("dot-dot, backslash") << u"..\\..\\x.u"_s << Reason::EntryNameLeaves;
    // "a", "b" are removed by the first two ".." parts and the third goes above the top, so the
    // name is refused although a part follows.
    QTest::newRow("dot-dot leaving after folding")
        << u"a/b/../../../x"_s << Reason::EntryNameLeaves;
    // The check is made at each step, not on the result: "a/.." is at the top, the next ".."
    // leaves it, and coming back to "a/x" afterwards does not save the name.
    QTest::newRow("dot-dot leaving, then back") << u"a/../../a/x"_s << Reason::EntryNameLeaves;
    // Device names are refused as a whole part, ignoring letter case.
    QTest::newRow("device") << u"NUL"_s << Reason::EntryNameDevice;
    // A device name stays a device with any extension, even several, and in any part, not only the
    // first.
    QTest::newRow("device with extension") << u"System/nul.tar.gz"_s << Reason::EntryNameDevice;
    // A device name is refused as a folder part as well as a file name.
    QTest::newRow("device as a folder") << u"Con/x.u"_s << Reason::EntryNameDevice;
    // Blanks between a device name and its extension are ignored when matching, so "aux .txt" is
    // still the aux device.
    QTest::newRow("device, blank before extension") << u"aux .txt"_s << Reason::EntryNameDevice;
    // Ports numbered 1 to 9 are devices, unlike COM10 and LPT0, which the accepted rows keep.
    QTest::newRow("serial port") << u"Maps/COM1.ut2"_s << Reason::EntryNameDevice;
    QTest::newRow("printer port") << u"lpt9"_s << Reason::EntryNameDevice;
    // A superscript digit one counts as a port number like an ASCII digit.
    QTest::newRow("superscript port") << u"COM\u00b9.u"_s << Reason::EntryNameDevice;
    QTest::newRow("console input") << u"CONIN$"_s << Reason::EntryNameDevice;
    // The `_s` literal takes its length from the literal, so the embedded NUL stays in the string
    // and is refused rather than ending it.
    QTest::newRow("NUL character") << u"a\0b.u"_s << Reason::EntryNameInvalid;
    // Control characters below space are refused anywhere in a name, line breaks included.
    QTest::newRow("control character") << u"a\x01.u"_s << Reason::EntryNameInvalid;
    QTest::newRow("line break") << u"a\n.u"_s << Reason::EntryNameInvalid;
    // DEL is refused like the control characters below space.
    QTest::newRow("DEL") << u"a\x7f.u"_s << Reason::EntryNameInvalid;
    // A colon after the first position is refused as invalid, not as absolute; only a letter and
    // colon at the start mean a drive.
    QTest::newRow("stream colon") << u"x.u:hidden"_s << Reason::EntryNameInvalid;
    QTest::newRow("wildcard") << u"Maps/*.ut2"_s << Reason::EntryNameInvalid;
    QTest::newRow("pipe") << u"a|b"_s << Reason::EntryNameInvalid;
    QTest::newRow("quote") << u"a\"b"_s << Reason::EntryNameInvalid;
    // A part may not end in a dot.
    QTest::newRow("trailing dot") << u"System/x.u."_s << Reason::EntryNameInvalid;
    // A trailing blank is refused in a folder part as well as in the file name.
    QTest::newRow("trailing blank of a folder") << u"System /x.u"_s << Reason::EntryNameInvalid;
    // "..." is neither "." nor "..", so it is not folded; as a part that ends in a dot it is
    // refused as invalid.
    QTest::newRow("three dots") << u".../x.u"_s << Reason::EntryNameInvalid;
    // A lone low surrogate has no UTF-8 encoding, so the name is refused as invalid rather than
    // being encoded wrongly.
    QTest::newRow("half a surrogate pair") << u"x\xdc80.u"_s << Reason::EntryNameInvalid;
    QTest::newRow("over the length bound, ASCII")
        << QString(1025, u'a') << Reason::EntryNameTooLong;
    QTest::newRow("over the length bound, UTF-8") << QString(513, u'é') << Reason::EntryNameTooLong;
    // An empty input has no parts at all.
    QTest::newRow("empty") << QString() << Reason::EntryNameEmpty;
    // "./" has no parts left once "." and the empty part are dropped, so it is refused as empty,
    // not as leaving.
    QTest::newRow("only a dot") << u"./"_s << Reason::EntryNameEmpty;
    // "a/.." folds to nothing without going above the top, so it is refused as empty.
    QTest::newRow("folded to nothing") << u"a/.."_s << Reason::EntryNameEmpty;
}

// Each row must be refused; an accepted name fails with what it became, and the detail must equal
// the raw input exactly, unnormalised.
void LayoutTest::nameRefused() {
    QFETCH(QString, raw);
    QFETCH(Reason, reason);

    const Result<QString> normalised = NormaliseEntryName(raw);
    if (normalised.Succeeded())
        QFAIL(qPrintable(u"taken as "_s + normalised.Value()));
    QCOMPARE(normalised.Why(), (Failure{reason, raw}));
}

// Each row gives the package's entries, the folders of the game install, and the plan expected:
// kind, mod folder, placements, readmes listed for the player, and what is left out.
void LayoutTest::plan_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("game");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("modFolder");
    QTest::addColumn<QStringList>("placed"); // "source > target"
    QTest::addColumn<QStringList>("readmes");
    QTest::addColumn<QStringList>("leftOut");

    // The descriptor UT2K4Mod.ini marks its folder as the mod folder, and everything under that
    // folder, its readme included, is placed unchanged.
    QTest::newRow("mod folder at the top")
        << QStringList{u"MyMod/UT2K4Mod.ini"_s, u"MyMod/System/MyMod.u"_s, u"MyMod/Readme.txt"_s}
        << WindowsGame << Kind::ModFolder << u"MyMod"_s
        << QStringList{u"MyMod/UT2K4Mod.ini > MyMod/UT2K4Mod.ini"_s,
                       u"MyMod/System/MyMod.u > MyMod/System/MyMod.u"_s,
                       u"MyMod/Readme.txt > MyMod/Readme.txt"_s}
        << QStringList() << QStringList();
    // A single wrapper folder is skipped: the descriptor, matched ignoring case, is found one
    // level down, targets drop the wrapper, and a readme beside the mod folder is listed for the
    // player instead of being placed.
    QTest::newRow("mod folder under a wrapper, descriptor in another case")
        << QStringList{u"MyMod-v2/readme.txt"_s, u"MyMod-v2/MyMod/ut2k4mod.INI"_s,
                       u"MyMod-v2/MyMod/System/x.u"_s}
        << WindowsGame << Kind::ModFolder << u"MyMod"_s
        << QStringList{u"MyMod-v2/MyMod/ut2k4mod.INI > MyMod/ut2k4mod.INI"_s,
                       u"MyMod-v2/MyMod/System/x.u > MyMod/System/x.u"_s}
        << QStringList{u"MyMod-v2/readme.txt"_s} << QStringList();
    // An outer folder of the same name as the mod folder is only a wrapper; the mod folder is the
    // one that holds the descriptor.
    QTest::newRow("mod folder doubled")
        << QStringList{u"MyMod/MyMod/UT2K4Mod.ini"_s, u"MyMod/MyMod/System/x.u"_s} << WindowsGame
        << Kind::ModFolder << u"MyMod"_s
        << QStringList{u"MyMod/MyMod/UT2K4Mod.ini > MyMod/UT2K4Mod.ini"_s,
                       u"MyMod/MyMod/System/x.u > MyMod/System/x.u"_s}
        << QStringList() << QStringList();
    // Game folders beside the mod folder are placed too, under the game's spelling: "maps" goes to
    // "Maps". A top-level readme is listed, and an image is left out.
    QTest::newRow("mod folder with game folders beside it")
        << QStringList{u"MyMod/UT2K4Mod.ini"_s, u"System/MyModLoader.u"_s, u"maps/DM-X.ut2"_s,
                       u"readme.html"_s, u"shot.jpg"_s}
        << WindowsGame << Kind::ModFolder << u"MyMod"_s
        << QStringList{u"MyMod/UT2K4Mod.ini > MyMod/UT2K4Mod.ini"_s,
                       u"System/MyModLoader.u > System/MyModLoader.u"_s,
                       u"maps/DM-X.ut2 > Maps/DM-X.ut2"_s}
        << QStringList{u"readme.html"_s} << QStringList{u"shot.jpg"_s};
    // Beside a mod folder under a wrapper, a loose map goes to Maps by its extension. Folders of
    // no known kind are left out whole, each named once with a trailing slash, however many files
    // they hold.
    QTest::newRow("mod folder and loose files beside it under a wrapper")
        << QStringList{u"W/MyMod/UT2K4Mod.ini"_s, u"W/DM-X.ut2"_s, u"W/Screens/a.jpg"_s,
                       u"W/Screens/b.jpg"_s, u"W/Source/Classes/x.uc"_s}
        << WindowsGame << Kind::ModFolder << u"MyMod"_s
        << QStringList{u"W/MyMod/UT2K4Mod.ini > MyMod/UT2K4Mod.ini"_s,
                       u"W/DM-X.ut2 > Maps/DM-X.ut2"_s}
        << QStringList() << QStringList{u"W/Screens/"_s, u"W/Source/"_s};
    // When the game already has a folder matching the mod folder ignoring case, both the target
    // and modFolder use the game's spelling "mymod".
    QTest::newRow("mod folder spelt as the game folder spells it")
        << QStringList{u"MyMod/UT2K4Mod.ini"_s} << (WindowsGame + QStringList{u"mymod"_s})
        << Kind::ModFolder << u"mymod"_s
        << QStringList{u"MyMod/UT2K4Mod.ini > mymod/UT2K4Mod.ini"_s} << QStringList()
        << QStringList();
    // Game folders at the top are placed as they stand, subfolders included.
    QTest::newRow("game folders at the top")
        << QStringList{u"System/a.u"_s, u"System/a.int"_s, u"Maps/DM-A.ut2"_s,
                       u"StaticMeshes/Sub/s.usx"_s}
        << WindowsGame << Kind::GameFolders << QString()
        << QStringList{u"System/a.u > System/a.u"_s, u"System/a.int > System/a.int"_s,
                       u"Maps/DM-A.ut2 > Maps/DM-A.ut2"_s,
                       u"StaticMeshes/Sub/s.usx > StaticMeshes/Sub/s.usx"_s}
        << QStringList() << QStringList();
    // Under a wrapper, "textures" is placed as the game spells it. A text file beside the game
    // folders is a readme, but one inside Help is placed because Help is a game folder.
    QTest::newRow("game folders under a wrapper")
        << QStringList{u"DM-A-pack/Maps/DM-A.ut2"_s, u"DM-A-pack/textures/a.utx"_s,
                       u"DM-A-pack/DM-A.txt"_s, u"DM-A-pack/Help/DM-A.txt"_s}
        << WindowsGame << Kind::GameFolders << QString()
        << QStringList{u"DM-A-pack/Maps/DM-A.ut2 > Maps/DM-A.ut2"_s,
                       u"DM-A-pack/textures/a.utx > Textures/a.utx"_s,
                       u"DM-A-pack/Help/DM-A.txt > Help/DM-A.txt"_s}
        << QStringList{u"DM-A-pack/DM-A.txt"_s} << QStringList();
    // Game folders written in any case are matched, and each target uses the spelling in the game
    // list.
    QTest::newRow("game folders in other cases")
        << QStringList{u"MAPS/DM-A.ut2"_s, u"system/a.u"_s, u"KARMADATA/a.ka"_s} << WindowsGame
        << Kind::GameFolders << QString()
        << QStringList{u"MAPS/DM-A.ut2 > Maps/DM-A.ut2"_s, u"system/a.u > System/a.u"_s,
                       u"KARMADATA/a.ka > KarmaData/a.ka"_s}
        << QStringList() << QStringList();
    // The game list here lacks Music and Demos, yet both are still recognised and kept as the
    // package spells them. Maps takes the disk's spelling "maps".
    QTest::newRow("game folder spelt otherwise on disk")
        << QStringList{u"Maps/DM-A.ut2"_s, u"Music/a.ogg"_s, u"Demos/a.demo4"_s}
        << QStringList{u"System"_s, u"maps"_s} << Kind::GameFolders << QString()
        << QStringList{u"Maps/DM-A.ut2 > maps/DM-A.ut2"_s, u"Music/a.ogg > Music/a.ogg"_s,
                       u"Demos/a.demo4 > Demos/a.demo4"_s}
        << QStringList() << QStringList();
    // When the disk has a game folder in two cases, the target is the game's own spelling "Maps",
    // not whichever comes first in the list.
    QTest::newRow("game folder in two cases on disk: the game's spelling")
        << QStringList{u"MAPS/DM-A.ut2"_s} << QStringList{u"maps"_s, u"Maps"_s} << Kind::GameFolders
        << QString() << QStringList{u"MAPS/DM-A.ut2 > Maps/DM-A.ut2"_s} << QStringList()
        << QStringList();
    // Loose files at the top are sorted into game folders by extension, ignoring case. Document
    // extensions are listed as readmes, while images, other files and names without an extension
    // are left out.
    QTest::newRow("loose files by kind")
        << QStringList{u"DM-A.ut2"_s,   u"CTF-B.UT2"_s,   u"A.u"_s,         u"A.ucl"_s,
                       u"A.int"_s,      u"A.frt"_s,       u"A.det"_s,       u"A.est"_s,
                       u"A.itt"_s,      u"A.ini"_s,       u"a.upl"_s,       u"a.utx"_s,
                       u"a.usx"_s,      u"a.uax"_s,       u"a.ogg"_s,       u"a.ukx"_s,
                       u"a.ka"_s,       u"a.demo4"_s,     u"ReadMe.txt"_s,  u"notes.htm"_s,
                       u"Guide.HTML"_s, u"license.rtf"_s, u"guide.pdf"_s,   u"old.doc"_s,
                       u"new.docx"_s,   u"shot.jpg"_s,    u"file_id.diz"_s, u"Makefile"_s}
        << WindowsGame << Kind::LooseFiles << QString()
        << QStringList{u"DM-A.ut2 > Maps/DM-A.ut2"_s,   u"CTF-B.UT2 > Maps/CTF-B.UT2"_s,
                       u"A.u > System/A.u"_s,           u"A.ucl > System/A.ucl"_s,
                       u"A.int > System/A.int"_s,       u"A.frt > System/A.frt"_s,
                       u"A.det > System/A.det"_s,       u"A.est > System/A.est"_s,
                       u"A.itt > System/A.itt"_s,       u"A.ini > System/A.ini"_s,
                       u"a.upl > System/a.upl"_s,       u"a.utx > Textures/a.utx"_s,
                       u"a.usx > StaticMeshes/a.usx"_s, u"a.uax > Sounds/a.uax"_s,
                       u"a.ogg > Music/a.ogg"_s,        u"a.ukx > Animations/a.ukx"_s,
                       u"a.ka > KarmaData/a.ka"_s,      u"a.demo4 > Demos/a.demo4"_s}
        << QStringList{u"ReadMe.txt"_s, u"notes.htm"_s, u"Guide.HTML"_s, u"license.rtf"_s,
                       u"guide.pdf"_s,  u"old.doc"_s,   u"new.docx"_s}
        << QStringList{u"shot.jpg"_s, u"file_id.diz"_s, u"Makefile"_s};
    // The wrapper DM-A is unwrapped despite the .nfo file beside it. That file counts as a readme
    // like the text file inside, and the map goes to the disk's "maps".
    QTest::newRow("loose files under a wrapper, a readme beside it")
        << QStringList{u"info.nfo"_s, u"DM-A/DM-A.ut2"_s, u"DM-A/DM-A.txt"_s, u"DM-A/shot.jpg"_s}
        << QStringList{u"maps"_s} << Kind::LooseFiles << QString()
        << QStringList{u"DM-A/DM-A.ut2 > maps/DM-A.ut2"_s}
        << QStringList{u"info.nfo"_s, u"DM-A/DM-A.txt"_s} << QStringList{u"DM-A/shot.jpg"_s};
    // A folder of unknown kind beside loose files does not stop the plan; it is only left out,
    // named with its trailing slash.
    QTest::newRow("loose files beside a folder of unknown kind")
        << QStringList{u"DM-A.ut2"_s, u"Extras/b.jpg"_s} << WindowsGame << Kind::LooseFiles
        << QString() << QStringList{u"DM-A.ut2 > Maps/DM-A.ut2"_s} << QStringList()
        << QStringList{u"Extras/"_s};
}

// Runs PlanLayout on one row of plan_data and checks every field of the plan; a plan for these
// rows must name no UMOD.
void LayoutTest::plan() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, game);
    QFETCH(Kind, kind);
    QFETCH(QString, modFolder);
    QFETCH(QStringList, placed);
    QFETCH(QStringList, readmes);
    QFETCH(QStringList, leftOut);

    // A refusal fails the row with the Failure's detail, so the report says why the package was
    // not recognised.
    const Result<InstallLayout> layout = PlanLayout(Files(files), game);
    if (!layout.Succeeded())
        QFAIL(qPrintable(layout.Why().detail));
    QCOMPARE(layout.Value().kind, kind);
    QCOMPARE(layout.Value().modFolder, modFolder);
    QCOMPARE(Spelt(layout.Value().files), placed);
    QCOMPARE(layout.Value().readmes, readmes);
    QCOMPARE(layout.Value().leftOut, leftOut);
    QCOMPARE(layout.Value().umod, QString());
}

// A UMOD is the game's own installer, holding what the mod needs: the caller installs it as such.
void LayoutTest::umod_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("umod");
    QTest::addColumn<QStringList>("readmes");
    QTest::addColumn<QStringList>("leftOut");

    // The extension is matched among several UMOD spellings, .ut4mod among them.
    QTest::newRow("only a UMOD") << QStringList{u"MyMod.ut4mod"_s} << u"MyMod.ut4mod"_s
                                 << QStringList() << QStringList();
    // The UMOD is found under a wrapper and with an upper-case extension; its path is given in
    // full, wrapper included.
    QTest::newRow("under a wrapper, with a readme")
        << QStringList{u"pack/MyMod.UT2MOD"_s, u"pack/readme.txt"_s, u"pack/shot.jpg"_s}
        << u"pack/MyMod.UT2MOD"_s << QStringList{u"pack/readme.txt"_s}
        << QStringList{u"pack/shot.jpg"_s};
    // Game files beside a UMOD are not placed but left out, so the caller installs the UMOD alone.
    QTest::newRow("beside the same mod's files")
        << QStringList{u"System/a.u"_s, u"Maps/DM-A.ut2"_s, u"Installer/MyMod.umod"_s}
        << u"Installer/MyMod.umod"_s << QStringList()
        << QStringList{u"System/a.u"_s, u"Maps/DM-A.ut2"_s};
}

// Every row here must plan a UMOD with an empty placement list; the game folders are always
// WindowsGame.
void LayoutTest::umod() {
    QFETCH(QStringList, files);
    QFETCH(QString, umod);
    QFETCH(QStringList, readmes);
    QFETCH(QStringList, leftOut);

    const Result<InstallLayout> layout = PlanLayout(Files(files), WindowsGame);
    if (!layout.Succeeded())
        QFAIL(qPrintable(layout.Why().detail));
    QCOMPARE(layout.Value().kind, Kind::Umod);
    QCOMPARE(layout.Value().umod, umod);
    QVERIFY(layout.Value().files.empty());
    QCOMPARE(layout.Value().readmes, readmes);
    QCOMPARE(layout.Value().leftOut, leftOut);
}

// Refused with what was found, for the player to recognise the package.
void LayoutTest::planRefused_data() {
    // Each row expects PlanLayout to fail with this reason and a detail naming what it found.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<QString>("detail");

    // With no entries, the reason is PackageEmpty and the detail is empty.
    QTest::newRow("empty package") << QStringList() << Reason::PackageEmpty << QString();
    // A lone readme is not a mod; with nothing else found, the readme itself is the detail.
    QTest::newRow("only a readme")
        << QStringList{u"readme.txt"_s} << Reason::LayoutNotRecognised << u"readme.txt"_s;
    // The detail lists what was found at the top, sorted rather than in package order, with
    // folders ending in a slash: Docs, shot.jpg, Screens becomes "Docs/, Screens/, shot.jpg".
    QTest::newRow("folders of unknown kind")
        << QStringList{u"Docs/a.txt"_s, u"shot.jpg"_s, u"Screens/b.png"_s}
        << Reason::LayoutNotRecognised << u"Docs/, Screens/, shot.jpg"_s;
    // Only one wrapper is skipped, so a second one inside it is reported as the single thing
    // found, "a/b/".
    QTest::newRow("two wrappers") << QStringList{u"a/b/Maps/x.ut2"_s, u"a/b/System/x.u"_s}
                                  << Reason::LayoutNotRecognised << u"a/b/"_s;
    // Inside a wrapper, the detail lists the wrapper's content with the wrapper's name in front.
    QTest::newRow("wrapper of unknown content")
        << QStringList{u"W/x.jpg"_s, u"W/Sub/y.png"_s} << Reason::LayoutNotRecognised
        << u"W/Sub/, W/x.jpg"_s;
    // The readme at the top neither stops the first wrapper from being skipped nor appears in the
    // detail once something else was found.
    QTest::newRow("game folder under two wrappers beside a readme")
        << QStringList{u"readme.txt"_s, u"a/b/Maps/x.ut2"_s} << Reason::LayoutNotRecognised
        << u"a/b/"_s;
    // The detail names at most five things and then ends with an ellipsis.
    QTest::newRow("many things found")
        << QStringList{u"1.jpg"_s, u"2.jpg"_s, u"3.jpg"_s, u"4.jpg"_s, u"5.jpg"_s, u"6.jpg"_s}
        << Reason::LayoutNotRecognised << u"1.jpg, 2.jpg, 3.jpg, 4.jpg, 5.jpg, …"_s;
    // Two folders each holding a descriptor, matched ignoring case, are refused together and both
    // are named.
    QTest::newRow("two mod folders")
        << QStringList{u"A/UT2K4Mod.ini"_s, u"B/ut2k4mod.ini"_s, u"B/System/b.u"_s}
        << Reason::TwoModFolders << u"A/, B/"_s;
    // Under a wrapper, both mod folders are named with the wrapper in front.
    QTest::newRow("two mod folders under a wrapper")
        << QStringList{u"W/A/UT2K4Mod.ini"_s, u"W/B/UT2K4Mod.ini"_s} << Reason::TwoModFolders
        << u"W/A/, W/B/"_s;
    // More than one UMOD is refused, each named with its full path.
    QTest::newRow("several UMODs") << QStringList{u"a.ut4mod"_s, u"b/b.umod"_s}
                                   << Reason::SeveralUmods << u"a.ut4mod, b/b.umod"_s;
    // A descriptor at the top has no folder to be the mod folder, and the detail names it.
    QTest::newRow("mod descriptor without its folder")
        << QStringList{u"ut2k4mod.ini"_s, u"System/x.u"_s} << Reason::ModWithoutFolder
        << u"ut2k4mod.ini"_s;
    // Two entries mapped to one target, ignoring case, are refused. The detail is the later
    // entry's target under the game's spelling: "maps/dm-a.UT2" becomes "Maps/dm-a.UT2".
    QTest::newRow("same place in two cases") << QStringList{u"Maps/DM-A.ut2"_s, u"maps/dm-a.UT2"_s}
                                             << Reason::SameTarget << u"Maps/dm-a.UT2"_s;
    // A loose map and a map in Maps both go to Maps/DM-A.ut2, so the clash is found across kinds.
    QTest::newRow("a loose file and a folder's file to the same place")
        << QStringList{u"Maps/DM-A.ut2"_s, u"DM-A.ut2"_s} << Reason::SameTarget
        << u"Maps/DM-A.ut2"_s;
    // The same entry twice is a clash with itself.
    QTest::newRow("an entry twice") << QStringList{u"Maps/DM-A.ut2"_s, u"Maps/DM-A.ut2"_s}
                                    << Reason::SameTarget << u"Maps/DM-A.ut2"_s;
    // A file and a folder needing the same path clash too. The detail is the folder's path from
    // the later entry, "system/A.U" under the game's spelling "System".
    QTest::newRow("a file where a folder goes") << QStringList{u"System/a.u"_s, u"system/A.U/b.u"_s}
                                                << Reason::SameTarget << u"System/A.U"_s;
    // In the other order, the earlier entry needs the folder and the later one is the file, so the
    // detail is the file's path.
    QTest::newRow("a folder where a file goes") << QStringList{u"System/a.u/b.u"_s, u"System/a.u"_s}
                                                << Reason::SameTarget << u"System/a.u"_s;
}

// Every row must fail, and both the reason and the exact detail text must match.
void LayoutTest::planRefused() {
    QFETCH(QStringList, files);
    QFETCH(Reason, reason);
    QFETCH(QString, detail);

    const Result<InstallLayout> layout = PlanLayout(Files(files), WindowsGame);
    QVERIFY(!layout.Succeeded());
    QCOMPARE(layout.Why(), (Failure{reason, detail}));
}

// Builds main with a QCoreApplication, since these tests need no widgets.
QTEST_GUILESS_MAIN(LayoutTest)
#include "LayoutTest.moc"
