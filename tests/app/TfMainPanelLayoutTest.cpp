/*
 * Checks that a freshly built Till, before start-up, has every named widget of its main window and
 * its two dialogs, each with the expected class, caption and grid columns. The static `controls`
 * table is the expectation. `captionOf` reads whatever text a widget shows, by its kind.
 * `describe` turns grid columns into strings that can be compared. The single test walks the
 * table, then checks the tab order, that the dialogs start hidden, and that no widget carries a
 * name the table lacks.
 */
#include "Till.h"

#include "grid/GridView.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// One expected widget. `className` must match the meta-object's class name exactly. `caption` is
// compared with what `captionOf` returns. `columns` matters only for GridView rows; it defaults to
// empty, so other rows omit it.
struct Control {
    const char* name;
    const char* className;
    const char* caption; // button and label text, tab caption, window title
    QList<GridColumn> columns = {};
};

// Builds a Text column. The width defaults to 0 for a column with no set width, as with QBM, so
// `describe` renders text("QBM") as "QBM 0 text".
GridColumn text(const char* caption, int width = 0) {
    return {QString::fromUtf8(caption), width, GridColumn::Type::Text};
}

// Builds a Float column, which `describe` renders with the word "number", e.g. "CENA_Z_VAT 143
// number".
GridColumn number(const char* caption, int width) {
    return {QString::fromUtf8(caption), width, GridColumn::Type::Float};
}

