/*
 * Wraps a Till and a second set of database components opened on the same settings, so a test
 * sells through the first and reads stored orders back through the second. The constructor may add
 * worker rows, queues the two start-up answers, shows the window and marks every dialog shown so
 * far as seen. Helpers type into line edits and press Return, click the mode radio and buttons,
 * and read labels from the basket model, the basket grid and the stored orders. newlyShown keeps a
 * cursor into the dialog log so each test reads only what followed its own action. The string
 * constants are the exact texts the till shows.
 */
#pragma once

#include "Till.h"

#include "grid/GridView.h"
#include "support/SaleRecords.h"
#include "workers/TfEditWorkerData.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

inline const QString idPrompt = QStringLiteral("ID Pracownika: ");
inline const QString noRoster = QStringLiteral("Program nie posiada pobranych danych pracowników");
inline const QString noWorker = QStringLiteral("Brak pracownika o podanym ID w pobranej bazie");
inline const QString incomplete =
    QStringLiteral("Pracownik nie ma uzupełnionych wszystkich danych, uzupełnij je (lub nie) i "
                   "dalej zakupy zostaną kontynuowane");
inline const QString emptyBasket =
    QStringLiteral("Proszę dodać co najmniej jeden produkt do koszyka przed dokonaniem zakupu");
inline const QString statementQuestion =
    QStringLiteral("Czy wygenerować oświadczenie dla obecnych zakupów?");
inline const QString finishQuestion = QStringLiteral("Czy zakończyć obecne zakupy?");

// The five buttons that saleButtonsEnabled checks together and expectTabReset requires disabled.
inline const QStringList saleButtons = {
    QStringLiteral("FinalizeSellButton"), QStringLiteral("DeleteCurrentSummaryPositionButton"),
    QStringLiteral("CancelCurrentSellingButton"), QStringLiteral("GenerateReportForSellButton"),
    QStringLiteral("ChangeAmountOfChoosenProductToSellButton")};

// A sale at the till as the cashier makes it, with a second till on the same database to read
// back what was stored.
struct Sale {
    Till till;
    DbComponents other{Regional::polish()};
    // How many entries of the dialog log newlyShown has already returned.
    int seen = 0;

    // `workers` are rows added to the demo workers before the roster is downloaded.
    explicit Sale(bool withRoster = true, const QString& workers = {}) {
        // The SQL runs as given on the till's own database, before the window shows; an empty
        // string runs nothing.
        if (!workers.isEmpty())
            till.database.exec(workers);
        // Opened with the till's own settings, so it reads what the till writes.
        other.ibcdbTRALEX.open(till.database.settings());
        // The first answer decides whether start-up downloads the roster; the second declines the
        // question that follows, which in the import test is what leads to a file import.
        till.dialogs.answerConfirm(withRoster ? ModalResult::Yes : ModalResult::No);
        till.dialogs.answerConfirm(ModalResult::No);
        till.window.FormShow();
        // Called once here so start-up's dialogs count as seen and a test's first newlyShown
        // returns only later ones.
        newlyShown();
    }

    void typeInto(const QString& edit, const QString& text) const {
        auto* field = till.control<QLineEdit>(edit);
        // setText puts the whole text in at once, and the single Return then triggers the field's
        // handling.
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    void sellMode() const {
        till.control<QRadioButton>(QStringLiteral("SellRadioButton"))->click();
    }
    void scan(const QString& label) const { typeInto(QStringLiteral("ProductIDEdit"), label); }
    void buyer(const QString& id) const { typeInto(QStringLiteral("WorkerIDEdit"), id); }
    void press(const QString& button) const { till.control<QPushButton>(button)->click(); }
    void finalize() const { press(QStringLiteral("FinalizeSellButton")); }

    // The statement question, then the last one.
    void answer(int statement, int finish) {
        // Both are ModalResult values, queued in the order finalisation asks.
        till.dialogs.answerConfirm(statement);
        till.dialogs.answerConfirm(finish);
    }

    // What the cashier has seen since the last call.
    QStringList newlyShown() {
        // With five dialogs shown and seen at 3, returns the last two and sets seen to 5; a second
        // call with nothing new returns an empty list.
        const QStringList all = till.dialogs.shown();
        const QStringList fresh = all.mid(seen);
        seen = int(all.size());
        return fresh;
    }

    QStringList basketLabels() const {
        QStringList labels;
        // Read from the window's basket model, in basket order; viewLabels reads the grid so tests
        // can compare the two.
        for (const BasketRow& row : till.window.shoppingBasket())
            labels << row.productLabel;
        return labels;
    }

    QStringList viewLabels() const {
        const auto* view = till.control<GridView>(QStringLiteral("cxSummaryGridDBTableView1"));
        QStringList labels;
        for (int r = 0; r < view->rowCount(); ++r)
            labels << view->cellText(r, BasketLabel);
        return labels;
    }

    QStringList labelsSoldTo(const QString& id) {
        QStringList labels;
        // Reads through other, so it sees only what the till has stored in the database.
        for (const SoldOrder& o : ordersOf(other, id))
            labels << o.label;
        return labels;
    }

    bool saleButtonsEnabled(bool enabled) const {
        // Stops at the first button whose state differs; true means every listed button matches,
        // so false as the argument checks that all are disabled.
        for (const QString& name : saleButtons)
            if (till.control(name)->isEnabled() != enabled)
                return false;
        return true;
    }

    // The state a finished or cancelled sale leaves: no mode chosen, sale buttons off, no buyer,
    // empty fields, empty basket and both summary grids empty.
    void expectTabReset() const {
        EXPECT_FALSE(till.control<QRadioButton>(QStringLiteral("SellRadioButton"))->isChecked());
        EXPECT_FALSE(
            till.control<QRadioButton>(QStringLiteral("CheckProductRadioButton"))->isChecked());
        EXPECT_TRUE(saleButtonsEnabled(false));
        EXPECT_TRUE(till.window.buyerId().isEmpty());
        EXPECT_TRUE(till.control<QLineEdit>(QStringLiteral("WorkerIDEdit"))->text().isEmpty());
        EXPECT_TRUE(till.control<QLineEdit>(QStringLiteral("ProductIDEdit"))->text().isEmpty());
        EXPECT_TRUE(till.window.shoppingBasket().empty());
        for (const char* view : {"cxSummaryGridDBTableView1", "cxSummaryGridDBTableView2"})
            EXPECT_EQ(till.control<GridView>(QLatin1String(view))->rowCount(), 0) << view;
    }

    // Finds the worker-data editor by its object name and reports whether it is visible.
    bool editorShown() const {
        return till.control<TfEditWorkerData>(QStringLiteral("fEditWorkerData"))->isVisible();
    }
};
