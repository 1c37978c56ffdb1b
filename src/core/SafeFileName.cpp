#include "core/SafeFileName.h"

#include <QFile>

QString safeFileName(const QString& name) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString safe = name;
    for (QChar& c : safe)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c))
            c = QLatin1Char('_');
    // "." and ".." name folders, not files.
    if (!safe.isEmpty() && safe.count(QLatin1Char('.')) == safe.size())
        safe.fill(QLatin1Char('_'));
    return safe;
}

QString safeFileName(const QString& name, const QString& tail) {
    // NAME_MAX, less the ".XXXXXX" QSaveFile puts after the name of its temporary file.
    constexpr qsizetype maxBytes = 255 - 7;
    const qsizetype room = maxBytes - QFile::encodeName(tail).size();
    QString stem = safeFileName(name);
    while (!stem.isEmpty() && QFile::encodeName(stem).size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate()) // never half a character
            stem.chop(1);
    }
    return stem + tail;
}
