#include "Sale.h"

#include "support/QtPrinters.h"

#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

const QString saveQuestion = QStringLiteral("Czy na pewno zapisać wprowadzone zmiany?");

// Józef Kamiński (1007, town "-") has a second roster row: a row whose first number is his
// second one, P-1007. Finalisation to P-1007 finds the data of the first row incomplete.
const QString kaminskiTwice = QStringLiteral(
    "INSERT INTO WORKERS (ID, REFERENCE_NUMBER, SEC_REF_NUM, NAME, SURNAME, ADDRESS, POSTCODE, "
    "STREET, HOME_NUMBER, FLAT_NUMBER, INSTITUTION) VALUES (NEXT VALUE FOR SEQ_WORKERS, "
    "'P-1007', '', 'Józef', 'KAMIŃSKI', '', '', '', '', '', '');");

// Two roster rows of one worker whose number is written 007, of a plant the till does not know
// (so "-"), listed under the upper-case surname the search looks for.
const QString zawada = QStringLiteral(
    "INSERT INTO WORKERS (ID, REFERENCE_NUMBER, SEC_REF_NUM, NAME, SURNAME, ADDRESS, POSTCODE, "
    "STREET, HOME_NUMBER, FLAT_NUMBER, INSTITUTION) VALUES (NEXT VALUE FOR SEQ_WORKERS, "
    "'2001', '007', 'Ewa', 'ZAWADA', 'Łask', '98-100', 'Polna', '1', '', 'Inna firma');\n"
    "INSERT INTO WORKERS (ID, REFERENCE_NUMBER, SEC_REF_NUM, NAME, SURNAME, ADDRESS, POSTCODE, "
    "STREET, HOME_NUMBER, FLAT_NUMBER, INSTITUTION) VALUES (NEXT VALUE FOR SEQ_WORKERS, "
    "'2002', '007', 'Ewa', 'ZAWADA', 'Łask', '98-100', 'Polna', '1', '', 'Inna firma');");

struct Editor {
    Sale& sale;

