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

private:
    // The preview's "save as PDF": asks where, writes the document and opens it; where no PDF
    // viewer can be started, says where the document went.
    void savePdf(const GridPrinter& report, QWidget& preview);

    QPointer<QWidget> parent;
};
