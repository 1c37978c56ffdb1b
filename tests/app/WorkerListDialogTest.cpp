#include "Till.h"

#include "grid/GridView.h"
#include "support/Keyboard.h"
#include "ui/KeyboardReturn.h"
#include "ui/MyMessageDialog.h"
#include "ui/ScannerGuard.h"
#include "workers/TfEditWorkerData.h"
#include "workers/TfListOfWorkers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString surnameCaption = QStringLiteral("Proszę podać nazwisko pracownika");
const QString surnamePrompt = QStringLiteral("Nazwisko pracownika: ");
const QString chooseQuestion = QStringLiteral("Czy na pewno wybrać tego pracownika?");
const QString editQuestion =
    QStringLiteral("Czy na pewno przejść do edycji danych tego pracownika?");

// These workers come after the demo roster: two of the same upper-case surname (one of no known
// plant) and one whose surname is stored in mixed case.
const char* const extraWorkers =
    "INSERT INTO WORKERS (ID, REFERENCE_NUMBER, SEC_REF_NUM, NAME, SURNAME, ADDRESS, POSTCODE, "
    "STREET, HOME_NUMBER, FLAT_NUMBER, INSTITUTION) VALUES (101, '2001', 'P-2001', 'Łucja', "
    "'ŁUKASZEWICZ', 'Łódź', '90-002', 'Wólczańska', '5', '/2', 'TRALEX (OL,RE)');\n"
    "INSERT INTO WORKERS (ID, REFERENCE_NUMBER, SEC_REF_NUM, NAME, SURNAME, ADDRESS, POSTCODE, "
    "STREET, HOME_NUMBER, FLAT_NUMBER, INSTITUTION) VALUES (102, '2002', '007', 'Żaneta', "
    "'Łukaszewicz', 'Zgierz', '95-100', 'Długa', '1', '', 'TRALEX (OL,RE)');\n"
    "INSERT INTO WORKERS (ID, REFERENCE_NUMBER, SEC_REF_NUM, NAME, SURNAME, ADDRESS, POSTCODE, "
    "STREET, HOME_NUMBER, FLAT_NUMBER, INSTITUTION) VALUES (103, '2003', '0042', 'Oskar', "
    "'ŁUKASZEWICZ', 'Kutno', '99-300', 'Polna', '7', '', 'Inna firma');\n";

const QStringList lucja = {"Łucja",          "ŁUKASZEWICZ", "Łódź",  "90-002",
                           "Wólczańska 5/2", "OL,RE",       "P-2001"};
const QStringList oskar = {"Oskar", "ŁUKASZEWICZ", "Kutno", "99-300", "Polna 7", "-", "0042"};
// Demo workers: one KOWALSKI, two of the surname NOWAK.
const QStringList kowalski = {"Jan", "KOWALSKI", "Łódź", "90-001", "Piotrkowska 12/3",
                              "DB",  "P-1001"};
const QStringList annaNowak = {"Anna", "NOWAK", "Zgierz", "95-100", "Długa 5", "DB", "P-1002"};
const QStringList lukaszNowak = {"Łukasz",         "NOWAK", "Pabianice", "95-200",
                                 "Świętojańska 8", "DB",    "P-1023"};

// A till whose roster was downloaded at start-up, and its worker list.
class WorkerListDialogTest : public ::testing::Test {
protected:
    WorkerListDialogTest() {
        till.database.exec(QString::fromUtf8(extraWorkers));
        till.dialogs.answerConfirm(ModalResult::Yes);
        till.dialogs.answerConfirm(ModalResult::No);
        till.window.FormShow();
    }

