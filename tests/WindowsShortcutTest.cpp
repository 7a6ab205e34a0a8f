/*
 * Tests desktop shortcut creation on Windows end to end. initTestCase points the shell's Desktop
 * setting (HKCU User Shell Folders) at a temporary folder, and cleanupTestCase puts the saved
 * value back. CreateModShortcut and CreateProgramShortcut write the shortcuts, and ReadLink loads
 * each .lnk through IShellLinkW to check its target, arguments, working folder, icon and
 * description. init empties the desktop before every test. nameChoice first puts a file, folder or
 * shortcut at "My Mod.lnk" to see which are replaced and which push the new shortcut to the next
 * free name. The last tests cover cutting a long title to fit MAX_PATH and starting it through the
 * shell, plus the messages for a desktop that is too deep or missing.
 */
#include "core/MainLogic.h"
#include "launch/Shortcuts.h"
#include "mods/ModList.h"
#include "platform/Files.h"
#include "platform/Shortcut.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

using Place = std::function<void(const QString& path)>;
// Registers the std::function type so that a lambda can be a QTest data column in nameChoice_data.
Q_DECLARE_METATYPE(Place)

namespace {

// The fields a shell link reports, as text, for comparison.
struct Link {
    QString target, arguments, folder, description, icon;
};

// Holds one COM reference and releases it when the holder leaves scope, so each early return in
// ReadLink and WriteForeignLink still releases whatever was obtained.
template <typename Interface> struct Released {
    Interface* pointer = nullptr;
    ~Released() {
        if (pointer)
            pointer->Release();
    }
    // CoCreateInstance and QueryInterface fill .pointer directly through its address; -> then
    // calls through it.
    Interface* operator->() const { return pointer; }
};

// Points into text's UTF-16 buffer, which matches wchar_t on Windows. The pointer is valid only
// while text lives; a temporary passed in lasts until the end of the full call expression.
const wchar_t* Wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// A shell link as the shell reads it back; nullopt when it cannot.
std::optional<Link> ReadLink(const QString& path) {
    // The || chain stops at the first failed step, and the holders release whatever was already
    // created.
    Released<IShellLinkW> link;
    Released<IPersistFile> file;
    const QString native = QDir::toNativeSeparators(path);
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link.pointer))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer))) ||
        FAILED(file->Load(Wide(native), STGM_READ)))
        return std::nullopt;
    // One buffer is reused for each string the link reports; each getter writes its text into it
    // before it is converted.
    wchar_t text[INFOTIPSIZE];
    int index = 0;
    Link read;
    link->GetPath(text, INFOTIPSIZE, nullptr, 0);
    read.target = QString::fromWCharArray(text);
    link->GetArguments(text, INFOTIPSIZE);
    read.arguments = QString::fromWCharArray(text);
    link->GetWorkingDirectory(text, INFOTIPSIZE);
    read.folder = QString::fromWCharArray(text);
    link->GetDescription(text, INFOTIPSIZE);
    read.description = QString::fromWCharArray(text);
    // Only the icon's file is compared; the icon index is read and dropped.
    link->GetIconLocation(text, INFOTIPSIZE, &index);
    read.icon = QString::fromWCharArray(text);
    return read;
}

// A shortcut of the user's own to target, made through the shell.
void WriteForeignLink(const QString& path, const QString& target) {
    Released<IShellLinkW> link;
    Released<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link.pointer))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer))))
        return;
    link->SetPath(Wide(QDir::toNativeSeparators(target)));
    link->SetDescription(L"the user's own");
    file->Save(Wide(QDir::toNativeSeparators(path)), TRUE);
}

