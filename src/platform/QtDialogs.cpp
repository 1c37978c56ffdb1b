/*
 * Wraps the program's dialogs in one object: confirmations, messages and errors go through
 * MyMessageDialog, text input and file choice through Qt's static dialogs, each shown over
 * whatever parent widget is held at the time of the call, which setParentWidget() can change after
 * construction.
 */
#include "platform/QtDialogs.h"

#include "platform/MyMessageDialog.h"

#include <QFileDialog>
#include <QInputDialog>

QtDialogs::QtDialogs(QWidget* parent)
    : parent(parent) {}

void QtDialogs::setParentWidget(QWidget* parentWidget) {
    parent = parentWidget;
}

// Returns MyMessageDialog's result for a Yes/No confirmation whose buttons carry the given
// captions.
int QtDialogs::myMessageDialog(const QString& msg, const QStringList& captions) {
    return MyMessageDialog(msg, MsgDlgType::Confirmation, MsgDlgBtn::Yes | MsgDlgBtn::No, captions,
                           parent);
}

void QtDialogs::showMessage(const QString& text) {
    MyMessageDialog(text, MsgDlgType::Custom, MsgDlgBtn::OK, {}, parent);
}

void QtDialogs::showError(const QString& text) {
    MyMessageDialog(text, MsgDlgType::Error, MsgDlgBtn::OK, {}, parent);
}

QString QtDialogs::inputBox(const QString& caption, const QString& prompt) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, QString(), &ok);
    // A cancelled dialog gives a null QString, not whatever was typed.
    return ok ? text : QString();
}

QString QtDialogs::openFileName(const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}
