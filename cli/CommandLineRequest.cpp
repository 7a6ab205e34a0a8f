/*
 * Turns Fragdeck's command line into a CommandLineRequest. ReadCommandLine lets QCommandLineParser
 * parse the arguments, returns early for help and version, lets Check refuse combinations, and
 * only then copies values into the request. When the parser refuses, ParserRefusal scans the
 * arguments itself to name the offending option in a Message, which WrongCommandLineText wraps in
 * the CommandLineWrong text of a language. Options registers itself on the parser it is built
 * with, so CommandLineHelp builds a fresh parser and Options just for the help text.
 */
#include "cli/CommandLineRequest.h"

#include "install/ModFileKinds.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>

namespace {

// The options, each with its help; the parser reads and describes them alike.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and end.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show Fragdeck's version and end.")};
    QCommandLineOption list{QStringLiteral("list"),
                            QStringLiteral("List the mods of the game folder, one a line: the "
                                           "folder's name, a tab, the mod's title.")};
    QCommandLineOption all{QStringLiteral("all"),
                           QStringLiteral("With --list: list folders without a mod descriptor "
                                          "too, as the check box \"Show Mods without "
                                          "UT2K4Mod.ini\" (\"Montrer les mods sans "
                                          "UT2K4Mod.ini\") does.")};
    QCommandLineOption launch{QStringLiteral("launch"),
                              QStringLiteral("Start the game on the mod MOD (its folder's name "
                                             "as --list prints it, or its title), as \"Launch "
                                             "mod\" does, with the saved launch options, "
                                             "without a window."),
                              QStringLiteral("MOD")};
    QCommandLineOption addToSteam{QStringLiteral("add-to-steam"),
                                  QStringLiteral("Add the mod in folder MOD to each Steam user's "
                                                 "library, started with --launch MOD --wait "
                                                 "(Steam must be closed)."),
                                  QStringLiteral("MOD")};
    QCommandLineOption wait{QStringLiteral("wait"),
                            QStringLiteral("With --launch: stay until the game ends, and end "
                                           "with its exit status.")};
    QCommandLineOption gameFolder{QStringLiteral("game-folder"),
                                  QStringLiteral("Use the game in DIR for this run; the saved "
                                                 "game folder is kept."),
                                  QStringLiteral("DIR")};
    QCommandLineOption install{QStringLiteral("install"),
                               QStringLiteral("Install the mod in FILE (a UMOD installer or an "
                                              "archive), after a preview."),
                               QStringLiteral("FILE")};
    QCommandLineOption remove{QStringLiteral("remove"),
                              QStringLiteral("Remove the mod NAME (named as for --launch), "
                                             "which Fragdeck installed, after a question."),
                              QStringLiteral("NAME")};

    // ParserRefusal searches this same list, so an option registered on the parser but left out
    // here would be reported as unknown.
    QList<QCommandLineOption> All() const {
        return {help, version, list, all, launch, wait, addToSteam, gameFolder, install, remove};
    }

    // Registers every option and the one optional positional file on parser; the parser keeps the
    // descriptions that CommandLineHelp prints.
    explicit Options(QCommandLineParser& parser) {
        parser.setApplicationDescription(
            QStringLiteral("Fragdeck starts the mods of Unreal Tournament 2004. Without "
                           "options it shows its window; given a mod file (.ut4mod, .ut2mod, "
                           ".umod, .zip, .7z, .rar, .tar.*) it installs it, after a preview."));
        parser.addOptions(All());
        parser.addPositionalArgument(QStringLiteral("file"),
                                     QStringLiteral("A mod file to install, as --install."),
                                     QStringLiteral("[file]"));
    }
};

// Exactly one thing to do, or what is wrong.
void Check(CommandLineRequest& request, const QCommandLineParser& parser, const Options& options) {
    const QStringList files = parser.positionalArguments();
    int actions = 0;
    // Five options count as actions, plus one for any positional file however many; help, version,
    // all, wait and game-folder do not count.
    for (const QCommandLineOption* option :
         {&options.list, &options.launch, &options.addToSteam, &options.install, &options.remove})
        actions += parser.isSet(*option) ? 1 : 0;
    actions += files.isEmpty() ? 0 : 1;
    // Only the first failure in this order is kept: two files with --list give OneModFileAtATime,
    // not OneCommandAtATime.
    if (files.size() > 1)
        request.wrong = {Message::OneModFileAtATime, {}};
    else if (actions > 1)
        request.wrong = {Message::OneCommandAtATime, {}};
    else if (parser.isSet(options.all) && !parser.isSet(options.list))
        request.wrong = {Message::AllWithoutList, {}};
    else if (parser.isSet(options.wait) && !parser.isSet(options.launch))
        request.wrong = {Message::WaitWithoutLaunch, {}};
}