// Every named control of the till's three windows, tab by tab.
const Control controls[] = {
    {"gpMainPanel", "GridPanel", ""},
    {"cxMainPageControl", "QTabWidget", ""},

    {"cxSellTabSheet", "QWidget", "Sprzedaż"},
    {"gpSellPanel", "GridPanel", ""},
    {"CheckProductRadioButton", "QRadioButton", "Sprawdź produkt"},
    {"SellRadioButton", "QRadioButton", "Sprzedaż"},
    {"cxWorkerDataLabel", "QLabel", "Dane pracownika"},
    {"SearchWorkerButton", "QPushButton", "Szukaj pracownika"},
    {"WorkerIDEdit", "QLineEdit", ""},
    {"cxProductLabel", "QLabel", "Etykieta"},
    {"ProductIDEdit", "QLineEdit", ""},
    {"cxSummaryGrid", "QStackedWidget", ""},
    {"cxSummaryGridDBTableView1",
     "GridView",
     "",
     {text("NAZWA", 435), text("ETYKIETA", 340), text("ILOŚĆ_Z_BAZY", 153),
      text("ILOŚĆ_DO_SPRZEDANIA", 226), number("CENA_Z_VAT", 143), number("WARTOŚĆ_Z_VAT", 160)}},
    {"cxSummaryGridDBTableView2",
     "GridView",
     "",
     {text("ODWO_ID", 195), text("AB", 202), text("NAZWA", 319), text("NAZWA_TKANINY", 318),
      text("NAZWA_KORPUSU", 258), text("ILOŚĆ", 166), text("QBM"), text("CENA", 113),
      number("CENA_Z_VAT", 143)}},
    {"CancelCurrentSellingButton", "QPushButton", "Anuluj zakupy"},
    {"DeleteCurrentSummaryPositionButton", "QPushButton", "Usuń pozycję"},
    {"GenerateReportForSellButton", "QPushButton", "Wygeneruj oświadczenie"},
    {"ChangeAmountOfChoosenProductToSellButton", "QPushButton", "Zmień ilość do sprzedania"},
    {"FinalizeSellButton", "QPushButton", "Sprzedaj wybrane artykuły"},
    {"cxBuyerLabel", "QLabel", ""},
    {"cxSaleTotalsLabel", "QLabel", "Razem: 0 szt. za 0,00\u00a0zł"},
    {"cxKeyLegendLabel", "QLabel",
     "F2 – Sprawdź produkt   F3 – Sprzedaż   F4 – Szukaj pracownika   F9 – Sprzedaj wybrane "
     "artykuły   Esc – zamknij listę pracowników lub edycję danych\nW koszyku: Delete – usuń "
     "pozycję, Enter lub cyfra – zmień ilość"},

    {"cxReportForSellsTabSheet", "QWidget", "Raport sprzedaży"},
    {"gpReportForSellsPanel", "GridPanel", ""},
    {"AllSellsRadioButton", "QRadioButton", "Wszyscy"},
    {"WorkerIDRadioButton", "QRadioButton", "ID Pracownika"},
    {"DateRangeRadioButton", "QRadioButton", "Zakres dat (od - do)"},
    {"DateFromTimePicker", "QDateEdit", ""},
    {"DateToTimePicker", "QDateEdit", ""},
    {"cxAllSellsGrid", "QStackedWidget", ""},
    {"cxAllSellsGridDBTableView1",
     "GridView",
     "",
     {text("NAZWA", 106), text("TKANINA_NAZWA", 118), text("ODWO_ID", 80), text("ILOŚĆ", 23),
      text("DATA ZAKUPU", 141), text("IMIE", 83), text("NAZWISKO", 91), text("ADRES", 94),
      text("KOD_POCZTOWY", 83), text("ULICA", 97), text("ZAKŁAD", 30)}},
    {"GenerateReportButton", "QPushButton", "Wygeneruj raport"},

    {"cxImportCSVFileToDBTabSheet", "QWidget", "Import CSV"},
    {"gpImportCSVPanel", "GridPanel", ""},
    {"cxImportCSVReportGrid", "QStackedWidget", ""},
    {"cxImportCSVReportGridDBTableView1",
     "GridView",
     "",
     {text("POWÓD BLEDU", 174), text("ODWO_ID", 144), text("AB", 238), text("NAZWA", 416)}},
    {"GenerateReportImportCSVButton", "QPushButton", "Wygeneruj raport"},
    {"LoadCSVFileButton", "QPushButton", "Załaduj plik CSV"},

    {"cxModifyPricesTabSheet", "QWidget", "Popraw Ceny"},
    {"gpModifyPricesPanel", "GridPanel", ""},
    {"cxModifyPricesGrid", "QStackedWidget", ""},
    {"cxModifyPricesGridDBTableView1",
     "GridView",
     "",
     {text("ODWO_ID", 78), text("AB", 115), text("NAZWA", 167), text("TKANINA_NAZWA", 141),
      text("TKANINA_NAZWA2", 70), text("NAZWA_KORPUSU", 85), text("ILOŚĆ", 54),
      text("ARTYKUŁ_RODZIC_ID", 78), text("QBM", 38), text("CENA", 46), number("CENA_Z_VAT", 55)}},
    {"GenerateReportInModifyPriceModeButton", "QPushButton", "Wygeneruj raport"},
    {"RefreshDataButton", "QPushButton", "Odśwież dane"},
    {"ModifyPriceButton", "QPushButton", "Popraw cenę"},

    {"cxCloseAppTabSheet", "QWidget", "Zamknij aplikacje"},
    {"gpCloseAppPanel", "GridPanel", ""},

    {"fListOfWorkers", "TfListOfWorkers", "Tarvik - lista pracowników"},
    {"gpListOfWorkersPanel", "GridPanel", ""},
    {"cxListOfWorkersGrid", "QStackedWidget", ""},
    {"cxListOfWorkersGridDBTableView1",
     "GridView",
     "",
     {text("IMIE", 178), text("NAZWISKO", 187), text("ADRES", 176), text("KOD_POCZTOWY", 171),
      text("ULICA", 200), text("ZAKŁAD", 78), text("NR_EWIDENCYJNY", 184)}},
    {"CloseButton", "QPushButton", "Zamknij"},
    {"EditDataOfChoosenWorkerButton", "QPushButton", "Edytuj dane pracownika"},
    {"ChooseWorkerButton", "QPushButton", "Kontynuuj zakupy"},

    {"fEditWorkerData", "TfEditWorkerData", "Tarvik - edycja danych pracownika"},
    {"gpEditWorkerDataPanel", "GridPanel", ""},
    {"AddressCxLabel", "QLabel", "Adres"},
    {"AddressEdit", "QLineEdit", ""},
    {"PostCodeCxLabel", "QLabel", "KOD_POCZTOWY"},
    {"PostCodeEdit", "QLineEdit", ""},
    {"StreetCxLabel", "QLabel", "Ulica"},
    {"StreetEdit", "QLineEdit", ""},
    {"InstitutionCxLabel", "QLabel", "ZAKŁAD"},
    {"OlReInstitutionRadioButton", "QRadioButton", "OL,RE"},
    {"DbInstitutionRadioButton", "QRadioButton", "DB"},
    {"WorkerNameCxLabel", "QLabel", ""},
    {"CancelButton", "QPushButton", "ANULUJ"},
    {"SaveChangesButton", "QPushButton", "Zapisz zmiany"},
};

