#pragma once

#include <QDialog>

#include <functional>

class GridPrinter;
class QLabel;
class QScrollArea;
class QSpinBox;

// The print preview of a grid report, one page at a time: a page is painted only when it is
// shown, so a report of thousands of pages opens as soon as it is laid out. From here the
// report is printed ("Drukuj", through `print`) or saved as a PDF ("Zapisz jako PDF", through
// `savePdf`). Page Up/Page Down, Home/End and the tool bar move between pages; "+"/"-" zoom.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    // Both are called with the preview as the parent of the windows they open.
    ReportPreview(const GridPrinter& report, std::function<void(QWidget&)> savePdf,
                  std::function<void(QWidget&)> print, QWidget* parent = nullptr);

    int currentPage() const { return page; } // from 0
    void showPage(int page);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void zoomBy(qreal factor);

    const GridPrinter& report;
    QScrollArea* scroller;
    QLabel* sheet;
    QSpinBox* pageBox;
    int page = 0;
    qreal zoom = 1;
};