    void search(const QString& typed) {
        till.dialogs.answerInput(typed);
        till.control<QPushButton>(QStringLiteral("SearchWorkerButton"))->click();
    }
    void chooseSale() { till.control<QRadioButton>(QStringLiteral("SellRadioButton"))->click(); }
    void press(const QString& button, int answer) {
        till.dialogs.answerConfirm(answer);
        till.control<QPushButton>(button)->click();
        QCoreApplication::sendPostedEvents(); // the key the list hands over
    }
    QList<QStringList> listed() const {
        QList<QStringList> rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < grid->gridModel().columnCount(); ++c)
                row << grid->cellText(r, c);
            rows << row;
        }
        return rows;
    }
    QStringList shownSince(qsizetype before) const { return till.dialogs.shown().mid(before); }

    Till till;
    TfListOfWorkers* list = till.control<TfListOfWorkers>(QStringLiteral("fListOfWorkers"));
    GridView* grid = till.control<GridView>(QStringLiteral("cxListOfWorkersGridDBTableView1"));
    QLineEdit* workerIDEdit = till.control<QLineEdit>(QStringLiteral("WorkerIDEdit"));
};

TEST_F(WorkerListDialogTest, TheSearchListsTheWorkersOfTheUpperCasedSurname) {
    struct Case {
        const char* typed;
        QString surname;
        QList<QStringList> listed;
        QString said = {}; // instead of a list
    };
    const QString nobody = QStringLiteral("Brak pracowników o nazwisku %1");
    const Case cases[] = {
        {"łukaszewicz", QStringLiteral("ŁUKASZEWICZ"), {lucja, oskar}}, // never the mixed-case one
        {"Łukaszewicz", QStringLiteral("ŁUKASZEWICZ"), {lucja, oskar}},
        {" łukaszewicz",
         QStringLiteral(" ŁUKASZEWICZ"),
         {},
         nobody.arg(" ŁUKASZEWICZ")}, // as typed
        {"kowalski", QStringLiteral("KOWALSKI"), {kowalski}},
        {"nowak", QStringLiteral("NOWAK"), {annaNowak, lukaszNowak}}, // in roster order
        {"nikt", QStringLiteral("NIKT"), {}, nobody.arg("NIKT")},
        {"", QString(), {}}, // cancelled: nothing to say
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        list->hide();
        const qsizetype before = till.dialogs.shown().size();
        search(QString::fromUtf8(k.typed));
        QStringList shown{surnamePrompt};
        if (!k.said.isEmpty())
            shown << k.said;
        EXPECT_EQ(shownSince(before), shown);
        EXPECT_EQ(till.window.surnameOfWorkerToShow, k.surname);
        EXPECT_EQ(list->isVisible(), !k.listed.isEmpty());
        if (!k.listed.isEmpty()) {
            EXPECT_EQ(listed(), k.listed);
            EXPECT_EQ(grid->focusedRow(), 0);
        }
    }
    EXPECT_EQ(till.dialogs.dialogs().last().caption, surnameCaption);

    // Searching again while the list is open shows the new surname's workers; a surname nobody
    // has closes it.
    search(QStringLiteral("nowak"));
    search(QStringLiteral("łukaszewicz"));
    EXPECT_EQ(listed(), QList<QStringList>({lucja, oskar}));
    search(QStringLiteral("nikt"));
    EXPECT_FALSE(list->isVisible());
}

TEST(WorkerSearchTest, WithoutARosterThereIsNothingToSearch) {
    Till till;
    till.startUp(); // the roster declined
    till.control<QPushButton>(QStringLiteral("SearchWorkerButton"))->click();
    EXPECT_EQ(till.dialogs.shown().mid(2),
              QStringList{QStringLiteral("Program nie posiada pobranych danych pracowników")});
    EXPECT_FALSE(till.control(QStringLiteral("fListOfWorkers"))->isVisible());
}

