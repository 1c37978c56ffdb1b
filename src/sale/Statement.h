#pragma once

#include "core/Regional.h"
#include "sale/Basket.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

class Dialogs;
class QPainter;
struct DbComponents;
class StoredProc;

// One text of the purchase statement, where its page shows it.
struct PlacedText {
    enum class Justification { Left, Right, Centre };

    QString text; // as printed: already cut to its column
    int page;     // counted from 1
    int line;     // line advances from the top of the page, 0.2 in each
    // Inches from the left edge of the page to where the text starts (Left), ends (Right) or has
    // its middle (Centre).
    double x;
    Justification justification;
    bool bold;

    bool operator==(const PlacedText& other) const;
};

// The purchase statement a buyer signs: the furniture of the basket and the conditions of the
// purchase, on A4 portrait pages in Arial 12 pt with a line every 0.2 in. A basket too long for
// one page goes on over further pages, so the declarations and the signature line are always
// on paper.
class Statement {
public:
    static constexpr int dotsPerInch = 540;
    static constexpr int jpegQuality = 90;

    // `buyer` is the name printed above the signature line.
    Statement(const QDate& date, const QString& buyer, const Basket& basket,
              const Regional& regional = Regional::polish());

    const std::vector<PlacedText>& texts() const { return placed; }
    int pageCount() const { return placed.back().page; }

    // Page `page` (from 1) at 540 dpi: white, black text.
    QImage drawPage(int page) const;
    // The texts of page `page` onto a painter whose unit is a dot at 540 dpi from the top left
    // corner of the sheet.
    void paintPage(QPainter& painter, int page) const;

private:
    class Writer;

    static void printHeading(Writer& w, const QString& date);
    static void printBasket(Writer& w, const Basket& basket);
    static void printDeclarations(Writer& w, const QString& buyer);
    static void printTableHeader(Writer& w);

    std::vector<PlacedText> placed;
};

// The file of page `page` of a buyer's statement, in the current folder: the output name
// "TRALEX_tarvik_oświadczenie_<first name>_<surname>.jpeg" up to its first '.', then `sale`
// between '_' when it is given, the page number and ".jpg". A character that would lead out of
// the folder or that a file name may not hold becomes '_'.
QString statementFileName(const QString& firstName, const QString& surname, int page,
                          const QString& sale = {});

// The time by the database server's clock, so every till dates its statements alike.
QDateTime currentServerTime(StoredProc& ibcspCurrentServerDate);

// Writes the pages of the statement as JPEG files into the current folder and returns their
// names. A statement never replaces another: a buyer's first statement in the folder takes the
// plain names, a later one (or one of another worker of the same name) the time of the sale
// `sold` before the page number, so that the files list in the order of the sales. A page that
// cannot be written completely leaves no file of this statement; std::runtime_error gives the
// system's reason.
QStringList writeStatementFiles(const Statement& statement, const QString& firstName,
                                const QString& surname, const QDateTime& sold);

struct WrittenStatement {
    Statement statement;
    QStringList files;
};

// Writes the statement of the basket for the named buyer, dated by the server (see above).
WrittenStatement writeStatementJpeg(DbComponents& db, const Basket& basket,
                                    const QString& firstName, const QString& surname);

// Writes the statement files and tells the cashier the folder and the files. With a printer set
// (see StatementPrinter.h) the statement is printed as well; a printing failure is told, and the
// files are written all the same.
void GenerateStatementJpeg(Dialogs& dialogs, DbComponents& db, const Basket& basket,
                           const QString& firstName, const QString& surname,
                           const QString& printer = {});
