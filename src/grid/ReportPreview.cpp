/*
 * Shows one page of a GridPrinter report at a time as an image in a label inside a scroll area.
 * The tool bar, the page box and the keys all lead to showPage and zoomBy. Both repaint through
 * render, which draws the page with the report's paintPage at the screen resolution times the zoom
 * and the device pixel ratio. Printing and saving are left to the two callbacks, which receive the
 * dialog itself.
 */
#include "grid/ReportPreview.h"

#include "grid/GridPrinter.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr qreal screenDpi = 96;
// An A4 sheet in landscape, 297 by 210 millimetres, in inches: about 11.69 by 8.27.
constexpr qreal paperWidthInch = 297 / 25.4, paperHeightInch = 210 / 25.4;

} // namespace

ReportPreview::ReportPreview(const GridPrinter& report, std::function<void(QWidget&)> savePdf,
                             std::function<void(QWidget&)> print, QWidget* parent)
    : QDialog(parent)
    , report(report)
    , scroller(new QScrollArea(this))
    , sheet(new QLabel)
    , pageBox(new QSpinBox) {
    setWindowTitle(report.link().title);
    auto* tools = new QToolBar(this);
    // Adds a tool bar action with a theme icon and an object name it can be looked up by, and runs
    // slot when it is triggered.
    auto add = [&](const char* icon, const QString& text, const char* name, auto slot) {
        QAction* action = tools->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("document-print", QStringLiteral("Drukuj"), "printAction", [this, print] { print(*this); });
    add("document-save-as", QStringLiteral("Zapisz jako PDF"), "savePdfAction",
        [this, savePdf] { savePdf(*this); });
    tools->addSeparator();
    add("go-first", QStringLiteral("Pierwsza strona"), "firstPageAction", [this] { showPage(0); });
    add("go-previous", QStringLiteral("Poprzednia strona"), "previousPageAction",
        [this] { showPage(page - 1); });
    pageBox->setRange(1, report.pageCount());
    pageBox->setSuffix(QStringLiteral(" / %1").arg(report.pageCount()));
    pageBox->setObjectName(QStringLiteral("pageBox"));
    tools->addWidget(pageBox);
    // The box counts from 1 and the pages from 0. showPage silences the box while setting it, so
    // this does not fire again.
    connect(pageBox, &QSpinBox::valueChanged, this, [this](int shown) { showPage(shown - 1); });
    add("go-next", QStringLiteral("Następna strona"), "nextPageAction",
        [this] { showPage(page + 1); });
    add("go-last", QStringLiteral("Ostatnia strona"), "lastPageAction",
        [this] { showPage(this->report.pageCount() - 1); });
    tools->addSeparator();
    add("zoom-out", QStringLiteral("Pomniejsz"), "zoomOutAction", [this] { zoomBy(1 / 1.25); });
    add("zoom-in", QStringLiteral("Powiększ"), "zoomInAction", [this] { zoomBy(1.25); });
    add("window-close", QStringLiteral("Zamknij"), "closeAction", [this] { reject(); });

    sheet->setAlignment(Qt::AlignCenter);
    scroller->setWidget(sheet);
    scroller->setWidgetResizable(true);
    scroller->setAlignment(Qt::AlignCenter);
    scroller->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(scroller);

    // Start at the page's full width where the screen allows it.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    // At 96 dpi the sheet is 1122 by 793 pixels after truncation, so the dialog opens at 1182 by
    // 893, or smaller where the available screen is.
    resize(std::min(screen.width(), int(paperWidthInch * screenDpi) + 60),
           std::min(screen.height(), int(paperHeightInch * screenDpi) + 100));
    render();
}

void ReportPreview::showPage(int wanted) {
    // Requests outside the range stop at the first or last page. With 10 pages, 12 gives 9, so
    // Page Down on the last page then repaints nothing.
    wanted = std::clamp(wanted, 0, report.pageCount() - 1);
    if (wanted == page)
        return;
    page = wanted;
    const QSignalBlocker quiet(pageBox);
    pageBox->setValue(page + 1);
    render();
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        return showPage(page + 1);
    case Qt::Key_PageUp:
        return showPage(page - 1);
    case Qt::Key_Home:
        return showPage(0);
    case Qt::Key_End:
        return showPage(report.pageCount() - 1);
    case Qt::Key_Plus:
        return zoomBy(1.25);
    case Qt::Key_Minus:
        return zoomBy(1 / 1.25);
    default:
        // Other keys go to QDialog, so Escape still closes the preview.
        QDialog::keyPressEvent(event);
    }
}

void ReportPreview::render() {
    const qreal ratio = devicePixelRatioF();
    const qreal dpi = screenDpi * zoom * ratio;
    // The image is sized in device pixels: at zoom 1 and a ratio of 2, the dpi is 192 and the
    // image is 2245 by 1587.
    QImage image(QSize(qRound(paperWidthInch * dpi), qRound(paperHeightInch * dpi)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter is scoped so that it is done with the image before the image is moved into
        // the pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        report.paintPage(painter, page, dpi);
    }
    image.setDevicePixelRatio(ratio);
    sheet->setPixmap(QPixmap::fromImage(std::move(image)));
}

void ReportPreview::zoomBy(qreal factor) {
    // Each step is a factor of 1.25, held between a quarter and four times: from 1, six steps
    // reach 3.81 and the seventh stops at 4.
    zoom = std::clamp(zoom * factor, 0.25, 4.0);
    render();
}
