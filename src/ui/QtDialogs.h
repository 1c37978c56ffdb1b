#pragma once

#include "ui/Dialogs.h"

#include <QPointer>
#include <QWidget>

// The dialogs the cashier really sees, owned by the main window (the parent given here) so that
// they stay on top of it and block it while open.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr);

    // For a main window created after its dialogs.
    void setParentWidget(QWidget* parent);

    int ask(const Question& question) override;
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    QString inputBox(const QString& caption, const QString& prompt) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    std::unique_ptr<Progress> progress(const QString& text, int total) override;
    void printPreview(const GridPrinter& report) override;

    // A report of more pages than this asks before it is saved or printed.
    static constexpr int longReportPages = 1000;

private:
    // The preview's "save as PDF": asks where, writes the document page by page with its
    // progress shown and "Przerwij" at hand, and opens it; where no PDF viewer can be started,
    // says where the document went. A stopped save leaves the chosen file as it was.
    void savePdf(const GridPrinter& report, QWidget& preview);
    // The preview's "print": asks for the printer and prints page by page in the same way; a
    // stopped print is withdrawn.
    void print(const GridPrinter& report, QWidget& preview);
    // True when the report is short, or the cashier answered "TAK" to `question` after hearing
    // the number of pages.
    bool longReportConfirmed(const GridPrinter& report, const QString& question);

    QPointer<QWidget> parent;
};
