/*
 * Drives the till's main window through the Till harness and checks closing, start-up, tab
 * switching, focus and the worker roster. Dialog answers are queued before the step that asks, and
 * each question takes the next answer in queue order. Every dialog shown is recorded, and the
 * record is compared as a whole list. Each test builds its own Till, so it starts on a fresh copy
 * of the demo database with nothing queued. A QSignalSpy on tillEnded counts how often the till
 * reports its end; the close tests expect exactly one.
 */
#include "Till.h"

#include "db/Firebird.h"
#include "support/QtPrinters.h"
#include "workers/WorkerRoster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Object names of the tab sheets, found through Till::control. A name that no child carries makes
// control throw std::runtime_error, which fails the test.
const QString sell = QStringLiteral("cxSellTabSheet");
const QString report = QStringLiteral("cxReportForSellsTabSheet");
const QString import = QStringLiteral("cxImportCSVFileToDBTabSheet");
const QString closeTab = QStringLiteral("cxCloseAppTabSheet");

TEST(TfMainPanelTest, TheTitleBarCloseEndsTheTillOnlyAfterYes) {
    Till till;
    QSignalSpy ended(&till.window, &TfMainPanel::tillEnded);

    // "NIE", Escape and the question's own title-bar close all keep the till going.
    for (int answer : {ModalResult::No, ModalResult::Cancel}) {
        till.dialogs.answerConfirm(answer);
        EXPECT_FALSE(till.window.close()) << answer;
        EXPECT_TRUE(till.connected()) << answer;
    }
    EXPECT_EQ(ended.count(), 0);

    // The third close() gets Yes, so the record holds three identical close questions, one per
    // call.
    till.dialogs.answerConfirm(ModalResult::Yes);
    EXPECT_TRUE(till.window.close());
    EXPECT_FALSE(till.connected());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(till.dialogs.shown(), QStringList(3, closeQuestion));
    for (const ScriptedDialogs::Shown& question : till.dialogs.dialogs())
        EXPECT_EQ(question.buttons, QStringList({QStringLiteral("TAK"), QStringLiteral("NIE")}));
}

TEST(TfMainPanelTest, ATillWhoseDatabaseRefusesToCloseStillEnds) {
    Till till;
    QSignalSpy ended(&till.window, &TfMainPanel::tillEnded);
    // A transaction the till knows nothing of makes the server refuse the detach.
    fb::Status status(Regional::polish());
    // Kept open during close() so the detach fails. It is released only after the checks.
    Firebird::ITransaction* stray =
        till.window.dbComponents().ibcdbTRALEX.attachment()->startTransaction(&status, 0, nullptr);

    till.dialogs.answerConfirm(ModalResult::Yes);
    EXPECT_TRUE(till.window.close());
    EXPECT_EQ(ended.count(), 1);
    // Exactly one error, carrying the server's own reason, while tillEnded still fires once.
    ASSERT_EQ(till.dialogs.errors().size(), 1);
    EXPECT_TRUE(till.dialogs.errors().constFirst().contains(QLatin1String("open transactions")))
        << till.dialogs.errors().constFirst().toStdString();
    stray->release();
}

TEST(TfMainPanelTest, ATillOnItsOwnFileKeepsABackupOfTheDayWhenItCloses) {
    QTemporaryDir dir;
    // A nested folder that does not exist yet, so the close must create it before writing the
    // backup.
    const QString folder = dir.filePath(QStringLiteral("tarvik/backup"));
    {
        Till till;
        till.window.keepDailyBackups(folder);
        till.dialogs.answerConfirm(ModalResult::Yes);
        EXPECT_TRUE(till.window.close());
        EXPECT_TRUE(till.dialogs.errors().isEmpty());
    }
    // The backup is named after today's ISO date, e.g. tarvik-YYYY-MM-DD.fbk.
    const QString today =
        QStringLiteral("tarvik-%1.fbk").arg(QDate::currentDate().toString(Qt::ISODate));
    // One file only, and not empty: the backup written while the till closed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{today});
    EXPECT_GT(QFileInfo(QDir(folder).filePath(today)).size(), 0);

    // A backup that cannot be written is told, and the till ends all the same.
    QFile blocker(dir.filePath(QStringLiteral("plik")));
    // An ordinary file used as a folder in the path below makes the backup folder impossible to
    // create.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    Till till;
    QSignalSpy ended(&till.window, &TfMainPanel::tillEnded);
    till.window.keepDailyBackups(blocker.fileName() + QStringLiteral("/backup"));
    till.dialogs.answerConfirm(ModalResult::Yes);
    EXPECT_TRUE(till.window.close());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(till.connected());
    ASSERT_EQ(till.dialogs.errors().size(), 1);
    // The message names the blocking file itself, not the full requested path that ends in
    // /backup.
    EXPECT_TRUE(till.dialogs.errors().constFirst().startsWith(
        QStringLiteral("Nie udało się zapisać dziennej kopii bazy danych w folderze %1")
            .arg(blocker.fileName())))
        << till.dialogs.errors().constFirst().toStdString();
}

