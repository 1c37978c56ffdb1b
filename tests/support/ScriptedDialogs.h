#pragma once

#include "ui/Dialogs.h"

#include <QList>

#include <deque>
#include <functional>
#include <optional>

// The dialogs of a test: every answer is scripted beforehand, in the order the dialogs will ask,
// and every dialog is recorded as it was shown. A dialog that asks when the next scripted answer
// is for another kind of dialog (or none is left) fails the test and answers "no"/"cancel"
// (2 for a question, the empty text otherwise); answers still unused when the object goes fail
// the test too. Messages, errors and print previews need no answer.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Confirm, Message, Error, Input, File, Preview };

    struct Shown {
        Kind kind;
        QString text;        // the question, message, error text, input prompt, file caption
                             // or the previewed report's title
        QString caption;     // the input box's caption, the previewed report's page header
        QStringList buttons; // the question's button captions
        QString filter;      // the file dialog's filter
    };

    ScriptedDialogs() = default;
    ~ScriptedDialogs() override;

    // `meanwhile` runs while the question is on the screen, before it is answered: what another
    // till does while the cashier reads.
    void answerConfirm(int result, std::function<void()> meanwhile = {});
    void answerInput(const QString& text);
    void answerFile(const QString& path);
    // The next progress window is stopped by the cashier as soon as `done` steps are finished.
    void stopProgressAt(int done);

    // The text of every dialog shown, in order (for an input box its prompt).
    QStringList shown() const;
    QStringList messages() const;
    QStringList errors() const;
    const QList<Shown>& dialogs() const { return log; }

    // Every question as it was asked, with its details and the answer Enter gives.
    const QList<Question>& questions() const { return asked; }

    int ask(const Question& question) override;
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    QString inputBox(const QString& caption, const QString& prompt) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    std::unique_ptr<Progress> progress(const QString& text, int total) override;
    void printPreview(const GridPrinter& report) override;

private:
    struct Answer {
        Kind kind;
        int result;
        QString text;
        std::function<void()> meanwhile;
    };

    // The next answer if it is for this kind of dialog; otherwise the test fails.
    std::optional<Answer> next(Kind kind);
    QStringList texts(Kind kind) const;

    std::deque<Answer> answers;
    int stopAt = -1;
    QList<Shown> log;
    QList<Question> asked;
};
