#pragma once

#include <QString>

class QPrinter;
class Statement;

// The statement straight to the printer, besides its JPEG files. tarvik.conf names the printer:
//
//   [statement]
//   printer=default        the system's default printer
//   printer=NAME           a printer by its name (as `lpstat -p` lists it)
//
// With no such key nothing is printed.

// The printer setting of a settings file: empty when there is none.
QString statementPrinterSetting(const QString& iniFile);

// Prints every page on A4 portrait at full resolution, one sheet per page. std::runtime_error
// says why when the printer does not take it.
void printStatement(const Statement& statement, QPrinter& printer);

// Prints on the printer the setting names ("default" or a name).
void printStatement(const Statement& statement, const QString& printerSetting);
