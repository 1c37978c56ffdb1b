/*
 * Builds the exception's message: a positive line gets a Polish sentence naming that line, while
 * zero or less leaves the problem alone.
 */
#include "catalogue/CsvError.h"

namespace {

QString messageOf(int line, const QString& problem) {
    if (line <= 0)
        return problem;
    return QStringLiteral("Błąd w wierszu %1 pliku CSV: %2").arg(line).arg(problem);
}

} // namespace

CsvError::CsvError(int line, const QString& problem)
    : std::runtime_error(messageOf(line, problem).toStdString())
    , lineNumber(line) {}