TEST_F(WorkerListDialogTest, AChosenWorkerBecomesTheBuyerInSaleMode) {
    chooseSale();
    search(QStringLiteral("łukaszewicz"));
    grid->setFocusedRow(1);

    const qsizetype before = till.dialogs.shown().size();
    press(QStringLiteral("ChooseWorkerButton"), ModalResult::No);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(till.window.buyerId(), QString());

    press(QStringLiteral("ChooseWorkerButton"), ModalResult::Yes);
    EXPECT_EQ(shownSince(before), QStringList({chooseQuestion, chooseQuestion}));
    EXPECT_EQ(workerIDEdit->text(), QStringLiteral("0042"));
    EXPECT_EQ(till.window.buyerId(), QStringLiteral("0042"));
    // The Enter handed over ends in the worker field like a typed one: the next scan belongs in
    // the label field.
    EXPECT_EQ(till.window.focusWidget(), till.control(QStringLiteral("ProductIDEdit")));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(WorkerListDialogTest, InCheckModeTheChosenWorkerCannotBeHandedOver) {
    chooseSale();
    QTest::keyClicks(workerIDEdit, QStringLiteral("1001"));
    QTest::keyClick(workerIDEdit, Qt::Key_Return);
    till.control<QRadioButton>(QStringLiteral("CheckProductRadioButton"))->click();
    search(QStringLiteral("łukaszewicz"));

    press(QStringLiteral("ChooseWorkerButton"), ModalResult::Yes);
    ASSERT_EQ(till.dialogs.errors().size(), 1);
    EXPECT_TRUE(till.dialogs.errors().constFirst().startsWith(
        QStringLiteral("Pole ID pracownika jest wyłączone")));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(workerIDEdit->text(), QStringLiteral("1001"));
    EXPECT_EQ(till.window.buyerId(), QStringLiteral("1001"));
}

TEST_F(WorkerListDialogTest, EditingAWorkerHandsTheListedDataToTheEditor) {
    auto* editor = till.control<TfEditWorkerData>(QStringLiteral("fEditWorkerData"));
    search(QStringLiteral("łukaszewicz"));

    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::No);
    EXPECT_FALSE(list->IfEditDataOfChoosenWorkerButtonClickInFListOfWorkers);
    EXPECT_FALSE(editor->isVisible());

    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::Yes);
    EXPECT_TRUE(list->IfEditDataOfChoosenWorkerButtonClickInFListOfWorkers);
    EXPECT_EQ(list->referenceNumber, QStringLiteral("P-2001")); // no number, and no failure
    EXPECT_EQ(list->indexOfChoosenWorkerFromGridToEdit, 0);
    EXPECT_EQ(QStringList({list->Address, list->PostCode, list->Street, list->Institution}),
              QStringList({"Łódź", "90-002", "Wólczańska 5/2", "OL,RE"}));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(editor->windowTitle(),
              QStringLiteral("Tarvik - edycja danych pracownika: Łucja ŁUKASZEWICZ (P-2001)"));
    EXPECT_EQ(till.control<QLabel>(QStringLiteral("WorkerNameCxLabel"))->text(),
              QStringLiteral("Łucja ŁUKASZEWICZ (P-2001)"));
    EXPECT_EQ(editor->focusWidget(), till.control(QStringLiteral("AddressEdit")));

    // A worker of no known plant keeps the plant of the one before.
    editor->hide();
    grid->setFocusedRow(1);
    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::Yes);
    EXPECT_EQ(list->referenceNumber, QStringLiteral("0042"));
    EXPECT_EQ(list->indexOfChoosenWorkerFromGridToEdit, 1);
    EXPECT_EQ(QStringList({list->Address, list->PostCode, list->Street, list->Institution}),
              QStringList({"Kutno", "99-300", "Polna 7", "OL,RE"}));
}

// Escape leaves the editor and then the list, as their close buttons do, with the keyboard
// wherever it is in the window.
TEST_F(WorkerListDialogTest, EscapeClosesTheEditorAndTheList) {
    search(QStringLiteral("nowak"));
    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::Yes);
    till.dialogs.answerInput(QString()); // leaving the editor goes on with the sale: no buyer
    for (const char* name : {"fEditWorkerData", "fListOfWorkers"}) {
        QWidget* window = till.control(QString::fromUtf8(name));
        ASSERT_TRUE(window->isVisible()) << name;
        QApplication::setActiveWindow(window);
        QWidget* focused = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << name;
    }
}

