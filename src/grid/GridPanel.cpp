#include "grid/GridPanel.h"

#include "core/Regional.h"
#include "grid/FocusFrame.h"
#include "grid/GridView.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>

#include <algorithm>

namespace {

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

const QColor teal(0, 128, 128);

// A radio button's indicator as tall as its caption's letters, black on white, with a black dot
// when chosen: the chosen mode is seen at arm's length on the teal panel at any font size.
class LargeIndicatorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (widget &&
            (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight))
            return widget->fontMetrics().ascent();
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_IndicatorRadioButton) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QColor ink = option->state & State_Enabled ? Qt::black : Qt::darkGray;
        const QRectF box(option->rect);
        const qreal line = std::max<qreal>(2, box.width() / 10);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ink, line));
        painter->setBrush(Qt::white);
        painter->drawEllipse(box.adjusted(line / 2, line / 2, -line / 2, -line / 2));
        if (option->state & State_On) {
            const qreal inset = box.width() / 4;
            painter->setPen(Qt::NoPen);
            painter->setBrush(ink);
            painter->drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        }
        painter->restore();
    }
};

} // namespace

QFont tahoma(int pixels) {
    return pixelFont(QStringLiteral("DejaVu Sans"), pixels);
}

QFont arial(int pixels) {
    return pixelFont(QStringLiteral("Liberation Sans"), pixels);
}

// A button's own shortcut clicks it a tenth of a second late, to show it pressed, and keys typed
// meanwhile still go to the field with the keyboard: the surname typed straight after F4 began
// in the label field and went on the next scan's label. The key clicks the button at once.
void assignKey(QAbstractButton* button, const QKeySequence& key) {
    auto* shortcut = new QShortcut(key, button);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text().remove(QLatin1Char('&')),
                                                     key.toString(QKeySequence::NativeText)));
}

QString keyLegend(const QList<QAbstractButton*>& buttons) {
    QStringList keys;
    for (const QAbstractButton* b : buttons) {
        const auto* shortcut = b->findChild<QShortcut*>(QString(), Qt::FindDirectChildrenOnly);
        keys << QStringLiteral("%1 – %2").arg(shortcut->key().toString(QKeySequence::NativeText),
                                              b->text().remove(QLatin1Char('&')));
    }
    return keys.join(QStringLiteral("   "));
}

GridPanel::GridPanel(const QString& name, int columns, int equalRows, const Regional& regional,
                     QWidget* parent)
    : QWidget(parent)
    , layout(new QGridLayout(this))
    , equalRows(equalRows)
    , regional(regional) {
    setObjectName(name);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, teal);
    setPalette(colours);
    setAutoFillBackground(true);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    new FocusFrame(this);
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    for (int r = 0; r < equalRows; ++r)
        layout->setRowStretch(r, 1);
}

void GridPanel::addControl(QWidget* control, const QString& name, const QFont& font, Cell cell) {
    control->setObjectName(name);
    control->setFont(font);
    // A control's own size must not make its row or column larger than the others, except in a
    // content row, which is as high as what it holds.
    control->setSizePolicy(QSizePolicy::Ignored,
                           cell.row < equalRows ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    layout->addWidget(control, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
}

void GridPanel::addCaptioned(QWidget* control, const QString& name, const QFont& font, Cell cell) {
    addControl(control, name, font, cell);
    // A caption is never cut off: where it is wider than its cells, its columns grow just enough
    // and the others stay equal.
    control->setSizePolicy(QSizePolicy::Minimum, control->sizePolicy().verticalPolicy());
}

QLabel* GridPanel::addLabel(const QString& name, const QString& caption, const QFont& font,
                            Cell cell, Qt::Alignment alignment) {
    auto* label = new QLabel(caption, this);
    label->setAlignment(alignment);
    addCaptioned(label, name, font, cell);
    return label;
}

QRadioButton* GridPanel::addRadioButton(const QString& name, const QString& caption,
                                        const QFont& font, Cell cell) {
    auto* radio = new QRadioButton(caption, this);
    if (!indicatorStyle) {
        indicatorStyle = new LargeIndicatorStyle;
        indicatorStyle->setParent(this); // kept while the panel's radio buttons live
    }
    radio->setStyle(indicatorStyle);
    addCaptioned(radio, name, font, cell);
    return radio;
}

QLineEdit* GridPanel::addEdit(const QString& name, const QFont& font, Cell cell) {
    auto* edit = new QLineEdit(this);
    addControl(edit, name, font, cell);
    return edit;
}

QDateEdit* GridPanel::addDatePicker(const QString& name, const QDate& date, const QFont& font,
                                    Cell cell) {
    auto* picker = new QDateEdit(date, this);
    picker->setDisplayFormat(regional.format().shortDate);
    picker->setCalendarPopup(true);
    addControl(picker, name, font, cell);
    return picker;
}

QPushButton* GridPanel::addButton(const QString& name, const QString& caption, const QFont& font,
                                  QStyle::StandardPixmap icon, Cell cell) {
    auto* button = new QPushButton(style()->standardIcon(icon), caption, this);
    button->setIconSize(QSize(iconSize, iconSize));
    // A cashier working from the keyboard tabs to a button and presses Enter, not only Space.
    button->setAutoDefault(true);
    addCaptioned(button, name, font, cell);
    return button;
}

QStackedWidget* GridPanel::addGrid(const QString& name, const QFont& font, Cell cell) {
    auto* grid = new QStackedWidget(this);
    addControl(grid, name, font, cell);
    return grid;
}

GridView* GridPanel::addGridLevel(QStackedWidget* grid, const QString& viewName,
                                  const QList<GridColumn>& columns) {
    auto* view = new GridView(grid, regional);
    view->setObjectName(viewName);
    view->setColumns(columns);
    // Rows as high as one line of the grid's font, however large the font is.
    QHeaderView* rows = view->verticalHeader();
    rows->setMinimumSectionSize(0);
    rows->setDefaultSectionSize(view->fontMetrics().height() + 6);
    grid->addWidget(view);
    return view;
}
