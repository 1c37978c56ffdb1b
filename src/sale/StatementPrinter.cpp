/*
 * Reads which printer to use from an INI file and prints a statement's pages through QPrinter,
 * scaling the 540-dpi layout to the printer's resolution. Every failure, from a missing printer to
 * an interrupted job, becomes a std::runtime_error carrying a Polish reason, which
 * GenerateStatementJpeg shows to the cashier.
 */
#include "sale/StatementPrinter.h"

#include "sale/Statement.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& reason) {
    throw std::runtime_error(reason.toStdString());
}

QPrinterInfo chosenPrinter(const QString& setting) {
    // "default" in any letter case picks the system's default printer; any other value is taken as
    // a printer name, and a null QPrinterInfo means no such printer exists.
    if (setting.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        if (printer.isNull())
            fail(QStringLiteral("w systemie nie ma drukarki domyślnej."));
        return printer;
    }
    const QPrinterInfo printer = QPrinterInfo::printerInfo(setting);
    if (printer.isNull())
        fail(QStringLiteral("w systemie nie ma drukarki „%1” (ustawienie printer w [statement] "
                            "pliku tarvik.conf).")
                 .arg(setting));
    return printer;
}

} // namespace

QString statementPrinterSetting(const QString& iniFile) {
    if (!QFileInfo::exists(iniFile))
        return {};
    const QSettings ini(iniFile, QSettings::IniFormat);
    // Trimmed, so a value of spaces alone counts as empty, which means nothing is printed.
    return ini.value(QStringLiteral("statement/printer")).toString().trimmed();
}

void printStatement(const Statement& statement, QPrinter& printer) {
    printer.setFullPage(true); // the statement places its texts from the sheet's edge
    if (!printer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())))
        fail(QStringLiteral("drukarka „%1” nie drukuje na A4.").arg(printer.printerName()));
    printer.setDocName(QStringLiteral("Oświadczenie"));

    QPainter painter;
    if (!painter.begin(&printer))
        fail(QStringLiteral("drukarka „%1” nie przyjęła wydruku.").arg(printer.printerName()));
    // The statement is laid out in dots of 540 dpi; the printer prints at its own resolution.
    const double scale = printer.resolution() / double(Statement::dotsPerInch);
    for (int page = 1; page <= statement.pageCount(); ++page) {
        if (page > 1 && !printer.newPage())
            fail(QStringLiteral("drukarka „%1” przerwała wydruk.").arg(printer.printerName()));
        painter.resetTransform();
        // The transform is reset on each page so the scales do not compound; a 600-dpi printer
        // gives 600/540 ≈ 1.11.
        painter.scale(scale, scale);
        statement.paintPage(painter, page);
    }
    // A job can fail late, so both end() and the printer's final state are checked.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        fail(QStringLiteral("drukarka „%1” przerwała wydruk.").arg(printer.printerName()));
}

void printStatement(const Statement& statement, const QString& printerSetting) {
    QPrinter printer(chosenPrinter(printerSetting), QPrinter::HighResolution);
    printStatement(statement, printer);
}