// Two workers of one surname edited from the list while the editor stays open: the editor and
// the list row it writes back to always speak of the same worker.
TEST_F(WorkerListDialogTest, TheEditorAndTheListRowAlwaysBelongToTheSameWorker) {
    auto* editor = till.control<TfEditWorkerData>(QStringLiteral("fEditWorkerData"));
    auto* address = till.control<QLineEdit>(QStringLiteral("AddressEdit"));
    const auto addressOf = [&](const char* id) {
        return findWorker(till.window.arrayWithDataOfWorkers, QLatin1String(id))
            ->values[Worker::Address];
    };
    const QString dropQuestion = QStringLiteral(
        "Czy porzucić niezapisane zmiany danych poprzedniego pracownika i edytować wybranego?");
    search(QStringLiteral("łukaszewicz"));
    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::Yes); // Łucja
    address->setText(QStringLiteral("Pabianice"));

    // Oskar chosen while Łucja's edit is unsaved: "NIE" keeps Łucja, and her save goes to her.
    grid->setFocusedRow(1);
    qsizetype before = till.dialogs.shown().size();
    till.dialogs.answerConfirm(ModalResult::Yes);
    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::No);
    EXPECT_EQ(shownSince(before), (QStringList{editQuestion, dropQuestion}));
    EXPECT_EQ(address->text(), QStringLiteral("Pabianice"));
    press(QStringLiteral("SaveChangesButton"), ModalResult::Yes);
    EXPECT_EQ(addressOf("2001"), QStringLiteral("Pabianice"));
    EXPECT_EQ(grid->cellText(0, 2), QStringLiteral("Pabianice"));
    EXPECT_EQ(addressOf("2003"), QStringLiteral("Kutno"));
    EXPECT_EQ(grid->cellText(1, 2), QStringLiteral("Kutno"));

    // With nothing typed the editor simply turns to the newly chosen worker; after "TAK" to the
    // question, so does an editor with unsaved typing.
    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::Yes); // Oskar
    EXPECT_EQ(address->text(), QStringLiteral("Kutno"));
    grid->setFocusedRow(0);
    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::Yes);
    EXPECT_EQ(address->text(), QStringLiteral("Pabianice"));
    address->setText(QStringLiteral("Łask"));
    grid->setFocusedRow(1);
    before = till.dialogs.shown().size();
    till.dialogs.answerConfirm(ModalResult::Yes);
    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::Yes);
    EXPECT_EQ(shownSince(before), (QStringList{editQuestion, dropQuestion}));
    EXPECT_EQ(address->text(), QStringLiteral("Kutno"));
    address->setText(QStringLiteral("Żychlin"));
    press(QStringLiteral("SaveChangesButton"), ModalResult::Yes);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(addressOf("2003"), QStringLiteral("Żychlin"));
    EXPECT_EQ(grid->cellText(1, 2), QStringLiteral("Żychlin"));
    EXPECT_EQ(addressOf("2001"), QStringLiteral("Pabianice"));
    EXPECT_EQ(grid->cellText(0, 2), QStringLiteral("Pabianice"));
}

