/*
 * Tests sale helpers that need no database. They cover finding the code inside a label, turning a
 * net price into a gross one in either decimal notation, checking an amount typed to change a
 * basket row, and showing a basket in a GridView. Most tests run a table of cases and name the
 * input in any failure.
 */
#include "core/Regional.h"
#include "grid/GridView.h"
#include "sale/Basket.h"
#include "sale/GrossPrice.h"
#include "sale/LabelCode.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(SaleLogicTest, LabelCode) {
    struct Case {
        const char *label, *code;
    };
    // The code is the part after the first slash up to the next one, or the whole label when there
    // is no slash, so "123/" and "A//7" give an empty code.
    for (const Case& k : {Case{"A/123/7", "123"}, Case{"A/123", "123"}, Case{"/123", "123"},
                          Case{"123/", ""}, Case{"X/123/Y/Z", "123"}, Case{"123", "123"},
                          Case{"", ""}, Case{"//", ""}, Case{"A//7", ""}})
        EXPECT_EQ(labelCode(QString::fromUtf8(k.label)), QString::fromUtf8(k.code)) << k.label;
}

TEST(SaleLogicTest, GrossPriceRoundsHalvesToTheEvenCent) {
    const Regional dot({QChar('.'), QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss"),
                        QStringLiteral("WINDOWS-1250")});
    struct Case {
        const char* net;
        double gross;
    };
    // Gross is 1.23 times net, rounded to the cent with halves going to the even cent. For
    // example, 0.50 gives 0.615, which becomes 0.62, and 1.50 gives 1.845, which becomes 1.84.
    for (const Case& k :
         {Case{"100", 123.00}, Case{"19.99", 24.59}, Case{"0.50", 0.62}, Case{"1.50", 1.84},
          Case{"2.50", 3.08}, Case{"12.50", 15.38}, Case{"0", 0.0}, Case{"1234.56", 1518.51}}) {
        // The same value written with the Polish decimal comma must give exactly the result that
        // the full stop gives under the dot Regional.
        QString polishText = QString::fromUtf8(k.net).replace(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_EQ(grossPrice(polishText, Regional::polish()), k.gross) << k.net;
        EXPECT_EQ(grossPrice(QString::fromUtf8(k.net), dot), k.gross) << k.net;
    }
    // A full stop is not a decimal point under the Polish Regional, so the value is refused with
    // an exception.
    EXPECT_THROW(grossPrice(QStringLiteral("19.99"), Regional::polish()), std::invalid_argument);
    EXPECT_THROW(grossPrice(QStringLiteral("abc"), dot), std::invalid_argument);
}

TEST(SaleLogicTest, NewAmountChecks) {
    const QString notANumber =
        QStringLiteral("Podana ilość nie jest liczbą lub jest mniejsza od zera, spróbuj ponownie");
    struct Case {
        const char *typed, *stock;
        QString refusal;
    };
    // Amounts up to and including the stock pass with an empty refusal; a leading zero is
    // accepted, but a leading space is not.
    const Case cases[] = {
        {"0", "10", QStringLiteral("Nowa ilość nie może być zerem. Spróbuj ponownie")},
        {"", "10", QStringLiteral("Wprowadź ilość w celu jej zmodyfikowania")},
        {"-1", "10", notANumber},
        {" 5", "10", notANumber},
        {"9", "10", {}},
        {"10", "10", {}},
        {"05", "10", {}},
        {"12", "5",
         QStringLiteral("Nowa ilość nie może być większa od ilości z bazy. Spróbuj ponownie")},
    };
    for (const Case& k : cases)
        EXPECT_EQ(refusalOfNewAmount(QString::fromUtf8(k.typed), QString::fromUtf8(k.stock)),
                  k.refusal)
            << k.typed;
    // Text that is not an integer of ordinary size throws instead of giving a refusal text.
    for (const char* notInteger : {"1.5", "99999999999", "1..2"})
        EXPECT_THROW(refusalOfNewAmount(QString::fromUtf8(notInteger), QStringLiteral("10")),
                     std::invalid_argument)
            << notInteger;
}

TEST(SaleLogicTest, BasketViewShowsTheBasketRowByRow) {
    GridView view;
    view.setColumns(basketViewColumns());
    Basket basket = {{"3", "1", "Sofa", "A/1/1"}, {"5", "2", "Fotel", "A/2/1"}};
    // hasRow matches both name and label exactly, so the letter case of the name matters.
    EXPECT_TRUE(hasRow(basket, QStringLiteral("Fotel"), QStringLiteral("A/2/1")));
    EXPECT_FALSE(hasRow(basket, QStringLiteral("Fotel"), QStringLiteral("A/2/2")));
    EXPECT_FALSE(hasRow(basket, QStringLiteral("fotel"), QStringLiteral("A/2/1")));

    showBasket(view, basket);
    ASSERT_EQ(view.rowCount(), 2);
    EXPECT_EQ(view.cellText(1, BasketName), QStringLiteral("Fotel"));
    EXPECT_EQ(view.cellText(1, BasketLabel), QStringLiteral("A/2/1"));
    EXPECT_EQ(view.cellText(1, BasketAmountFromDatabase), QStringLiteral("5"));
    EXPECT_EQ(view.cellText(1, BasketAmountToBuy), QStringLiteral("2"));

    // showBasket redraws the view from the basket, so removing the first row leaves no stale view
    // row behind.
    basket.erase(basket.begin());
    showBasket(view, basket);
    ASSERT_EQ(view.rowCount(), 1);
    EXPECT_EQ(view.cellText(0, BasketName), QStringLiteral("Fotel"));
}

} // namespace
