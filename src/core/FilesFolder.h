#pragma once

#include <QString>
#include <QStringList>

// Where the till writes statements and exports, and how the cashier is told where they are.
namespace filesFolder {

// What the folder is chosen from.
struct Choice {
    QString commandLine; // --folder, already checked to be a folder
    QString configured;  // [files] folder= in tarvik.conf; a relative one is in the home folder
    QString current;     // the folder the till was started in
    QString home;
    QString documents; // the user's documents folder (xdg-user-dir DOCUMENTS)
};

// --folder wins, then the configured folder. Else the folder the till was started in, unless
// that is the home folder or one the user cannot write in (a desktop menu starts a program in
// one of these: statements would pile up in the home folder, or the first one would fail): then
// the till's own folder Tarvik in the documents folder.
QString choose(const Choice& choice);

// The chosen folder, made when it is missing (0700); the till's own folder is also kept the
// user's only when it is there already, a folder the user named keeps its mode. Throws
// std::runtime_error in Polish with the system's reason.
QString prepare(const Choice& choice);

// The cashier's notice after saving files of one kind ("JPEG", "CSV"): each file with its full
// path, so the cashier knows where to look.
QString savedNotice(const QString& kind, const QStringList& files);

} // namespace filesFolder
