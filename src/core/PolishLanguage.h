#pragma once

class QCommandLineOption;
class QTranslator;

// The programs speak Polish whatever language the session has.
namespace polishLanguage {

// The default locale (the date pickers' calendar, the dates of the file dialog) and Qt's own
// texts (buttons, dialogs, the command line's "Usage:" and its errors) through `qtTranslation`,
// which must outlive the application. False when Qt's Polish translation is not installed.
bool speak(QTranslator& qtTranslation);

// The help and version options of a program's command line, described in Polish: Qt's own
// (addHelpOption, addVersionOption) describe themselves in English, and no translation of Qt
// covers those texts.
QCommandLineOption helpOption();
QCommandLineOption versionOption();

} // namespace polishLanguage
