#include "launch/LaunchOptions.h"

#include "core/GameFolder.h"
#include "core/MainLogic.h"
#include "core/Messages.h"
#include "core/ProfileFile.h"
#include "core/SettingsFile.h"
#include "platform/Paths.h"
#include "platform/Screen.h"

#include <QDir>
#include <QRegularExpression>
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
// Stored indexes keep their meaning: sizes are only ever added at the end.
constexpr Choice Resolutions[] = {
    {u"640 x 480", u" -640x480"},     {u"800 x 600", u" -800x600"},
    {u"1024 x 768", u" -1024x768"},   {u"1280 x 960", u" -1280x960"},
    {u"1280 x 1024", u" -1280x1024"}, {u"1600 x 1200", u" -1600x1200"},
    {u"1280 x 720", u" -1280x720"},   {u"1366 x 768", u" -1366x768"},
    {u"1600 x 900", u" -1600x900"},   {u"1920 x 1080", u" -1920x1080"},
    {u"1920 x 1200", u" -1920x1200"}, {u"2560 x 1080", u" -2560x1080"},
    {u"2560 x 1440", u" -2560x1440"}, {u"3440 x 1440", u" -3440x1440"},
    {u"3840 x 2160", u" -3840x2160"},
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

// The entry after the fixed sizes: the player's own screen, when its size is none of them. The
// index means "the screen's own size" whatever the screen is on a later run.
constexpr int OwnScreenResolution = int(std::size(Resolutions));
// Where that size is kept, for a run that sees no screen (the command line's --launch).
constexpr const char* ScreenResolutionKey = "ScreenResolution";
// The largest screen side taken as one.
constexpr int LargestScreenSide = 16384;

const OptionKey Options[] = {
    {&LaunchOptionValues::Resolution, "Resolution", -1, OwnScreenResolution, DefaultResolution},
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

QString SizeText(const QSize& size, QStringView between) {
    QString text = QString::number(size.width());
    text += between;
    return text + QString::number(size.height());
}

// The index of the fixed entry of size; -1 for none.
int FixedResolutionOf(const QSize& size) {
    const QString argument = QStringLiteral(" -") + SizeText(size, u"x");
    for (int index = 0; index <= Last(Resolutions); ++index)
        if (Resolutions[index].argument == argument)
            return index;
    return -1;
}

// The player's own screen as stored ("WIDTHxHEIGHT"), when it is a size that none of the fixed
// entries has.
std::optional<QSize> OwnScreen(const Settings& settings) {
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$"));
    const QRegularExpressionMatch match = form.match(Read(ScreenResolutionKey, settings));
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() > LargestScreenSide || size.height() > LargestScreenSide ||
        FixedResolutionOf(size) >= 0)
        return std::nullopt;
    return size;
}

// The argument of the resolution list's entry at index; none for no entry.
QString ResolutionArgument(int index, const Settings& settings) {
    if (index == OwnScreenResolution) {
        const std::optional<QSize> own = OwnScreen(settings);
        return own ? QStringLiteral(" -") + SizeText(*own, u"x") : QString();
    }
    return ArgumentOf(Resolutions, index).toString();
}

} // namespace

QStringList ResolutionEntries(const Settings& settings) {
    QStringList entries = EntriesOf(Resolutions);
    if (const std::optional<QSize> own = OwnScreen(settings))
        entries << SizeText(*own, u" x ");
    return entries;
}

const QStringList& RenderEntries() {
    static const QStringList entries = EntriesOf(Renderers);
    return entries;
}

LaunchOptionValues RestoreLaunchOptions(Settings& settings, bool nativeGame,
                                        std::optional<QSize> screen) {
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
    if (screen && !screen->isEmpty() && screen->width() <= LargestScreenSide &&
        screen->height() <= LargestScreenSide) {
        const QString seen = FixedResolutionOf(*screen) < 0 ? SizeText(*screen, u"x") : QString();
        if (Read(ScreenResolutionKey, settings) != seen)
            // A failure is logged; the screen's size is then seen again at the next start.
            static_cast<void>(settings.Store(QLatin1String(ScreenResolutionKey), seen));
    }
    LaunchOptionValues options{};
    for (const OptionKey& option : Options) {
        bool isNumber = false;
        int value = Read(option.key, settings).toInt(&isNumber);
        if (option.value == &LaunchOptionValues::Resolution && value == OwnScreenResolution &&
            !OwnScreen(settings)) {
            // The screen's own size is now one of the fixed entries, or not known at all.
            value = screen ? FixedResolutionOf(*screen) : -1;
            isNumber = value >= 0;
        }
        const bool accepted = isNumber && value >= option.lowest && value <= option.highest &&
                              !(nativeGame && option.value == &LaunchOptionValues::Render);
        options.*option.value = accepted ? value : firstUse(option);
    }
    return options;
}

LaunchOptionValues& CurrentLaunchOptions(MainLogic& logic) {
    std::optional<LaunchOptionValues>& options = logic.state.LaunchOptions;
    if (!options)
        options = RestoreLaunchOptions(logic.settings, IsNativeGame(logic.GameFolder()),
                                       platform::ScreenSize());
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
    state.LaunchArguments = ResolutionArgument(resolution, settings);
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
