#pragma once

#include "app/TfMainPanel.h"
#include "core/Regional.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QTabWidget>
#include <QWidget>

#include <stdexcept>

// The till as the cashier meets it: the main window on its own copy of the demo database, with
// every dialog answered from a script.
struct Till {
    TestDatabase database{TestDatabase::Template::Demo};
    ScriptedDialogs dialogs;
    TfMainPanel window{dialogs, Regional::polish(), database.settings()};

    template <class T = QWidget> T* control(const QString& name) const {
        T* found = window.findChild<T*>(name);
        if (!found)
            throw std::runtime_error("no control " + name.toStdString());
        return found;
    }

    // Chooses a tab, as a click on its caption does.
    void showTab(const QString& sheet) const {
        control<QTabWidget>(QStringLiteral("cxMainPageControl"))->setCurrentWidget(control(sheet));
    }

    QWidget* currentTab() const {
        return control<QTabWidget>(QStringLiteral("cxMainPageControl"))->currentWidget();
    }

    bool connected() const { return window.dbComponents().ibcdbTRALEX.connected(); }

    // Start-up with "NIE" to both of its questions.
    void startUp() {
        dialogs.answerConfirm(ModalResult::No);
        dialogs.answerConfirm(ModalResult::No);
        window.FormShow();
    }
};

inline const QString rosterQuestion =
    QStringLiteral("Brak danych pracowników w programie. Czy pobrać dane pracowników?");
inline const QString importQuestion = QStringLiteral("Czy zaimportować plik CSV z artykułami?");
inline const QString closeQuestion = QStringLiteral("Czy na pewno zamknąć aplikację?");
inline const QString soldOut = QStringLiteral(
    "Ten produkt został już wyprzedany, więc nie można dodać go do koszyka. Czy cofnąć zakup dla "
    "poprzedniej osoby, która ten produkt już kupiła?");
inline const QString soldOutAgain = QStringLiteral(
    "Czy na pewno cofnąć zakup dla poprzedniej osoby, która ten produkt już kupiła?");
