#pragma once

#include "grid/GridColumn.h"

#include <QFont>
#include <QList>
#include <QStyle>
#include <QWidget>

class GridView;
class QAbstractButton;
class QKeySequence;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class Regional;

// Where a control sits on a grid panel: its top-left cell and how many cells it covers.
struct Cell {
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
};

// The till's screens were drawn in Tahoma and Arial at fixed pixel heights. DejaVu Sans stands in
// for Tahoma and Liberation Sans, metric-compatible with Arial, for Arial.
QFont tahoma(int pixels);
QFont arial(int pixels);

// A key for a button pressed all day (F9 to sell, Esc to leave a window): the caption stays as it
// is and the tool tip names the key, as tills do.
void assignKey(QAbstractButton* button, const QKeySequence& key);
// The keys assigned to these buttons, for a line on the screen: "F2 – Sprawdź produkt   F3 – …".
QString keyLegend(const QList<QAbstractButton*>& buttons);

// The teal panel every window of the till is laid out on: a grid of equal cells in which each
// control fills the cells it is given and no more, so a screen keeps its proportions at any
// window size. Rows below the equal ones are content rows: as high as their controls need.
//
// Controls are added in tab order, so the keyboard walks them in the order they were added.
class GridPanel : public QWidget {
    Q_OBJECT

public:
    GridPanel(const QString& name, int columns, int equalRows, const Regional& regional,
              QWidget* parent);

    // The size of the icons of the buttons added from now on.
    void setButtonIconSize(int pixels) { iconSize = pixels; }

    QLabel* addLabel(const QString& name, const QString& caption, const QFont& font, Cell cell,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    QRadioButton* addRadioButton(const QString& name, const QString& caption, const QFont& font,
                                 Cell cell);
    QLineEdit* addEdit(const QString& name, const QFont& font, Cell cell);
    QDateEdit* addDatePicker(const QString& name, const QDate& date, const QFont& font, Cell cell);
    QPushButton* addButton(const QString& name, const QString& caption, const QFont& font,
                           QStyle::StandardPixmap icon, Cell cell);

    // A grid shows one of its levels at a time, each a table view of its own; the level added
    // first is shown.
    QStackedWidget* addGrid(const QString& name, const QFont& font, Cell cell);
    GridView* addGridLevel(QStackedWidget* grid, const QString& viewName,
                           const QList<GridColumn>& columns);

    // Any other control; the panel becomes its parent.
    void addControl(QWidget* control, const QString& name, const QFont& font, Cell cell);

private:
    void addCaptioned(QWidget* control, const QString& name, const QFont& font, Cell cell);

    QGridLayout* layout;
    const int equalRows;
    const Regional& regional;
    int iconSize = 32;
    QStyle* indicatorStyle = nullptr; // of the panel's radio buttons
};
