#include "core/GameFolder.h"
#include "core/MainLogic.h"
#include "platform/GameLocations.h"
#include "support/FakeMainView.h"
#include "support/Fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <windows.h>

namespace {

const wchar_t* const GameKey = L"SOFTWARE\\Unreal Technology\\Installed Apps\\UT2004";

// The game's registry key in one view of the registry, made or removed. Wine runs the test as an
// administrator, who may write the machine's keys.
class RegistryView {
  public:
    explicit RegistryView(REGSAM view) : view_(view) {}

    void Remove() const { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, GameKey, view_, 0); }
    // The key with "Folder" set to text of type; no value when type is REG_NONE.
    bool Write(DWORD type, const QString& text) const {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, GameKey, 0, nullptr, 0, KEY_SET_VALUE | view_,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        LSTATUS status = ERROR_SUCCESS;
        if (type == REG_DWORD) {
            const DWORD number = 1;
            status = RegSetValueExW(key, L"Folder", 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&number), sizeof number);
        } else if (type != REG_NONE) {
            status =
                RegSetValueExW(key, L"Folder", 0, type, reinterpret_cast<const BYTE*>(text.utf16()),
                               DWORD((text.size() + 1) * sizeof(char16_t)));
        }
        RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }

  private:
    REGSAM view_;
};

const RegistryView View32(KEY_WOW64_32KEY);
const RegistryView View64(KEY_WOW64_64KEY);

// What a view holds in a row: nothing, the key without the value, or the value's type and text
// ("GAME" stands for the game folder, "OTHER" for a folder without the game).
struct Entry {
    DWORD type = REG_NONE;
    QString text;
    bool key = false;
};

} // namespace

Q_DECLARE_METATYPE(Entry)

// Finding the game on Windows: the game's registry entry, its 32-bit view first.
class WindowsGameLocationsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir temp;
    QString game;  // holds the game; no separator at the end
    QString other; // holds no game

    bool Apply(const RegistryView& view, const Entry& entry) {
        view.Remove();
        if (!entry.key)
            return true;
        QString text = entry.text;
        text.replace(QStringLiteral("GAME"), game).replace(QStringLiteral("OTHER"), other);
        return view.Write(entry.type, text);
    }

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temp.isValid());
        game = QDir::toNativeSeparators(temp.filePath(QStringLiteral("Games\\UT2004")));
        other = QDir::toNativeSeparators(temp.filePath(QStringLiteral("Other")));
        WriteFixtureFile(game, QStringLiteral("System/UT2004.exe"), "MZ");
        WriteFixtureFile(game, QStringLiteral("System/UT2004.ini"),
                         "[Engine.Engine]\r\nLanguage=int\r\n");
        WriteFixtureFile(game, QStringLiteral("MyMod/UT2K4Mod.ini"), "[Mod]\r\nModTitle=Mine\r\n");
        QDir().mkpath(other + QStringLiteral("\\System"));
    }
    void cleanupTestCase() {
        View32.Remove();
        View64.Remove();
    }

    void startUpFindsTheRegistryFolder_data() {
        QTest::addColumn<Entry>("view32");
        QTest::addColumn<Entry>("view64");
        QTest::addColumn<QStringList>("locations"); // what the registry names, in order
        QTest::addColumn<QString>("found");         // the folder start-up takes; empty: the prompt
        const Entry none;
        const Entry keyOnly{REG_NONE, {}, true};
        const auto value = [](const QString& text) { return Entry{REG_SZ, text, true}; };

        QTest::newRow("32-bit view") << value("GAME") << none << QStringList{"GAME\\"} << "GAME\\";
        QTest::newRow("64-bit view") << none << value("GAME") << QStringList{"GAME\\"} << "GAME\\";
        QTest::newRow("both views: the 32-bit one first")
            << value("GAME") << value("OTHER") << QStringList{"GAME\\", "OTHER\\"} << "GAME\\";
        QTest::newRow("32-bit view without the game: the 64-bit one")
            << value("OTHER") << value("GAME") << QStringList{"OTHER\\", "GAME\\"} << "GAME\\";
        QTest::newRow("trailing separator doubled, still the folder")
            << value("GAME\\") << none << QStringList{"GAME\\\\"} << "GAME\\\\";
        QTest::newRow("expandable string")
            << Entry{REG_EXPAND_SZ, "GAME", true} << none << QStringList{"GAME\\"} << "GAME\\";
        QTest::newRow("key without the value") << keyOnly << keyOnly << QStringList{} << "";
        QTest::newRow("empty value") << value("") << none << QStringList{} << "";
        QTest::newRow("a number, not a folder")
            << Entry{REG_DWORD, {}, true} << none << QStringList{} << "";
        QTest::newRow("leading blank: no folder Windows keeps")
            << value(" GAME") << none << QStringList{" GAME\\"} << "";
        QTest::newRow("no key") << none << none << QStringList{} << "";
    }
    void startUpFindsTheRegistryFolder() {
        QFETCH(Entry, view32);
        QFETCH(Entry, view64);
        QFETCH(QStringList, locations);
        QFETCH(QString, found);
        QVERIFY(Apply(View32, view32));
        QVERIFY(Apply(View64, view64));
        const auto expand = [this](QString text) {
            return text.replace(QStringLiteral("GAME"), game)
                .replace(QStringLiteral("OTHER"), other);
        };

        QStringList named;
        for (const platform::GameLocation& location : platform::KnownGameLocations()) {
            named << location.folder;
            QCOMPARE(location.winePrefix, QString());
        }
        for (QString& location : locations)
            location = expand(location);
        QCOMPARE(named, locations);

        // With no settings file, start-up asks the registry.
        FakeMainView view;
        MainLogic logic(view, temp.filePath(QStringLiteral("Fragdeck.ini")));
        QFile::remove(logic.SettingsFilePath());
        logic.Start();
        if (found.isEmpty()) {
            QVERIFY(view.folderPanel);
            QVERIFY(!logic.state.FolderConfirmed);
        } else {
            QCOMPARE(view.folderText, expand(found));
            QVERIFY(logic.state.FolderConfirmed);
            QCOMPARE(view.entries, QStringList{"MyMod"});
        }
    }
};

QTEST_GUILESS_MAIN(WindowsGameLocationsTest)
#include "WindowsGameLocationsTest.moc"