    template <class T = QWidget> T* control(const char* name) const {
        return sale.till.control<T>(QLatin1String(name));
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    QRadioButton* radio(const char* name) const { return control<QRadioButton>(name); }
    TfEditWorkerData* window() const { return control<TfEditWorkerData>("fEditWorkerData"); }

    QStringList fields() const {
        return {edit("AddressEdit")->text(), edit("PostCodeEdit")->text(),
                edit("StreetEdit")->text()};
    }

    // Opens the editor from the worker list on row `row` of the workers of `surname`.
    void openFromList(const QString& surname, int row) const {
        sale.till.dialogs.answerInput(surname);
        sale.press(QStringLiteral("SearchWorkerButton"));
        control<GridView>("cxListOfWorkersGridDBTableView1")->setFocusedRow(row);
        sale.till.dialogs.answerConfirm(ModalResult::Yes);
        sale.press(QStringLiteral("EditDataOfChoosenWorkerButton"));
    }
};

std::vector<Worker> rowsOf(const WorkerRoster& roster, const QString& surname) {
    std::vector<Worker> rows;
    for (const Worker& w : roster)
        if (w[Worker::Surname] == surname)
            rows.push_back(w);
    return rows;
}

QStringList addressData(const Worker& w) {
    return {w[Worker::Address], w[Worker::Postcode], w[Worker::StreetLine], w[Worker::PlantCode]};
}

// Opened by finalisation, the editor shows the buyer's data. "NIE" to the save keeps it open as
// typed; "TAK" corrects every roster row either of whose numbers is the ID the field held, and
// finalisation goes on past the data check.
TEST(WorkerEditorTest, TheSalePathCorrectsTheBuyersRowsAndGoesOn) {
    Sale sale(true, kaminskiTwice);
    Editor editor{sale};
    sale.sellMode();
    sale.buyer(QStringLiteral("P-1007"));
    sale.finalize();
    ASSERT_TRUE(editor.window()->isVisible());
    EXPECT_EQ(editor.window()->windowTitle(),
              QStringLiteral("Tarvik - edycja danych pracownika: Józef KAMIŃSKI (P-1007)"));
    // Without a window manager no title bar is on the screen: the editor names the worker itself.
    EXPECT_EQ(editor.window()->findChild<QLabel*>(QStringLiteral("WorkerNameCxLabel"))->text(),
              QStringLiteral("Józef KAMIŃSKI (P-1007)"));
    EXPECT_EQ(editor.window()->focusWidget(), editor.edit("AddressEdit"));
    EXPECT_EQ(editor.fields(), (QStringList{"-", "95-060", "Polna 9"}));
    EXPECT_TRUE(editor.radio("DbInstitutionRadioButton")->isChecked());

    editor.edit("AddressEdit")->setText(QStringLiteral("Głowno"));
    editor.radio("OlReInstitutionRadioButton")->click();
    // Showing it again brings it to the front and keeps what was typed.
    sale.finalize();
    EXPECT_EQ(editor.edit("AddressEdit")->text(), QStringLiteral("Głowno"));

    sale.till.dialogs.answerConfirm(ModalResult::No);
    sale.press(QStringLiteral("SaveChangesButton"));
    EXPECT_TRUE(editor.window()->isVisible());
    EXPECT_EQ(
        addressData(rowsOf(sale.till.window.arrayWithDataOfWorkers, QStringLiteral("KAMIŃSKI"))[0]),
        (QStringList{"-", "95-060", "Polna 9", "DB"}));

    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.press(QStringLiteral("SaveChangesButton"));
    EXPECT_EQ(sale.newlyShown(),
              (QStringList{incomplete, incomplete, saveQuestion, saveQuestion, emptyBasket}));
    EXPECT_FALSE(editor.window()->isVisible());
    const QStringList corrected = {"Głowno", "95-060", "Polna 9", "OL,RE"};
    for (const Worker& row :
         rowsOf(sale.till.window.arrayWithDataOfWorkers, QStringLiteral("KAMIŃSKI")))
        EXPECT_EQ(addressData(row), corrected) << row[Worker::ReferenceNumber].toStdString();
    EXPECT_FALSE(sale.till.window.IfFinalizeSellButtonClickInFMainPanel);
    EXPECT_FALSE(sale.till.window.delayInFinalizeSellButtonClickInFMainPanel);
}

// "ANULUJ" changes nothing and hands back to finalisation, which runs even though check mode
// has disabled its button meanwhile.
TEST(WorkerEditorTest, CancelHandsBackEvenWhileTheButtonIsDisabled) {
    Sale sale;
    Editor editor{sale};
    sale.sellMode();
    sale.buyer(QStringLiteral("1007"));
    sale.finalize();
    editor.edit("AddressEdit")->setText(QStringLiteral("Głowno"));
    editor.control<QRadioButton>("CheckProductRadioButton")->click();
    ASSERT_FALSE(editor.control("FinalizeSellButton")->isEnabled());

    sale.press(QStringLiteral("CancelButton"));
    EXPECT_EQ(sale.newlyShown(), (QStringList{incomplete, emptyBasket}));
    EXPECT_FALSE(editor.window()->isVisible());
    EXPECT_EQ(findWorker(sale.till.window.arrayWithDataOfWorkers, QStringLiteral("1007"))
                  ->values[Worker::Address],
              QStringLiteral("-"));
}

// The title-bar close acts like "ANULUJ" but leaves the editor on the screen: with the worker
// ID field emptied meanwhile, finalisation only asks for the ID. The next run that gets past the
// buyer's lookup hides the editor, without checking the data again.
TEST(WorkerEditorTest, TheTitleBarCloseWithAnEmptyIdFieldLeavesTheEditorShown) {
    Sale sale;
    Editor editor{sale};
    TfMainPanel& w = sale.till.window;
    sale.sellMode();
    sale.buyer(QStringLiteral("1007"));
    sale.finalize();
    sale.buyer(QString());

    sale.till.dialogs.answerInput(QString());
    EXPECT_FALSE(editor.window()->close());
    EXPECT_TRUE(editor.window()->isVisible());
    EXPECT_FALSE(w.IfFinalizeSellButtonClickInFMainPanel);
    EXPECT_TRUE(w.delayInFinalizeSellButtonClickInFMainPanel);

    sale.buyer(QStringLiteral("1007"));
    sale.finalize();
    EXPECT_EQ(sale.newlyShown(), (QStringList{incomplete, idPrompt, emptyBasket}));
    EXPECT_FALSE(editor.window()->isVisible());
    EXPECT_FALSE(w.delayInFinalizeSellButtonClickInFMainPanel);
}

// From the worker list: the worker's rows are found by the number as the list shows it (007),
// all of them are corrected, a plant the radio buttons never chose stays "-", and the list row
// shows the correction. A save here does not finalise; a cancel does, and with no worker ID it
// only asks for one.
TEST(WorkerEditorTest, TheListPathCorrectsEveryRowOfTheNumberAsShown) {
    Sale sale(true, zawada);
    Editor editor{sale};
    sale.till.dialogs.answerInput(QStringLiteral("zawada"));
    sale.press(QStringLiteral("SearchWorkerButton"));
    auto* list = editor.control<GridView>("cxListOfWorkersGridDBTableView1");
    ASSERT_EQ(list->rowCount(), 2);
    list->setFocusedRow(1);
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.press(QStringLiteral("EditDataOfChoosenWorkerButton"));
    ASSERT_TRUE(editor.window()->isVisible());
    EXPECT_EQ(editor.fields(), (QStringList{"Łask", "98-100", "Polna 1"}));
    EXPECT_FALSE(editor.radio("OlReInstitutionRadioButton")->isChecked());
    EXPECT_FALSE(editor.radio("DbInstitutionRadioButton")->isChecked());

    editor.edit("AddressEdit")->setText(QStringLiteral("Zduńska Wola"));
    editor.edit("StreetEdit")->setText(QString());
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.press(QStringLiteral("SaveChangesButton"));
    EXPECT_FALSE(editor.window()->isVisible());
    const QStringList corrected = {"Zduńska Wola", "98-100", "", "-"};
    const std::vector<Worker> rows =
        rowsOf(sale.till.window.arrayWithDataOfWorkers, QStringLiteral("ZAWADA"));
    ASSERT_EQ(rows.size(), 2u);
    for (const Worker& row : rows)
        EXPECT_EQ(addressData(row), corrected) << row[Worker::ReferenceNumber].toStdString();
    EXPECT_EQ((QStringList{list->cellText(1, 2), list->cellText(1, 3), list->cellText(1, 4),
                           list->cellText(1, 5)}),
              corrected);
    EXPECT_EQ(list->cellText(0, 2), QStringLiteral("Łask")); // the list keeps its other rows

    list->setFocusedRow(0);
    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.press(QStringLiteral("EditDataOfChoosenWorkerButton"));
    EXPECT_EQ(editor.fields(), (QStringList{"Łask", "98-100", "Polna 1"}));
    sale.till.dialogs.answerInput(QString());
    sale.press(QStringLiteral("CancelButton"));
    EXPECT_FALSE(editor.window()->isVisible());
    EXPECT_EQ(sale.newlyShown(),
              (QStringList{QStringLiteral("Nazwisko pracownika: "),
                           QStringLiteral("Czy na pewno przejść do edycji danych tego pracownika?"),
                           saveQuestion,
                           QStringLiteral("Czy na pewno przejść do edycji danych tego pracownika?"),
                           idPrompt}));
}

const QString dropQuestion = QStringLiteral(
    "Czy porzucić niezapisane zmiany danych poprzedniego pracownika i edytować wybranego?");

// The editor is open on Ewa Zawada from the list, with a town typed, when finalisation finds the
// data of the buyer, Józef Kamiński (1007), incomplete. Dropping the typing shows the buyer, and
// the save corrects the buyer alone and goes on with the sale; keeping it keeps Ewa Zawada, and
// the save corrects her alone. Nobody's data are written onto the other.
TEST(WorkerEditorTest, FinalisationWithTheEditorOpenFromTheListSavesOnlyTheWorkerShown) {
    struct Case {
        int drop; // the answer to the question whether to drop the typing
        QStringList shownAfter;
        QStringList zawada, kaminski, questions;
    };
    const QStringList kaminskiBefore = {"-", "95-060", "Polna 9", "DB"};
    const Case cases[] = {
        {ModalResult::Yes,
         {"-", "95-060", "Polna 9"},
         {"Łask", "98-100", "Polna 1", "-"},
         {"Głowno", "95-060", "Polna 9", "DB"},
         {incomplete, dropQuestion, saveQuestion, emptyBasket}},
        {ModalResult::No,
         {"Głowno", "98-100", "Polna 1"},
         {"Głowno", "98-100", "Polna 1", "-"},
         kaminskiBefore,
         {incomplete, dropQuestion, saveQuestion}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.drop == ModalResult::Yes ? "drop the typing" : "keep the typing");
        Sale sale(true, zawada);
        Editor editor{sale};
        editor.openFromList(QStringLiteral("zawada"), 0);
        editor.edit("AddressEdit")->setText(QStringLiteral("Zduńska Wola"));
        sale.newlyShown();

        sale.sellMode();
        sale.buyer(QStringLiteral("1007"));
        sale.till.dialogs.answerConfirm(k.drop);
        sale.finalize();
        if (k.drop == ModalResult::No)
            editor.edit("AddressEdit")->setText(QStringLiteral("Głowno"));
        EXPECT_EQ(editor.fields(), k.shownAfter);
        editor.edit("AddressEdit")->setText(QStringLiteral("Głowno"));

        sale.till.dialogs.answerConfirm(ModalResult::Yes);
        sale.press(QStringLiteral("SaveChangesButton"));
        EXPECT_EQ(sale.newlyShown(), k.questions);
        EXPECT_FALSE(editor.window()->isVisible());
        const WorkerRoster& roster = sale.till.window.arrayWithDataOfWorkers;
        for (const Worker& row : rowsOf(roster, QStringLiteral("ZAWADA")))
            EXPECT_EQ(addressData(row), k.zawada);
        EXPECT_EQ(addressData(*findWorker(roster, QStringLiteral("1007"))), k.kaminski);
    }
}

// A new search refills the list while the editor shows Ewa Zawada: the save still corrects her
// rows (and no row of the new list, which shows other workers).
TEST(WorkerEditorTest, ANewSearchWhileTheEditorIsOpenLeavesItSavingTheWorkerItShows) {
    Sale sale(true, zawada);
    Editor editor{sale};
    editor.openFromList(QStringLiteral("zawada"), 1);
    editor.edit("AddressEdit")->setText(QStringLiteral("Zduńska Wola"));
    sale.till.dialogs.answerInput(QStringLiteral("kamiński"));
    sale.press(QStringLiteral("SearchWorkerButton"));
    auto* list = editor.control<GridView>("cxListOfWorkersGridDBTableView1");
    ASSERT_GE(list->rowCount(), 1);
    const QStringList listedBefore = {list->cellText(0, 2), list->cellText(0, 6)};

    sale.till.dialogs.answerConfirm(ModalResult::Yes);
    sale.press(QStringLiteral("SaveChangesButton"));
    EXPECT_EQ(sale.newlyShown().constLast(), saveQuestion);
    EXPECT_FALSE(editor.window()->isVisible());
    for (const Worker& row :
         rowsOf(sale.till.window.arrayWithDataOfWorkers, QStringLiteral("ZAWADA")))
        EXPECT_EQ(addressData(row), (QStringList{"Zduńska Wola", "98-100", "Polna 1", "-"}));
    EXPECT_EQ((QStringList{list->cellText(0, 2), list->cellText(0, 6)}), listedBefore);
    EXPECT_EQ(addressData(*findWorker(sale.till.window.arrayWithDataOfWorkers, "1007"))[0],
              QStringLiteral("-"));

    // Shown with no worker chosen on either path, the editor says why it saves nothing.
    editor.window()->show();
    sale.press(QStringLiteral("SaveChangesButton"));
    EXPECT_EQ(sale.newlyShown(),
              QStringList{"Nie wybrano pracownika, którego dane można zapisać. Wybierz go na "
                          "liście pracowników przyciskiem „Edytuj dane pracownika”."});
    EXPECT_TRUE(editor.window()->isVisible());
}

} // namespace
