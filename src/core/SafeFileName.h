#pragma once

#include <QString>

// A file name built from data (a person's name, a date in the workstation's short form) made
// safe to use as one: every path separator, every character Windows or Linux refuses in a file
// name and every control character becomes '_', so the name can never leave the folder it is
// meant for nor fail to be created there. Dots stay: they may be part of a date.
QString safeFileName(const QString& name);

// The safe name of `name` followed by `tail` (a page number, an extension), with `name` cut
// short where needed so that the whole fits the file system's 255 bytes, with room left for the
// temporary name a save uses beside it. The tail is always kept whole.
QString safeFileName(const QString& name, const QString& tail);