TEST(TfMainPanelTest, TheCloseTabAsksOncePerVisitAfterStartUp) {
    Till till;
    QSignalSpy ended(&till.window, &TfMainPanel::tillEnded);

    till.showTab(closeTab); // before start-up has finished: no question
    EXPECT_TRUE(till.dialogs.shown().isEmpty());
    // startUp answers NIE to both start-up questions, leaving the sell tab current.
    till.startUp();
    EXPECT_EQ(till.currentTab(), till.control(sell));

    till.dialogs.answerConfirm(ModalResult::No);
    till.showTab(closeTab);
    EXPECT_EQ(till.currentTab(), till.control(closeTab)); // "NIE" leaves the cashier there
    EXPECT_TRUE(till.connected());
    till.showTab(closeTab); // chosen again without leaving: no new question
    // Start-up's two questions come first in the record, then a single close question.
    EXPECT_EQ(till.dialogs.shown(), QStringList({rosterQuestion, importQuestion, closeQuestion}));

    // Leaving for another tab re-arms the question, so the next visit asks again; this time TAK
    // ends the till.
    till.showTab(report);
    till.dialogs.answerConfirm(ModalResult::Yes);
    till.showTab(closeTab);
    EXPECT_EQ(till.dialogs.shown().count(closeQuestion), 2);
    EXPECT_FALSE(till.connected());
    EXPECT_EQ(ended.count(), 1);
}

// One tab to check: its mode radio buttons and the controls they unlock.
struct TabControls {
    QString tab;
    QStringList choices;  // the radio buttons that choose a mode or kind on the tab
    QStringList controls; // what stays disabled until one is chosen
};

const TabControls tabControls[] = {
    {sell,
     {QStringLiteral("CheckProductRadioButton"), QStringLiteral("SellRadioButton")},
     {QStringLiteral("CancelCurrentSellingButton"),
      QStringLiteral("DeleteCurrentSummaryPositionButton"), QStringLiteral("FinalizeSellButton"),
      QStringLiteral("GenerateReportForSellButton"),
      QStringLiteral("ChangeAmountOfChoosenProductToSellButton")}},
    {report,
     {QStringLiteral("AllSellsRadioButton"), QStringLiteral("WorkerIDRadioButton"),
      QStringLiteral("DateRangeRadioButton")},
     {QStringLiteral("DateFromTimePicker"), QStringLiteral("DateToTimePicker"),
      QStringLiteral("GenerateReportButton")}},
};

TEST(TfMainPanelTest, ShowingATabDisablesItsControlsUntilAChoiceIsMade) {
    // A fresh Till for each choice, so a radio button checked in one case cannot carry into the
    // next.
    for (const TabControls& t : tabControls) {
        for (const QString& choice : t.choices) {
            SCOPED_TRACE(choice.toStdString());
            Till till;
            // Going to the import tab first makes the switch to the target a real page change.
            // QTabWidget emits no change when the page is already current.
            till.showTab(import);
            till.showTab(t.tab);
            for (const QString& name : t.controls)
                EXPECT_FALSE(till.control(name)->isEnabled()) << name.toStdString();

            // Once chosen, the mode's own handling decides (not under test here, so its handler is
            // kept quiet); showing the tab again leaves the controls be.
            auto* chosen = till.control<QRadioButton>(choice);
            // Blocks the button's signals while it is checked, so the mode handler stays out of
            // the test. The block lifts at the end of this iteration.
            const QSignalBlocker quiet(chosen);
            chosen->setChecked(true);
            for (const QString& name : t.controls)
                till.control(name)->setEnabled(true);
            till.showTab(import);
            till.showTab(t.tab);
            for (const QString& name : t.controls)
                EXPECT_TRUE(till.control(name)->isEnabled()) << name.toStdString();
        }
    }
}

TEST(TfMainPanelTest, TheWindowStartsUpOnceWhenFirstShown) {
    Till till;
    // Two NIE answers for the roster and import questions. Start-up runs from the event loop, not
    // inside show().
    till.dialogs.answerConfirm(ModalResult::No);
    till.dialogs.answerConfirm(ModalResult::No);
    till.window.show();
    // The sale tab comes up with the window, its basket buttons off until a mode is chosen.
    EXPECT_FALSE(till.control(QStringLiteral("FinalizeSellButton"))->isEnabled());
    EXPECT_TRUE(till.dialogs.shown().isEmpty()); // the questions wait for the window
    // Processing the queued events lets the deferred start-up run and ask both questions.
    QCoreApplication::processEvents();
    EXPECT_EQ(till.dialogs.shown(), QStringList({rosterQuestion, importQuestion}));

    // Hiding and showing again must not repeat start-up: still only the two questions.
    till.window.hide();
    till.window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(till.dialogs.shown().size(), 2);
}