// Why the parser refused arguments, found again in Fragdeck's own words (the parser's are English
// only): the first option it does not know, a value missing at the end, or a value given to an
// option that takes none. Options are read as the parser reads them, with one dash or two, a value
// after "=" or as the next argument, and none after "--".
CommandLineRequest::Wrong ParserRefusal(const QStringList& arguments,
                                        const QList<QCommandLineOption>& options) {
    // Starts at 1 to skip the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--")
            break;
        // Plain words and a lone dash are positional and are skipped.
        if (!argument.startsWith(u'-') || argument == u"-")
            continue;
        // The name is the text before any '=', with one or two leading dashes dropped: --launch=X
        // gives written --launch and name launch; -h gives h.
        const QString written = argument.section(u'=', 0, 0);
        const QString name = written.mid(written.startsWith(u"--") ? 2 : 1);
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const QCommandLineOption& known) {
                return known.names().contains(name);
            });
        if (option == options.end())
            return {Message::UnknownOption, written};
        const bool valueGiven = argument.contains(u'=');
        if (option->valueName().isEmpty()) {
            if (valueGiven)
                return {Message::UnexpectedValue, written};
        } else if (!valueGiven) {
            // A valued option last on the line, with no '=', has nothing to take: a trailing
            // --launch gives MissingValue.
            if (i + 1 == arguments.size())
                return {Message::MissingValue, written};
            ++i; // the option's value, whatever it looks like
        }
    }
    return {Message::UnknownOption, arguments.mid(1).join(u' ')}; // not reached with these options
}

} // namespace

CommandLineRequest ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // With ParseAsLongOptions a single-dash word such as -list reads as --list, not as the letters
    // l, i, s, t; ParserRefusal matches names the same way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const Options options(parser);
    CommandLineRequest request;
    // The parser's English reason is not used; ParserRefusal finds the reason again in Fragdeck's
    // own messages.
    if (!parser.parse(arguments)) {
        request.wrong = ParserRefusal(arguments, options.All());
        return request;
    }
    // Help and version come before Check and win over everything else: -h --list --launch X still
    // shows the help.
    if (parser.isSet(options.help)) {
        request.action = CommandLineRequest::Action::Help;
        return request;
    }
    if (parser.isSet(options.version)) {
        request.action = CommandLineRequest::Action::Version;
        return request;
    }
    Check(request, parser, options);
    if (request.wrong)
        return request;

    // Copied whatever the action, so --game-folder applies to every action and to a plain start;
    // each is empty or false when not given.
    request.gameFolder = parser.value(options.gameFolder);
    request.allFolders = parser.isSet(options.all);
    request.wait = parser.isSet(options.wait);
    // Check leaves at most one action, so this chain picks it; with none of these three, action is
    // not set here.
    if (parser.isSet(options.list)) {
        request.action = CommandLineRequest::Action::List;
    } else if (parser.isSet(options.launch)) {
        request.action = CommandLineRequest::Action::Launch;
        request.mod = parser.value(options.launch);
    } else if (parser.isSet(options.addToSteam)) {
        request.action = CommandLineRequest::Action::AddToSteam;
        request.mod = parser.value(options.addToSteam);
    }
    // Removal and install set no action: they travel only in removeMod and installFile, which stay
    // empty when not given.
    request.removeMod = parser.value(options.remove);
    // Made absolute here: a running Fragdeck that takes the file over runs in another folder.
    QString file = parser.value(options.install);
    if (const QStringList files = parser.positionalArguments(); !files.isEmpty()) {
        file = files.first();
        // A positional file that does not look like a mod file by name returns with notModFile set
        // and no installFile.
        if (!IsModFileName(file)) {
            request.notModFile = file;
            return request;
        }
    }
    if (!file.isEmpty())
        request.installFile = QFileInfo(file).absoluteFilePath();
    return request;
}

QString WrongCommandLineText(const CommandLineRequest::Wrong& wrong, const QString& language) {
    QString text = MessageText(wrong.message, language);
    // Only a message with a detail gets an argument, such as UnknownOption given the option as
    // written.
    if (!wrong.detail.isEmpty())
        text = text.arg(wrong.detail);
    // The specific message becomes the argument of the general CommandLineWrong text, both in the
    // same language.
    return MessageText(Message::CommandLineWrong, language).arg(text);
}

QString CommandLineHelp() {
    QCommandLineParser parser;
    const Options options(parser);
    // The parser's help lists only the options and the file argument, so the exit statuses are
    // appended to it.
    return parser.helpText() +
           QStringLiteral("\nExit status:\n"
                          "  0  done\n"
                          "  1  the command line is wrong\n"
                          "  2  no game folder is known, or DIR holds no game\n"
                          "  3  no mod has that name\n"
                          "  4  the game could not start\n"
                          "  5  the mod was not added to Steam, or not for every user\n"
                          "  6  no display to open the window on\n"
                          "  With --launch --wait, the game's own exit status.\n");
}
