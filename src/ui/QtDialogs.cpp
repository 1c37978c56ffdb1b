#include "ui/QtDialogs.h"

#include "core/SafeFileName.h"
#include "core/TillLog.h"
#include "grid/GridPrinter.h"
#include "grid/ReportPreview.h"
#include "ui/MyMessageDialog.h"
#include "ui/WaitCursor.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QUrl>

#include <exception>
#include <memory>

namespace {

// The program the desktop opens PDF documents with, if it names one.
bool desktopHasPdfViewer() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/pdf")});
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

// On a Linux desktop Qt hands the document to xdg-open, which is started even when no program
// for PDF documents exists and then fails without a word: the desktop is asked first.
bool viewerStarted(const QString& path) {
    const QString platform = QGuiApplication::platformName();
    if ((platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) &&
        !desktopHasPdfViewer())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Escape stops the work as "Przerwij" does: a dialog's Escape would only hide the window while
// the work ran on behind it.
class StoppableProgressDialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;

    void reject() override { emit canceled(); }
};

// A modal progress window: the till stays painted and answers "Przerwij" while the work runs,
// but nothing else can be started meanwhile. It shows itself only for work longer than a
// moment, and is updated a few times a second, not on every step. `step` says how far the work
// got, with %1 for the steps done and %2 for all of them.
class ProgressWindow : public Progress {
public:
    ProgressWindow(const QString& text, const QString& step, int total, QWidget* parent)
        : window(text, QStringLiteral("Przerwij"), 0, total, parent)
        , text(text)
        , step(step)
        , total(total) {
        window.setWindowTitle(text);
        window.setWindowModality(Qt::ApplicationModal);
        window.setMinimumDuration(500);
        window.setAutoReset(false);
        window.setAutoClose(false);
        shown.start();
    }

    bool advance(int done) override {
        if (shown.hasExpired(100) || done >= total) {
            shown.restart();
            window.setLabelText(text + QLatin1Char('\n') + step.arg(done).arg(total));
            window.setValue(done); // also lets the window paint and take the click
            // Nothing is modal before the window shows: the cashier's keys and clicks wait for it
            // rather than start other work on the database the running work is using (a report
            // fetches its rows on a thread of its own meanwhile).
            QCoreApplication::processEvents(
                window.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        }
        return !window.wasCanceled();
    }

private:
    StoppableProgressDialog window;
    QString text, step;
    int total;
    QElapsedTimer shown;
};

// Qt's file dialog writes the files' dates in the language of the session, whatever the till's:
// the column of dates is written anew in the till's own.
class TillDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == modifiedColumn)
            return QLocale().toString(files->lastModified(mapToSource(index)),
                                      QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int modifiedColumn = 3; // of QFileSystemModel
};

// "1002 strony", "1005 stron", "1012 stron": as many pages as a long report has.
QString pagesText(int pages) {
    const int units = pages % 10, tens = pages % 100;
    const bool few = units >= 2 && units <= 4 && (tens < 12 || tens > 14);
    return QStringLiteral("%1 %2").arg(pages).arg(few ? QStringLiteral("strony")
                                                      : QStringLiteral("stron"));
}

} // namespace

std::unique_ptr<Progress> QtDialogs::progress(const QString& text, int total) {
    return std::make_unique<ProgressWindow>(text, QStringLiteral("Przetworzono %1 z %2 wierszy"),
                                            total, parent);
}

// Saving or printing a report of many thousands of pages takes minutes and, printed, a pile of
// paper: the cashier hears how many pages it is before it starts.
bool QtDialogs::longReportConfirmed(const GridPrinter& report, const QString& question) {
    const int pages = report.pageCount();
    return pages <= longReportPages ||
           confirmed(QStringLiteral("Raport ma %1. %2").arg(pagesText(pages), question));
}

QtDialogs::QtDialogs(QWidget* parent)
    : parent(parent) {}

void QtDialogs::setParentWidget(QWidget* parentWidget) {
    parent = parentWidget;
}

