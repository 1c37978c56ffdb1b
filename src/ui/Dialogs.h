#pragma once

#include "ui/MyMessageDialog.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class GridPrinter;

// Long work the cashier waits for, shown while it runs: how far it got and a way to stop it.
class Progress {
public:
    Progress() = default;
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    virtual ~Progress() = default;

    // `done` of the total are finished; false once the cashier asked to stop (the work then
    // stops after what it is doing). Cheap enough to call for every step.
    virtual bool advance(int done) = 0;
};

// Every modal interaction of the till: questions, notices, the error box, input, file choice and
// the print preview. Handlers talk to this interface only, so the real application shows Qt
// dialogs while a test answers from a script and sees every text the cashier would have seen.
class Dialogs {
public:
    Dialogs() = default;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;
    virtual ~Dialogs() = default;

    // A yes/no question with its button captions (first on Yes, second on No) and what the
    // cashier checks before answering, shown under it.
    struct Question {
        QString text;
        QStringList captions;
        QString details;
        // Enter answers No: for the question whose Yes undoes another worker's purchase, which
        // a reflexive Enter must never do.
        bool enterSaysNo = false;
    };
    // Answers 6 (Yes), 7 (No) or 2 (closed from the title bar). See MyMessageDialog.
    virtual int ask(const Question& question) = 0;
    int myMessageDialog(const QString& msg, const QStringList& captions) {
        return ask({msg, captions, {}, false});
    }
    // The till's yes/no question: "TAK" and "NIE"; true only for "TAK".
    bool confirmed(const QString& question, const QString& details = {}) {
        return ask({question, yesNo(), details, false}) == ModalResult::Yes;
    }
    // The same, with "NIE" on Enter.
    bool confirmedDeliberately(const QString& question, const QString& details) {
        return ask({question, yesNo(), details, true}) == ModalResult::Yes;
    }

    // A plain notice with a single OK button, centred on the screen.
    virtual void showMessage(const QString& text) = 0;

    // The application's error box, showing the text of an exception that ended a handler.
    virtual void showError(const QString& text) = 0;

    // Tells the cashier about an exception that ended a handler: in the error box, unless the
    // failure teller set below deals with it (a lost database connection is told in its own
    // words, with the offer to connect again at once).
    void showFailure(const std::exception& e) {
        if (!failureTeller || !failureTeller(e))
            showError(QString::fromUtf8(e.what()));
    }
    // Returns true when it told the cashier itself.
    void setFailureTeller(std::function<bool(const std::exception&)> teller) {
        failureTeller = std::move(teller);
    }

    // One line of free input with an empty default; cancelling gives the empty text.
    virtual QString inputBox(const QString& caption, const QString& prompt) = 0;

    // Chooses an existing file to open; filter in Qt's form ("Pliki CSV (*.csv)"). Cancelling
    // gives the empty text.
    virtual QString openFileName(const QString& caption, const QString& filter) = 0;

    // A window showing the progress of long work of `total` steps, open while the result lives.
    // Its text says what is done ("Import artykułów"); its button "Przerwij" asks to stop.
    virtual std::unique_ptr<Progress> progress(const QString& text, int total) = 0;

    // The print preview of a grid report, open until the cashier closes it. From it the report
    // is printed, or saved as a PDF document (proposed under the report's title) that then
    // opens in the desktop's PDF viewer.
    virtual void printPreview(const GridPrinter& report) = 0;

private:
    static QStringList yesNo() { return {QStringLiteral("TAK"), QStringLiteral("NIE")}; }

    std::function<bool(const std::exception&)> failureTeller;
};
