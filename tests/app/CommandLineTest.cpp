/*
 * Checks the command-line parser with a table of argument lists, each with the outcome, fullscreen
 * flag and folder it must give. A second test checks that the help text names every option and is
 * in Polish.
 */
#include "app/CommandLine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, OptionsAreReadAndAWrongCommandLineIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A path inside the fresh temporary folder that is never created, so --folder pointing at it
    // must fail.
    const QString missing = dir.filePath(QStringLiteral("brak"));
    struct Case {
        QStringList arguments;
        CommandLine::Outcome outcome;
        bool fullscreen;
        QString folder;
    } cases[] = {
        {{}, CommandLine::Outcome::Run, false, {}},
        {{"--help"}, CommandLine::Outcome::Help, false, {}},
        {{"-h"}, CommandLine::Outcome::Help, false, {}},
        {{"--version"}, CommandLine::Outcome::Version, false, {}},
        {{"--fullscreen"}, CommandLine::Outcome::Run, true, {}},
        {{"--folder", dir.path(), "--fullscreen"}, CommandLine::Outcome::Run, true, dir.path()},
        {{"--folder=" + dir.path()}, CommandLine::Outcome::Run, false, dir.path()},
        {{"--folder", missing}, CommandLine::Outcome::Error, false, missing},
        {{"--folder"}, CommandLine::Outcome::Error, false, {}},
        // No option takes a password: it would be readable by every user of the machine.
        {{"--password", "tajne"}, CommandLine::Outcome::Error, false, {}},
        {{"baza.fdb"}, CommandLine::Outcome::Error, false, {}},
        {{"--bogus"}, CommandLine::Outcome::Error, false, {}},
        // Qt's own options are the window system's: passed by, one dash or two, with a value.
        {{"-platform", "offscreen", "--fullscreen"}, CommandLine::Outcome::Run, true, {}},
        {{"--platform=offscreen", "-style", "Fusion", "-reverse"},
         CommandLine::Outcome::Run,
         false,
         {}},
        {{"-platform", "offscreen", "--bogus"}, CommandLine::Outcome::Error, false, {}},
        {{"-platform", "offscreen", "--help"}, CommandLine::Outcome::Help, false, {}},
    };
    // SCOPED_TRACE prints the arguments of whichever case fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        CommandLine commandLine;
        // The program name goes first, as in argv, so the table lists only the options.
        EXPECT_EQ(commandLine.parse(QStringList{QStringLiteral("tarvik")} + c.arguments),
                  c.outcome);
        // An error text must appear exactly when the outcome is Error, and never with Run, Help or
        // Version.
        EXPECT_EQ(commandLine.errorText().isEmpty(), c.outcome != CommandLine::Outcome::Error);
        // After an error, fullscreen and folder are not compared, so the folder column of the
        // failing --folder cases is never checked.
        if (c.outcome == CommandLine::Outcome::Error)
            continue;
        EXPECT_EQ(commandLine.fullscreen(), c.fullscreen);
        EXPECT_EQ(commandLine.folder(), c.folder);
    }
}

TEST(CommandLineTest, HelpNamesEveryOption) {
    CommandLine commandLine;
    commandLine.parse({QStringLiteral("tarvik"), QStringLiteral("--help")});
    const QString help = commandLine.helpText();
    // Only presence is checked here, not order or layout, apart from the two whole lines below.
    for (const char* option : {"--help", "--version", "--fullscreen", "--folder <DIR>"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    // In Polish, the help and version options' own texts included.
    EXPECT_TRUE(help.contains(QStringLiteral("-h, --help      Pokazuje tę pomoc i kończy.")))
        << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("-v, --version   Pokazuje numer wersji i kończy.")));
    // No English text of Qt's own help and version options may be left in the help.
    EXPECT_FALSE(help.contains(QStringLiteral("Displays")));
}

} // namespace
