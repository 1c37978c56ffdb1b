/*
 * Checks the event lines the till writes to its log, read back through TemporaryLog. A finished
 * sale and an undone purchase each leave one line. Start leaves one START line without the
 * password, and a lost connection leaves one ERROR line. Each test sees only the events from its
 * own run, compared by exact text, prefix or regular expression.
 */
#include "Sale.h"
#include "Version.h"

#include "app/LostConnection.h"
#include "app/TillStart.h"
#include "core/TillLog.h"
#include "db/Connection.h"
#include "support/TemporaryLog.h"

#include <QRegularExpression>

namespace {

TEST(TillLogLinesTest, ASaleAndAnUndoLeaveOneLineEach) {
    TemporaryLog log;
    Sale sale;
    sale.sellMode();
    sale.scan(QStringLiteral("31009"));
    sale.buyer(QStringLiteral("P-1001"));
    sale.answer(ModalResult::No, ModalResult::Yes);
    sale.finalize();

    // Finalising cleared the mode, so sell mode is chosen again before the second scan.
    sale.sellMode(); // the finished sale left no mode chosen
    // Two TAK answers for the questions the scan raises, letting it undo the earlier purchase.
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.scan(QStringLiteral("A/31005/1"));

    const QStringList events = log.events();
    ASSERT_EQ(events.size(), 2) << events.join('\n').toStdString();
    EXPECT_EQ(events[0], QStringLiteral("SALE pracownik P-1001, etykieta 31009, artykuł \"Fotel "
                                        "obrotowy Żuraw\", ilość 1"));
    // The order number varies from run to run, hence \d+ rather than a fixed value.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^UNDO zamówienie nr \d+ cofnięte, kod 31005, artykuł )"
                                          R"("Łóżko kontynentalne Świtezianka 160"$)"))
            .match(events[1])
            .hasMatch())
        << events[1].toStdString();
}

TEST(TillLogLinesTest, TheStartIsLoggedWithoutThePassword) {
    TemporaryLog log;
    TestDatabase database(TestDatabase::Template::Demo);
    ConnectionSettings settings = database.settings();
    // A distinctive password, so its absence from the START line can be checked by plain text
    // search.
    settings.password = QStringLiteral("Tajne-Haslo-42");
    ScriptedDialogs dialogs;
    ASSERT_NE(startTill(dialogs, Regional::polish(), [&] { return settings; }), nullptr);
    const QStringList events = log.events();
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(
        events[0].startsWith(QStringLiteral("START Tarvik %1, baza danych ").arg(TARVIK_VERSION)))
        << events[0].toStdString();
    EXPECT_FALSE(events[0].contains(settings.password));
}

TEST(TillLogLinesTest, ALostConnectionIsLoggedWithWhatWasWrittenAsTheCashierReadIt) {
    TemporaryLog log;
    ScriptedDialogs dialogs;
    Connection connection(Regional::polish());
    DbError lost(DbError::Kind::ConnectionLost, QStringLiteral("Połączenie zostało przerwane."),
                 QStringLiteral("Error reading data from the connection."), {335544726},
                 QStringLiteral("08006"));
    const QString progress = QStringLiteral("Zapisano pozycji koszyka: 8. Czekają w koszyku: 4.");
    lost.setProgress(progress);
    // Declining the new attempt still lets tellLostConnection report the loss and write the line.
    dialogs.answerConfirm(ModalResult::No); // "OK": no new attempt now
    ASSERT_TRUE(tellLostConnection(dialogs, connection, lost));

    const QStringList events = log.events();
    ASSERT_EQ(events.size(), 1) << events.join('\n').toStdString();
    // The line joins the Polish summary, the progress text and further detail, separated by " | ".
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("ERROR Utracono połączenie z bazą danych. | ") +
                                     progress + QStringLiteral(" | ")))
        << events[0].toStdString();
}

} // namespace
