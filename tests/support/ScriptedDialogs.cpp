/*
 * Stands in for Dialogs in tests. Answers are queued by answerConfirm, answerInput and answerFile,
 * and ask, inputBox and openFileName take them in order through next, which fails the test when
 * the queue is empty or its front is for another kind of dialog. Every dialog is appended to log
 * before any answer is sought, so next can quote the text just shown. stopProgressAt arms a single
 * progress window, and the destructor reports each answer left in the queue.
 */
#include "ScriptedDialogs.h"

#include "grid/GridPrinter.h"
#include "ui/MyMessageDialog.h"

#include <gtest/gtest.h>

namespace {

const char* kindName(ScriptedDialogs::Kind kind) {
    switch (kind) {
    case ScriptedDialogs::Kind::Confirm:
        return "question";
    case ScriptedDialogs::Kind::Message:
        return "message";
    case ScriptedDialogs::Kind::Error:
        return "error";
    case ScriptedDialogs::Kind::Input:
        return "input box";
    case ScriptedDialogs::Kind::File:
        return "file dialog";
    case ScriptedDialogs::Kind::Preview:
        return "print preview";
    }
    // Reached only for a value outside the enumerators, since each of the six cases returns.
    return "dialog";
}

} // namespace

ScriptedDialogs::~ScriptedDialogs() {
    for (const Answer& a : answers)
        ADD_FAILURE()
            << "Scripted answer for a " << kindName(a.kind) << " never asked for: "
            << (a.kind == Kind::Confirm ? QString::number(a.result) : a.text).toStdString();
}

void ScriptedDialogs::answerConfirm(int result, std::function<void()> meanwhile) {
    answers.push_back({Kind::Confirm, result, {}, std::move(meanwhile)});
}

void ScriptedDialogs::answerInput(const QString& text) {
    answers.push_back({Kind::Input, 0, text, {}});
}

void ScriptedDialogs::answerFile(const QString& path) {
    answers.push_back({Kind::File, 0, path, {}});
}

QStringList ScriptedDialogs::shown() const {
    QStringList all;
    for (const Shown& s : log)
        all << s.text;
    return all;
}

QStringList ScriptedDialogs::messages() const {
    return texts(Kind::Message);
}

QStringList ScriptedDialogs::errors() const {
    return texts(Kind::Error);
}

int ScriptedDialogs::ask(const Question& question) {
    // Logged before next runs, because next reads the last entry of log for its failure message.
    log.append({Kind::Confirm, question.text, {}, question.captions, {}});
    asked.append(question);
    const std::optional<Answer> a = next(Kind::Confirm);
    if (a && a->meanwhile)
        a->meanwhile();
    // With no matching answer, the question is answered Cancel.
    return a ? a->result : ModalResult::Cancel;
}

void ScriptedDialogs::showMessage(const QString& text) {
    log.append({Kind::Message, text, {}, {}, {}});
}

void ScriptedDialogs::showError(const QString& text) {
    log.append({Kind::Error, text, {}, {}, {}});
}

QString ScriptedDialogs::inputBox(const QString& caption, const QString& prompt) {
    log.append({Kind::Input, prompt, caption, {}, {}});
    const std::optional<Answer> a = next(Kind::Input);
    return a ? a->text : QString();
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString& filter) {
    log.append({Kind::File, caption, {}, {}, filter});
    const std::optional<Answer> a = next(Kind::File);
    return a ? a->text : QString();
}

void ScriptedDialogs::stopProgressAt(int done) {
    stopAt = done;
}

namespace {

// Work that runs to its end, or until the step the cashier's "Przerwij" comes after.
class ScriptedProgress : public Progress {
public:
    explicit ScriptedProgress(int stopAt)
        : stopAt(stopAt) {}
    // With stopAt at 5, advance(4) gives true and advance(5) gives false, so the work stops once
    // five steps are done; -1 never stops it.
    bool advance(int done) override { return stopAt < 0 || done < stopAt; }

private:
    int stopAt;
};

} // namespace

std::unique_ptr<Progress> ScriptedDialogs::progress(const QString&, int) {
    auto p = std::make_unique<ScriptedProgress>(stopAt);
    // Reset so that only the next progress window is stopped, and later ones run to their end.
    stopAt = -1;
    return p;
}

void ScriptedDialogs::printPreview(const GridPrinter& report) {
    log.append({Kind::Preview, report.link().title, report.link().pageHeader, {}, {}});
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::next(Kind kind) {
    // Each caller in this file appends to log before calling, so log is never empty here.
    const QString& text = log.constLast().text;
    if (answers.empty()) {
        ADD_FAILURE() << "Unexpected " << kindName(kind)
                      << " (no answer scripted): " << text.toStdString();
        return std::nullopt;
    }
    if (answers.front().kind != kind) {
        ADD_FAILURE() << "Unexpected " << kindName(kind) << " (the next answer is for a "
                      << kindName(answers.front().kind) << "): " << text.toStdString();
        return std::nullopt;
    }
    // Copied out before pop_front destroys the front element.
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

QStringList ScriptedDialogs::texts(Kind kind) const {
    QStringList found;
    for (const Shown& s : log)
        if (s.kind == kind)
            found << s.text;
    return found;
}
