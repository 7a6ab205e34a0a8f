#include "launch/LaunchOptions.h"

#include "core/GameFolder.h"
#include "core/MainLogic.h"
#include "core/Messages.h"
#include "core/ProfileFile.h"
#include "core/SettingsFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <iterator>

namespace {

struct OptionKey {
    int LaunchOptionValues::*value;
    const char* key;
    int lowest, highest; // what the control accepts
    int firstUse;
};

// What each list offers, in the order of its indexes, and the argument it adds.
struct Choice {
    QStringView entry;
    QStringView argument;
};
constexpr Choice Resolutions[] = {
    {u"640 x 480", u" -640x480"},     {u"800 x 600", u" -800x600"},
    {u"1024 x 768", u" -1024x768"},   {u"1280 x 960", u" -1280x960"},
    {u"1280 x 1024", u" -1280x1024"}, {u"1600 x 1200", u" -1600x1200"},
};
constexpr Choice Renderers[] = {{u"Direct3D", u" -d3d"}, {u"OpenGL", u" -opengl"}};
constexpr int Last(const auto& choices) {
    return int(std::size(choices)) - 1;
}

// The argument of the entry at index; none for no entry.
template <size_t Size> QStringView ArgumentOf(const Choice (&choices)[Size], int index) {
    return index >= 0 && index < int(Size) ? choices[index].argument : QStringView();
}

template <size_t Size> QStringList EntriesOf(const Choice (&choices)[Size]) {
    QStringList entries;
    for (const Choice& choice : choices)
        entries << choice.entry.toString();
    return entries;
}

const OptionKey Options[] = {
    {&LaunchOptionValues::Resolution, "Resolution", -1, Last(Resolutions), DefaultResolution},
    {&LaunchOptionValues::Render, "Render", -1, Last(Renderers), Direct3DRender},
    {&LaunchOptionValues::Windowed, "Windowed", 0, 2, 0},
    {&LaunchOptionValues::LaunchModWith, "LaunchModWith", 0, 2, 0},
    {&LaunchOptionValues::CreateShortcutWith, "CreateShortcutWith", 0, 2, 0},
};

QString Read(const char* key, const Settings& settings) {
    return settings.Value(QLatin1String(key)).value_or(QString());
}

void Write(const char* key, int value, Settings& settings) {
    // A failure is logged; the player hears of the settings file when the game folder is stored.
    static_cast<void>(settings.Store(QLatin1String(key), QString::number(value)));
}

} // namespace

const QStringList& ResolutionEntries() {
    static const QStringList entries = EntriesOf(Resolutions);
    return entries;
}

const QStringList& RenderEntries() {
    static const QStringList entries = EntriesOf(Renderers);
    return entries;
}

LaunchOptionValues RestoreLaunchOptions(Settings& settings, bool nativeGame) {
    // Direct3D exists only on Windows: a native build always renders with OpenGL.
    const auto firstUse = [nativeGame](const OptionKey& option) {
        return nativeGame && option.value == &LaunchOptionValues::Render ? OpenGLRender
                                                                         : option.firstUse;
    };
    if (Read("Resolution", settings).isEmpty()) {
        for (const OptionKey& option : Options)
            Write(option.key, firstUse(option), settings);
        Write("Resolution", DefaultResolution, settings);
    }
    LaunchOptionValues options{};
    for (const OptionKey& option : Options) {
        bool isNumber = false;
        const int value = Read(option.key, settings).toInt(&isNumber);
        const bool accepted = isNumber && value >= option.lowest && value <= option.highest &&
                              !(nativeGame && option.value == &LaunchOptionValues::Render);
        options.*option.value = accepted ? value : firstUse(option);
    }
    return options;
}

LaunchOptionValues& CurrentLaunchOptions(MainLogic& logic) {
    std::optional<LaunchOptionValues>& options = logic.state.LaunchOptions;
    if (!options)
        options = RestoreLaunchOptions(logic.settings, IsNativeGame(logic.GameFolder()));
    return *options;
}

QString FullScreenRefusalText(const Failure& failure, const QString& language) {
    const Message message = failure.reason == Reason::FileNotInside ? Message::FullScreenNotInside
                            : failure.reason == Reason::FileReadOnly
                                ? Message::FullScreenReadOnly
                                : Message::FullScreenNotWritten;
    return MessageText(message, language).arg(QDir::toNativeSeparators(failure.detail));
}

Result<> SaveLaunchOptions(const LaunchOptionValues& options, SharedState& state,
                           Settings& settings, const QString& gameFolder, const QString& mod) {
    const int resolution = options.Resolution;
    const int render = options.Render;
    const int windowed = options.Windowed;

    Result<> result = Result<>::Done();
    state.LaunchArguments = ArgumentOf(Resolutions, resolution).toString();
    state.LaunchArguments += ArgumentOf(Renderers, render);
    if (windowed == 1) {
        state.LaunchArguments += QStringLiteral(" -windowed");
    } else if (windowed == 0 && !mod.isEmpty()) {
        // Without a mod the path would name a stray ".ini" in the game's own System folder.
        // The mod's name is a folder and file name of its own: joined as it is, never as a path.
        const QString modConfiguration =
            platform::GamePath(gameFolder, mod, u"System\\") + mod + QStringLiteral(".ini");
        // The mod's files come from its archive: a link there must not lead the write elsewhere.
        const Result<> written = WriteProfileValueInside(
            QStringLiteral("WinDrv.WindowsClient"), QStringLiteral("StartupFullscreen"),
            QStringLiteral("True"), modConfiguration, gameFolder);
        // A mod without a System folder has no configuration to set: nothing to tell.
        if (!written.Succeeded() && written.Why().reason != Reason::FolderMissing)
            result = Failure{written.Why().reason, modConfiguration};
    }

    static_cast<void>(settings.Store(SettingsKey::Arguments, state.LaunchArguments));
    for (const OptionKey& option : Options)
        Write(option.key, options.*option.value, settings);
    return result;
}