struct StartUp {
    const char* what;
    QString fixture; // applied to the demo database first
    int rosterAnswer, importAnswer;
    int workers;
    int notices;
    QStringList shown;
    QString tabAfter;
};

const QString partialRoster =
    QStringLiteral("Nie udało załadować się danych wszystkich pracowników");

// workers is the roster size after start-up: 46 from the demo database, or 3 when the fixture
// makes loading fail after the third worker. That failure adds one notice and the partial-roster
// message.
const StartUp startUps[] = {
    {"no roster, no import",
     {},
     ModalResult::No,
     ModalResult::No,
     0,
     0,
     {rosterQuestion, importQuestion},
     sell},
    {"roster",
     {},
     ModalResult::Yes,
     ModalResult::No,
     46,
     0,
     {rosterQuestion, importQuestion},
     sell},
    {"roster failing after three workers",
     QStringLiteral("failing_workers_data.sql"),
     ModalResult::Yes,
     ModalResult::No,
     3,
     1,
     {rosterQuestion, partialRoster, importQuestion},
     sell},
    // The file dialog comes up on the import tab; cancelling it still finishes start-up.
    {"import cancelled",
     {},
     ModalResult::No,
     ModalResult::Yes,
     0,
     1,
     {rosterQuestion, importQuestion, QString(), QStringLiteral("Wybierz plik CSV")},
     import},
};

TEST(TfMainPanelTest, StartUpAsksForTheRosterAndTheImport) {
    for (const StartUp& s : startUps) {
        SCOPED_TRACE(s.what);
        Till till;
        // An empty fixture leaves the demo database as it is.
        if (!s.fixture.isEmpty())
            till.database.execFixture(s.fixture);
        // Counts clicks on the import button; start-up clicks it itself only when the import is
        // accepted.
        QSignalSpy import(till.control<QPushButton>(QStringLiteral("LoadCSVFileButton")),
                          &QPushButton::clicked);
        till.dialogs.answerConfirm(s.rosterAnswer);
        till.dialogs.answerConfirm(s.importAnswer);
        // The empty file name answers the file dialog as a cancel. Start-up still finishes and
        // leaves the import tab current.
        if (s.importAnswer == ModalResult::Yes)
            till.dialogs.answerFile(QString());
        // Both finalisation flags are set beforehand; FormShow must clear them whatever the
        // answers.
        till.window.IfFinalizeSellButtonClickInFMainPanel = true;
        till.window.delayInFinalizeSellButtonClickInFMainPanel = true;
        // FormShow is called directly, without showing the window, so start-up has finished when
        // it returns.
        till.window.FormShow();

        EXPECT_EQ(till.dialogs.shown(), s.shown);
        EXPECT_EQ(till.dialogs.messages().size(), s.notices);
        EXPECT_EQ(int(till.window.arrayWithDataOfWorkers.size()), s.workers);
        EXPECT_EQ(till.currentTab(), till.control(s.tabAfter));
        EXPECT_EQ(import.count(), s.importAnswer == ModalResult::Yes ? 1 : 0);
        EXPECT_FALSE(till.window.IfFinalizeSellButtonClickInFMainPanel);
        EXPECT_FALSE(till.window.delayInFinalizeSellButtonClickInFMainPanel);
    }
}

TEST(TfMainPanelTest, TheRosterHoldsTheWorkersOfTheDatabase) {
    Till till;
    till.dialogs.answerConfirm(ModalResult::Yes);
    till.dialogs.answerConfirm(ModalResult::No);
    till.window.FormShow();

    const WorkerRoster& roster = till.window.arrayWithDataOfWorkers;
    ASSERT_EQ(roster.size(), 46u);
    // The row found for P-1001 holds 1001 as its reference number.
    const Worker* kowalski = findWorker(roster, QStringLiteral("P-1001"));
    ASSERT_NE(kowalski, nullptr);
    EXPECT_EQ((*kowalski)[Worker::ReferenceNumber], QStringLiteral("1001"));
    EXPECT_EQ((*kowalski)[Worker::Surname], QStringLiteral("KOWALSKI"));
    EXPECT_EQ((*kowalski)[Worker::StreetLine], QStringLiteral("Piotrkowska 12/3"));
    EXPECT_EQ((*kowalski)[Worker::PlantCode], QStringLiteral("DB"));
}

} // namespace

namespace {

TEST(TfMainPanelTest, AButtonWithTheKeyboardFocusIsPressedByEnter) {
    Till till;
    till.startUp();
    till.window.show();
    // Return on a focused QPushButton clicks it. Start-up loaded no roster, so the search only
    // reports that no worker data are present.
    auto* search = till.control<QPushButton>(QStringLiteral("SearchWorkerButton"));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(till.dialogs.messages(),
              QStringList{QStringLiteral("Program nie posiada pobranych danych pracowników")});
}

} // namespace
