/*
 * Checks how the till is started. startTill either returns a connected window with no dialog
 * shown, or returns null after exactly one error dialog. claimTheTill lets one holder own the lock
 * file at a time and tells a second copy that the till is already running. polishLanguage::speak
 * makes Qt's calendar, file dialog and standard button texts Polish whatever the session locale.
 * Tests that change process-wide state (the default locale, an installed translator) restore it
 * before returning.
 */
#include "app/TillStart.h"

#include "app/TfMainPanel.h"
#include "core/PolishLanguage.h"
#include "core/Regional.h"
#include "db/ConnectionSettings.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLocale>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

TEST(TillStartTest, ATillThatCannotStartSaysWhyAndHasNoWindow) {
    const QString password = QStringLiteral("Tajne-Haslo-42");
    struct Case {
        const char* what;
        std::function<ConnectionSettings()> load;
        QString reasonStart;
    } cases[] = {
        {"unsafe settings file",
         []() -> ConnectionSettings {
             // A settings loader that throws: startTill must turn the exception's text into the
             // error dialog.
             throw SettingsError("Plik ustawień jest czytelny dla innych");
         },
         QStringLiteral("Plik ustawień jest czytelny dla innych")},
        {"no server",
         [&] {
             ConnectionSettings s;
             s.host = QStringLiteral("127.0.0.1");
             // Port 1 on the local host, so the connection attempt fails.
             s.port = 1;
             s.databasePath = QStringLiteral("/baza/tarvik.fdb");
             s.password = password;
             return s;
         },
         // What happened and what to do in Polish, the server's own words after it.
         QStringLiteral("Nie można połączyć się z bazą danych 127.0.0.1/1:/baza/tarvik.fdb "
                        "(użytkownik TARVIK):\nNie można połączyć się z serwerem bazy danych. "
                        "Sprawdź, czy serwer jest włączony")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogs dialogs;
        // A failed start yields no window at all.
        EXPECT_EQ(startTill(dialogs, Regional::polish(), c.load), nullptr);
        ASSERT_EQ(dialogs.errors().size(), 1);
        const QString reason = dialogs.errors().constFirst();
        EXPECT_TRUE(reason.startsWith(c.reasonStart)) << reason.toStdString();
        EXPECT_GT(reason.size(), c.reasonStart.size() - 1); // the server's own words follow
        // Neither error text may echo the password the settings carried.
        EXPECT_FALSE(reason.contains(password));
        // The error is the only dialog shown: no further question follows a failed start.
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
}

TEST(TillStartTest, ATillThatStartsIsConnected) {
    TestDatabase database(TestDatabase::Template::Demo);
    ScriptedDialogs dialogs;
    const std::unique_ptr<TfMainPanel> till =
        startTill(dialogs, Regional::polish(), [&] { return database.settings(); });
    ASSERT_NE(till, nullptr);
    EXPECT_TRUE(till->dbComponents().ibcdbTRALEX.connected());
    // A successful start asks nothing and reports nothing.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace

namespace {

TEST(TillStartTest, ASecondCopySaysTarvikIsAlreadyRunning) {
    QTemporaryDir dir;
    // The lock's folders do not exist yet, so claiming must create them.
    const QString path = dir.filePath(QStringLiteral("state/tarvik/tarvik.lock"));
    ScriptedDialogs first;
    std::unique_ptr<QLockFile> running = claimTheTill(first, path);
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(first.shown().isEmpty());

    ScriptedDialogs second;
    // The second claim on a held lock fails with one error telling the cashier to switch to the
    // running window.
    EXPECT_EQ(claimTheTill(second, path), nullptr);
    EXPECT_EQ(second.errors(),
              QStringList{QStringLiteral("Program Tarvik jest już uruchomiony na tym komputerze. "
                                         "Przejdź do jego okna (na pasku zadań) zamiast uruchamiać "
                                         "drugą kopię.")});

    // Destroying the QLockFile releases the lock, so the third claim succeeds.
    running.reset(); // the first copy ends
    ScriptedDialogs third;
    EXPECT_NE(claimTheTill(third, path), nullptr);
    EXPECT_TRUE(third.shown().isEmpty());
}

} // namespace

namespace {

// Whatever LANG says (here the C locale of a bare session), the calendar of the date pickers, the
// file dialog and Qt's own buttons are Polish.
TEST(TillStartTest, TheTillSpeaksPolishWhateverTheSessionsLanguage) {
    // The session locale is saved here and restored at the end, because the default locale is
    // process-wide.
    const QLocale session = QLocale();
    // The C locale gives no Polish, so any Polish seen below comes from speak.
    QLocale::setDefault(QLocale::c());
    QTranslator qtTranslation;
    ASSERT_TRUE(polishLanguage::speak(qtTranslation));
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().standaloneMonthName(12), QStringLiteral("grudzień"));
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("pon."));
    EXPECT_EQ(QFileDialog().locale().name(), QStringLiteral("pl_PL"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    // Uninstalls the translator before it is destroyed, so later tests get Qt's untranslated
    // strings.
    QCoreApplication::removeTranslator(&qtTranslation);
    QLocale::setDefault(session);
}

} // namespace