int QtDialogs::ask(const Question& question) {
    const QString text = question.details.isEmpty()
                             ? question.text
                             : question.text + QStringLiteral("\n\n") + question.details;
    return MyMessageDialog(text, MsgDlgType::Confirmation, MsgDlgBtn::Yes | MsgDlgBtn::No,
                           question.captions, parent,
                           question.enterSaysNo ? MsgDlgBtn::No : MsgDlgBtn::Yes);
}

void QtDialogs::showMessage(const QString& text) {
    tillLog::write(QStringLiteral("MESSAGE"), text);
    MyMessageDialog(text, MsgDlgType::Custom, MsgDlgBtn::OK, {}, parent);
}

void QtDialogs::showError(const QString& text) {
    tillLog::write(QStringLiteral("ERROR"), text);
    MyMessageDialog(text, MsgDlgType::Error, MsgDlgBtn::OK, {}, parent);
}

QString QtDialogs::inputBox(const QString& caption, const QString& prompt) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
}

QString QtDialogs::openFileName(const QString& caption, const QString& filter) {
    // Files to open come from anywhere (a stick, a shared folder): start at the top.
    QFileDialog chooser(parent, caption, QDir::rootPath(), filter);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setProxyModel(new TillDates(&chooser));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return chooser.selectedFiles().constFirst();
}

// The preview paints a page only when it is shown; opening it lays the report out (a moment
// for a long one, under the wait cursor).
void QtDialogs::printPreview(const GridPrinter& report) {
    std::unique_ptr<ReportPreview> preview;
    {
        const WaitCursor busy;
        preview = std::make_unique<ReportPreview>(
            report, [this, &report](QWidget& over) { savePdf(report, over); },
            [this, &report](QWidget& over) { print(report, over); }, parent);
    }
    preview->exec();
}

void QtDialogs::savePdf(const GridPrinter& report, QWidget& preview) {
    if (!longReportConfirmed(report, QStringLiteral("Zapisać go jako PDF?")))
        return;
    QFileDialog chooser(
        &preview, QStringLiteral("Zapisz raport jako PDF"),
        QDir::current().filePath(safeFileName(report.link().title, QStringLiteral(".pdf"))),
        QStringLiteral("Dokumenty PDF (*.pdf)"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(QStringLiteral("pdf"));
    chooser.setProxyModel(new TillDates(&chooser));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().constFirst();
    try {
        ProgressWindow progress(QStringLiteral("Zapisywanie raportu do PDF"),
                                QStringLiteral("Zapisano stronę %1 z %2"), report.pageCount(),
                                &preview);
        const WaitCursor busy;
        if (!report.writePdf(path, [&progress](int page) { return progress.advance(page); }))
            return; // stopped: the file is as it was
        tillLog::write(QStringLiteral("EXPORT"), QStringLiteral("PDF %1").arg(path));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
        return;
    }
    if (!viewerStarted(path))
        showMessage(QStringLiteral("Raport zapisano w pliku:\r\n%1\r\nNie znaleziono programu do "
                                   "wyświetlania plików PDF, więc plik nie został otwarty.")
                        .arg(QDir::toNativeSeparators(path)));
}

void QtDialogs::print(const GridPrinter& report, QWidget& preview) {
    if (!longReportConfirmed(report, QStringLiteral("Wydrukować go?")))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.link().title);
    QPrintDialog chooser(&printer, &preview);
    chooser.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (chooser.exec() != QDialog::Accepted)
        return;
    // This runs inside the preview's own event loop: an exception must not cross it.
    try {
        ProgressWindow progress(QStringLiteral("Drukowanie raportu"),
                                QStringLiteral("Wydrukowano stronę %1 z %2"), report.pageCount(),
                                &preview);
        const WaitCursor busy;
        // A stopped print is withdrawn, not sent to the printer half done.
        report.print(printer, [&](int page) {
            if (progress.advance(page))
                return true;
            printer.abort();
            return false;
        });
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}