// Leaving the editor opened from the list, by saving or by "ANULUJ", gives the keyboard back to
// the list still on the screen: without a window manager nobody else would, and Escape, the
// arrows and the main window's shortcuts would all go nowhere. "ANULUJ" goes on with the sale,
// whose question, once answered, would give the keyboard to the main window under the list.
TEST_F(WorkerListDialogTest, LeavingTheEditorGivesTheKeyboardBackToTheList) {
    KeyboardReturn keyboardReturn;
    keyboardReturn.install();
    auto* editor = till.control<TfEditWorkerData>(QStringLiteral("fEditWorkerData"));
    editor->setFinalizeSellButtonPress([this] {
        const auto answer =
            schedule({{ScannerGuard::armingTime + 100, [] { personPresses(Qt::Key_Escape); }},
                      {300, closeWhatIsStillOpen}});
        MyMessageDialog(QStringLiteral("Czy zakończyć obecne zakupy?"), MsgDlgType::Confirmation,
                        MsgDlgBtn::Yes | MsgDlgBtn::No,
                        {QStringLiteral("TAK"), QStringLiteral("NIE")}, &till.window);
    });
    search(QStringLiteral("nowak"));
    for (const char* leave : {"SaveChangesButton", "CancelButton"}) {
        SCOPED_TRACE(leave);
        press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::Yes);
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor; }));
        if (QLatin1String(leave) == QLatin1String("SaveChangesButton"))
            till.dialogs.answerConfirm(ModalResult::Yes);
        till.control<QPushButton>(QString::fromUtf8(leave))->click();
        EXPECT_FALSE(editor->isVisible());
        QTest::qWait(100); // a closed question gives the keyboard back a moment later
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == list; }));
    }
}

// The list is worked from the keyboard: it opens on the first worker, the arrows choose another
// and Enter takes them, as "Kontynuuj zakupy" does.
TEST_F(WorkerListDialogTest, TheListOpensOnTheFirstWorkerAndEnterTakesTheChosenOne) {
    chooseSale();
    search(QStringLiteral("łukaszewicz"));
    QApplication::setActiveWindow(list);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->focusedRow(), 0);
    QTest::keyClick(grid, Qt::Key_Down);
    const qsizetype before = till.dialogs.shown().size();
    till.dialogs.answerConfirm(ModalResult::Yes);
    QTest::keyClick(grid, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(); // the key the list hands over
    EXPECT_EQ(shownSince(before), QStringList{chooseQuestion});
    EXPECT_EQ(till.window.buyerId(), QStringLiteral("0042"));
    EXPECT_FALSE(list->isVisible());
}

// A scan that lands in the worker list or the worker data editor, whichever control has the
// keyboard there, is refused: it presses no button, types into no field, and says so.
TEST_F(WorkerListDialogTest, AScanPressesNoButtonOfTheListOrTheEditor) {
    ScannerGuard guard;
    guard.install();
    QSignalSpy refused(&guard, &ScannerGuard::burstRefused);
    chooseSale();
    search(QStringLiteral("łukaszewicz"));
    press(QStringLiteral("EditDataOfChoosenWorkerButton"), ModalResult::Yes);
    auto* address = till.control<QLineEdit>(QStringLiteral("AddressEdit"));
    const qsizetype before = till.dialogs.shown().size();
    for (const char* name : {"CloseButton", "ChooseWorkerButton", "cxListOfWorkersGridDBTableView1",
                             "AddressEdit", "SaveChangesButton", "CancelButton"}) {
        SCOPED_TRACE(name);
        QWidget* control = till.control(QString::fromUtf8(name));
        QApplication::setActiveWindow(control->window());
        control->setFocus();
        QTest::qWait(ScannerGuard::armingTime + 100);
        QObject typing;
        typeStamped(typing, typed(QStringLiteral("A/31001/1\r"), {1}, 0), 0);
        QTest::qWait(200);
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(till.control(QStringLiteral("fEditWorkerData"))->isVisible());
        EXPECT_EQ(address->text(), QStringLiteral("Łódź"));
    }
    EXPECT_EQ(refused.count(), 2); // once in each window, however many scans
    EXPECT_EQ(shownSince(before), QStringList());
    EXPECT_EQ(till.window.buyerId(), QString());
}

TEST_F(WorkerListDialogTest, ClosingHidesTheListForTheNextSearch) {
    search(QStringLiteral("łukaszewicz"));
    till.control<QPushButton>(QStringLiteral("CloseButton"))->click();
    EXPECT_FALSE(list->isVisible());

    search(QStringLiteral("łukaszewicz"));
    EXPECT_TRUE(list->close()); // the title bar's close
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(till.control<TfListOfWorkers>(QStringLiteral("fListOfWorkers")), list);
}

} // namespace
