#pragma once

#include <QString>
#include <QStringList>

// Splits an SQL script into statements the way isql does: statements end with the current
// terminator (';' at first), "SET TERM x ;" changes it so procedure bodies can hold ';', and
// terminators inside quotes or comments do not count. Comments outside statements are dropped.
QStringList splitSqlScript(const QString& script);

// The statement without its comments, trimmed: what the statement says, whatever its notes.
QString sqlWithoutComments(const QString& statement);