// Where the shell keeps the user's desktop folder.
const wchar_t* const ShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// RRF_NOEXPAND returns the stored text unexpanded, so an entry such as %USERPROFILE%\Desktop can
// be written back exactly as it was. The size is in bytes, limited to MAX_PATH wide characters.
std::optional<std::wstring> ShellDesktopSetting() {
    wchar_t value[MAX_PATH];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, ShellFolders, L"Desktop",
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

// The size counts the terminating null in bytes; a 12-character folder takes (12 + 1) * 2 = 26
// bytes.
bool SetShellDesktopSetting(const std::wstring& folder) {
    return RegSetKeyValueW(HKEY_CURRENT_USER, ShellFolders, L"Desktop", REG_EXPAND_SZ,
                           folder.c_str(),
                           DWORD((folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

} // namespace

// Desktop shortcuts on Windows: shell links the shell reads back, on the desktop the shell names,
// replacing only Fragdeck's own.
class WindowsShortcutTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir temp;
    // Always ends in a backslash, so paths are built as game + "System\...".
    QString game; // ends with a separator
    QString desktop;
    // nullopt means the Desktop value did not exist, so cleanup deletes it instead of writing it
    // back.
    std::optional<std::wstring> savedDesktop; // the shell's own setting, put back at the end

    // The mod folder name as selected, its descriptor read.
    Mod Select(MainLogic& logic, const QString& name) {
        logic.state.FolderConfirmed = true;
        logic.SetGameFolder(game);
        return name.isEmpty() ? Mod() : Mod{name, ReadModDescriptor(game, name)};
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temp.isValid());
        // COM must be initialized on this thread before ReadLink and WriteForeignLink call
        // CoCreateInstance.
        QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // Set before any shortcut is made; programShortcutStartsTheRunningProgram expects the file
        // Fragdeck.lnk.
        QCoreApplication::setApplicationName(QStringLiteral("Fragdeck"));
        game = QDir::toNativeSeparators(temp.filePath(QStringLiteral("UT2004"))) + u'\\';
        desktop = QDir::toNativeSeparators(temp.filePath(QStringLiteral("Desktop")));
        QDir().mkpath(desktop);
        // The shell's desktop is moved into the temporary folder while the test runs.
        savedDesktop = ShellDesktopSetting();
        QVERIFY(SetShellDesktopSetting(desktop.toStdWString()));
        QCOMPARE(platform::DesktopFolder(), desktop);

        WriteFixtureFile(game, QStringLiteral("System/UT2004.exe"), "MZ");
        WriteFixtureFile(
            game, QStringLiteral("Titled/UT2K4Mod.ini"),
            "[Mod]\r\nModTitle=My Mod\r\nModCmdLine=-log -ini=\"My Settings.ini\"\r\n");
        // The title holds / : " and ?, which cannot appear in a file name.
        WriteFixtureFile(game, QStringLiteral("Slashed/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=AC/DC: \"Live\"?\r\n");
        // "con" and "COM1" are reserved device names on Windows, even with an extension added.
        WriteFixtureFile(game, QStringLiteral("Device/UT2K4Mod.ini"), "[Mod]\r\nModTitle=con\r\n");
        WriteFixtureFile(game, QStringLiteral("Port/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=COM1.backup\r\n");
        // Bare has no descriptor, and Alien Swarm has a blank in its folder name.
        QDir().mkpath(game + QStringLiteral("Bare"));
        QDir().mkpath(game + QStringLiteral("Alien Swarm"));
    }
    void cleanupTestCase() {
        if (savedDesktop)
            SetShellDesktopSetting(*savedDesktop);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, ShellFolders, L"Desktop");
    }
    // Runs before every test function and data row, so each directory listing sees only the files
    // made by the current test.
    void init() {
        QDir(desktop).removeRecursively();
        QDir().mkpath(desktop);
    }

    void modShortcutReadsBack_data() {
        QTest::addColumn<QString>("mod");
        // 0 leaves out the launch arguments and 1 appends them, as the second row shows.
        QTest::addColumn<int>("createShortcutWith");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("arguments");
        // Link arguments have no leading blank, unlike the shown launch command line, which starts
        // with " -mod=".
        QTest::newRow("title, quoted settings file") << "Titled" << 0 << "My Mod.lnk"
                                                     << "-mod=Titled -log -ini=\"My Settings.ini\"";
        QTest::newRow("with the launch arguments")
            << "Titled" << 1 << "My Mod.lnk"
            << "-mod=Titled -log -ini=\"My Settings.ini\" -1024x768 -d3d";
        QTest::newRow("no descriptor: folder name, no arguments of its own")
            << "Bare" << 0 << "Bare.lnk"
            << "-mod=Bare";
        QTest::newRow("blank in the folder name: quoted as Launch mod does")
            << "Alien Swarm" << 0 << "Alien Swarm.lnk"
            << "-mod=\"Alien Swarm\"";
        // Each forbidden character becomes '_': "AC/DC: "Live"?" gives A C _ D C _ blank _ L i v e
        // _ _, that is "AC_DC_ _Live__".
        QTest::newRow("forbidden characters replaced") << "Slashed" << 0 << "AC_DC_ _Live__.lnk"
                                                       << "-mod=Slashed";
        // A reserved name is prefixed with '_', and so is one followed by an extension:
        // "COM1.backup" becomes "_COM1.backup".
        QTest::newRow("device name") << "Device" << 0 << "_con.lnk"
                                     << "-mod=Device";
        QTest::newRow("device name with an extension") << "Port" << 0 << "_COM1.backup.lnk"
                                                       << "-mod=Port";
    }
    void modShortcutReadsBack() {
        QFETCH(QString, mod);
        QFETCH(int, createShortcutWith);
        QFETCH(QString, file);
        QFETCH(QString, arguments);
        FakeMainView view;
        MainLogic logic(view, QString());
        logic.state.LaunchArguments = QStringLiteral(" -1024x768 -d3d");
        Mod selected = Select(logic, mod);
        // Whatever ReadModDescriptor produced, Titled's command line is set to this text, which
        // the rows' expected arguments repeat.
        if (mod == u"Titled")
            selected.descriptor.commandLine = QStringLiteral("-log -ini=\"My Settings.ini\"");

        CreateModShortcut(logic, view, selected, createShortcutWith);
        QVERIFY2(view.messages.isEmpty(), qPrintable(view.messages.join(u'\n')));
        // Hidden files are listed too, so exactly one file, with the expected name, may be on the
        // desktop.
        QCOMPARE(QDir(desktop).entryList(QDir::Files | QDir::Hidden), QStringList{file});
        const std::optional<Link> link = ReadLink(desktop + u'\\' + file);
        QVERIFY(link);
        QCOMPARE(link->target, game + QStringLiteral("System\\UT2004.exe"));
        QCOMPARE(link->arguments, arguments);
        // The working folder is System with no trailing separator, the same folder a launch starts
        // in.
        QCOMPARE(link->folder, game + QStringLiteral("System"));
        QCOMPARE(link->icon, link->target);
        // The description must begin with the mod's folder name and a newline.
        QVERIFY2(link->description.startsWith(mod + u'\n'), qPrintable(link->description));
    }

    // What is at the title's name beforehand decides: Fragdeck's own shortcut for the same mod is
    // replaced; anything else stays and the shortcut takes the next free name.
    void nameChoice_data() {
        // Each Place writes something at the path of the first choice of name, "My Mod.lnk",
        // before the shortcut is made.
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("replaced");
        const Place nothing = [](const QString&) {};
        const Place foreignFile = [](const QString& path) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("user's");
        };
        const Place foreignLink = [this](const QString& path) {
            WriteForeignLink(path, game + QStringLiteral("System\\UT2004.exe"));
        };
        // Fragdeck's own shortcut with the same title but for the mod folder Other, so its "mod:"
        // text names a different folder than Titled's.
        const Place ownOther = [this](const QString& path) {
            platform::Shortcut other{QStringLiteral("My Mod"),
                                     QStringLiteral("Other"),
                                     {game + QStringLiteral("System\\UT2004.exe"),
                                      QStringLiteral(" -mod=Other"),
                                      {},
                                      {}},
                                     {},
                                     QStringLiteral("mod:") + game + QStringLiteral("Other")};
            QVERIFY(platform::WriteShortcut(path, other).Succeeded());
        };
        // Fragdeck's own shortcut for Titled with the old arguments " -mod=Titled -old". Once it
        // is replaced, the link reads "-mod=Titled -log", which shows it was rewritten.
        const Place ownSame = [this](const QString& path) {
            platform::Shortcut old{QStringLiteral("My Mod"),
                                   QStringLiteral("Titled"),
                                   {game + QStringLiteral("System\\UT2004.exe"),
                                    QStringLiteral(" -mod=Titled -old"),
                                    {},
                                    {}},
                                   {},
                                   QStringLiteral("mod:") + game + QStringLiteral("Titled")};
            QVERIFY(platform::WriteShortcut(path, old).Succeeded());
        };
        // A folder named "My Mod.lnk" takes the name as much as a file does.
        const Place folder = [](const QString& path) { QDir().mkpath(path); };

        QTest::newRow("free") << nothing << "My Mod.lnk" << false;
        QTest::newRow("a user's file") << foreignFile << "My Mod (2).lnk" << false;
        QTest::newRow("a user's shortcut") << foreignLink << "My Mod (2).lnk" << false;
        QTest::newRow("another mod's shortcut of the same title")
            << ownOther << "My Mod (2).lnk" << false;
        QTest::newRow("this mod's own shortcut") << ownSame << "My Mod.lnk" << true;
        QTest::newRow("a folder") << folder << "My Mod (2).lnk" << false;
    }
    void nameChoice() {
        QFETCH(Place, place);
        QFETCH(QString, file);
        QFETCH(bool, replaced);
        const QString first = desktop + QStringLiteral("\\My Mod.lnk");
        place(first);
        const QByteArray before = ReadFixtureFile(first);
        FakeMainView view;
        MainLogic logic(view, QString());
        Mod selected = Select(logic, QStringLiteral("Titled"));
        // "-log" differs from ownSame's "-old", so the arguments check tells a rewritten shortcut
        // from one left alone.
        selected.descriptor.commandLine = QStringLiteral("-log");

        CreateModShortcut(logic, view, selected, 0);
        QVERIFY2(view.messages.isEmpty(), qPrintable(view.messages.join(u'\n')));
        const std::optional<Link> link = ReadLink(desktop + u'\\' + file);
        QVERIFY(link);
        QCOMPARE(link->arguments, QStringLiteral("-mod=Titled -log"));
        // The "free" and "this mod's own" rows keep the first name, so only the rows that move to
        // "(2)" check that the original is still there, byte for byte.
        if (!replaced && file != u"My Mod.lnk") {
            QCOMPARE(ReadFixtureFile(first), before);
            // Not QFileInfo: Qt takes a .lnk file for a link and looks at its target.
            QVERIFY(platform::AnythingAt(first));
        }
        // Made again, the same file is rebuilt: it is this mod's own now. Nothing is left aside.
        const QStringList made =
            QDir(desktop).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // If the new shortcut were not recognized as this mod's own, a second call would add
        // another numbered name and the listing would change.
        CreateModShortcut(logic, view, selected, 0);
        QCOMPARE(QDir(desktop).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 made);
    }

    // The shortcut starts the running test program itself, with no arguments and its own icon.
    void programShortcutStartsTheRunningProgram() {
        FakeMainView view;
        CreateProgramShortcut(view, QStringLiteral("int"));
        QVERIFY2(view.messages.isEmpty(), qPrintable(view.messages.join(u'\n')));
        const std::optional<Link> link = ReadLink(desktop + QStringLiteral("\\Fragdeck.lnk"));
        QVERIFY(link);
        const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        // Windows paths ignore letter case, so both sides are lowercased before comparing.
        QCOMPARE(link->target.toLower(), program.toLower());
        QCOMPARE(link->arguments, QString());
        QCOMPARE(link->icon, link->target);
    }

    // A long title is cut so that the whole path stays within MAX_PATH, where the shell starts
    // the shortcut.
    void aLongTitleMakesAShortcutTheShellStarts() {
        // A separate game folder holding the recording program, so that starting the shortcut
        // leaves LastLaunch.txt behind as proof.
        const QString started =
            QDir::toNativeSeparators(temp.filePath(QStringLiteral("Started"))) + u'\\';
        QDir().mkpath(started + QStringLiteral("System"));
        QVERIFY(
            QFile::copy(QStringLiteral(STAND_IN), started + QStringLiteral("System\\UT2004.exe")));
        WriteFixtureFile(started, QStringLiteral("Long/UT2K4Mod.ini"),
                         "[Mod]\r\nModTitle=" + QByteArray(300, 'a') + "\r\n");
        FakeMainView view;
        MainLogic logic(view, QString());
        logic.state.FolderConfirmed = true;
        logic.SetGameFolder(started);
        CreateModShortcut(
            logic, view,
            Mod{QStringLiteral("Long"), ReadModDescriptor(started, QStringLiteral("Long"))}, 0);
        QVERIFY2(view.messages.isEmpty(), qPrintable(view.messages.join(u'\n')));
        const QStringList made = QDir(desktop).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(made.size(), 1);
        const QString path = desktop + u'\\' + made.first();
        // Desktop, '\', the title and ".lnk" come to exactly 259 characters, one less than
        // MAX_PATH, leaving room for the terminating null.
        QCOMPARE(path.size(), MAX_PATH - 1); // the title fills what is left

        SHELLEXECUTEINFOW start{};
        start.cbSize = sizeof(start);
        // Asks for a process handle so the test can wait for it. The handle may still be null, and
        // then only the poll below waits.
        start.fMask = SEE_MASK_NOCLOSEPROCESS;
        start.lpFile = Wide(path);
        start.nShow = SW_SHOWNORMAL;
        QVERIFY(ShellExecuteExW(&start));
        if (start.hProcess) {
            WaitForSingleObject(start.hProcess, 20000);
            CloseHandle(start.hProcess);
        }
        QTRY_VERIFY(QFile::exists(started + QStringLiteral("System\\LastLaunch.txt")));
    }

    // A desktop whose own path leaves no room for a name and the copy written aside is told.
    void aDesktopTooDeepIsTold() {
        // The folder's path is desktop + '\' + (MAX_PATH - 20 - desktop.size()) characters, that
        // is MAX_PATH - 19 = 241 characters whatever the desktop's length. That leaves 18
        // characters below MAX_PATH - 1, which CreateModShortcut must report as too few.
        const QString deep = desktop + u'\\' + QString(MAX_PATH - 20 - desktop.size(), u'd');
        QVERIFY(QDir().mkpath(deep));
        QVERIFY(SetShellDesktopSetting(deep.toStdWString()));
        FakeMainView view;
        MainLogic logic(view, QString());
        const Mod selected = Select(logic, QStringLiteral("Titled"));
        CreateModShortcut(logic, view, selected, 0);
        // The setting is restored before any assertion, because a failing QCOMPARE returns at once
        // and would leave the shell's desktop pointing at the deep folder.
        QVERIFY(SetShellDesktopSetting(desktop.toStdWString()));
        QCOMPARE(view.messages.size(), 1);
        QVERIFY2(view.messages.first().contains(QStringLiteral("is too long to hold a shortcut")),
                 qPrintable(view.messages.first()));
        // Nothing may be written in the deep folder, not even a partial file.
        QCOMPARE(QDir(deep).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void missingDesktopIsTold() {
        // The desktop folder is removed while the setting still names it; init recreates it for
        // the next test.
        QDir(desktop).removeRecursively();
        FakeMainView view;
        MainLogic logic(view, QString());
        const Mod selected = Select(logic, QStringLiteral("Titled"));
        CreateModShortcut(logic, view, selected, 0);
        QCOMPARE(view.messages.size(), 1);
        QVERIFY2(view.messages.first().contains(QStringLiteral("does not exist")),
                 qPrintable(view.messages.first()));
    }
};

QTEST_GUILESS_MAIN(WindowsShortcutTest)
#include "WindowsShortcutTest.moc"
