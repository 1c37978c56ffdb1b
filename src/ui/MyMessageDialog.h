#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The kind of a message box; it chooses the icon and the window title.
enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// The standard buttons a message box can carry. Whatever order a caller names them in, they
// appear in the order of this list.
enum class MsgDlgBtn {
    Yes = 0x1,
    No = 0x2,
    OK = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
    Close = 0x800,
};
Q_DECLARE_FLAGS(MsgDlgButtons, MsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgDlgButtons)

// What a modal dialog answers: the number of the button that closed it. Callers compare with
// these; 6 (Yes) is the one every question of the till goes on with.
namespace ModalResult {
enum : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
    NoToAll = 9,
    YesToAll = 10,
    Close = 11,
};
} // namespace ModalResult

// Asks Msg in a standard message box whose buttons carry the caller's Captions, in the order the
// buttons are laid out (fewer captions leave the rest standard, surplus ones are ignored).
// Enter presses DefaultButton when the caller names one of the box's buttons, otherwise OK, else
// Yes, else Retry; Escape presses Cancel, else No, else OK; closing the window from its title bar
// answers Cancel (2). The box is centred on the screen.
int MyMessageDialog(const QString& Msg, MsgDlgType DlgType, MsgDlgButtons Buttons,
                    const QStringList& Captions, QWidget* parent = nullptr,
                    std::optional<MsgDlgBtn> DefaultButton = std::nullopt);