// Tries the kinds in a fixed order: button text (radio and push buttons alike), label text, window
// title, then tab caption. A widget of none of these kinds yields an empty string, which is what
// the table's empty captions expect.
QString captionOf(const QWidget* w) {
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (w->isWindow())
        return w->windowTitle();
    // Every ancestor is searched, not just the parent, because a QTabWidget keeps its pages inside
    // an internal stack, so a page's direct parent is not the tab widget.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* pages = qobject_cast<const QTabWidget*>(p))
            if (pages->indexOf(const_cast<QWidget*>(w)) >= 0)
                return pages->tabText(pages->indexOf(const_cast<QWidget*>(w)));
    return {};
}

// One string per column, caption, width and type joined by spaces. A mismatch in any of the three
// makes the whole lists unequal.
QStringList describe(const QList<GridColumn>& columns) {
    QStringList d;
    for (const GridColumn& c : columns)
        d << QStringLiteral("%1 %2 %3")
                 .arg(c.caption, QString::number(c.width),
                      c.type == GridColumn::Type::Float ? QStringLiteral("number")
                                                        : QStringLiteral("text"));
    return d;
}

TEST(TfMainPanelLayoutTest, EveryControlHasItsNameCaptionAndColumns) {
    Till till;
    EXPECT_EQ(till.window.windowTitle(), QStringLiteral("Tarvik - okno główne"));
    // These are the designed sizes before any fitting to a screen; the ScreenFit tests rely on
    // them being larger than small screens.
    EXPECT_EQ(till.window.size(), QSize(1507, 630));
    EXPECT_EQ(till.control(QStringLiteral("fListOfWorkers"))->size(), QSize(1106, 602));
    EXPECT_EQ(till.control(QStringLiteral("fEditWorkerData"))->size(), QSize(461, 528));

    // Filled while the table is walked, so the stray-name check at the end can look up every name
    // the table knows.
    QMap<QString, const Control*> expected;
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        expected.insert(QString::fromUtf8(c.name), &c);
        // `findChild` searches all descendants, so the two dialogs are found through the main
        // window only while they remain its descendants. `ASSERT_NE` leaves the whole test on the
        // first missing control, so the later checks do not run.
        QWidget* w = till.window.findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        EXPECT_EQ(captionOf(w), QString::fromUtf8(c.caption));
        // Before start-up every control is there to use; nothing is chosen yet.
        EXPECT_TRUE(w->isEnabled());
        // Covers both radio and push buttons: neither sale nor check mode may be preselected, and
        // no other button may be checked.
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_FALSE(button->isChecked());
        }
        // Columns are compared as described strings, so a failure message names the caption, width
        // or type that differs.
        if (auto* grid = qobject_cast<GridView*>(w)) {
            EXPECT_EQ(describe(grid->gridModel().columns()), describe(c.columns));
        }
    }

    // The tabs in their order, the sale tab on top; the dialogs wait hidden.
    auto* pages = till.control<QTabWidget>(QStringLiteral("cxMainPageControl"));
    // Tabs are listed by object name rather than caption, because two tabs' captions could match,
    // and the order is what the page control shows.
    QStringList tabs;
    for (int i = 0; i < pages->count(); ++i)
        tabs << pages->widget(i)->objectName();
    EXPECT_EQ(tabs, QStringList({QStringLiteral("cxSellTabSheet"),
                                 QStringLiteral("cxReportForSellsTabSheet"),
                                 QStringLiteral("cxImportCSVFileToDBTabSheet"),
                                 QStringLiteral("cxModifyPricesTabSheet"),
                                 QStringLiteral("cxCloseAppTabSheet")}));
    // The sale tab must be the current page before any user action.
    EXPECT_EQ(pages->currentWidget(), till.control(QStringLiteral("cxSellTabSheet")));
    // `isHidden` is used, not `isVisible`: the main window is never shown here, so every widget
    // would report not visible, and only `isHidden` tells the dialogs apart.
    EXPECT_TRUE(till.control(QStringLiteral("fListOfWorkers"))->isHidden());
    EXPECT_TRUE(till.control(QStringLiteral("fEditWorkerData"))->isHidden());

    // No control goes by a name the table does not know (a misspelt or a stray one). Qt names
    // some parts of its own widgets.
    const QStringList qtOwn = {QStringLiteral("ScrollLeftButton"),
                               QStringLiteral("ScrollRightButton")};
    // Recursive over all descendants, the dialogs included. Empty names, names with Qt's "qt_"
    // prefix, and the tab bar's scroll buttons are skipped; any other name must come from the
    // table.
    for (const QWidget* w : till.window.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !qtOwn.contains(name)) {
            EXPECT_TRUE(expected.contains(name)) << name.toStdString();
        }
    }
}

} // namespace
