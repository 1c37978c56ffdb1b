#include "ui/MyMessageDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <initializer_list>
#include <vector>

namespace {

struct ButtonKind {
    MsgDlgBtn flag;
    QMessageBox::StandardButton standard; // NoButton where Qt has no such button
    int result;
};

// The fixed order in which buttons are created and laid out, with what each one answers.
const ButtonKind buttonKinds[] = {
    {MsgDlgBtn::Yes, QMessageBox::Yes, ModalResult::Yes},
    {MsgDlgBtn::No, QMessageBox::No, ModalResult::No},
    {MsgDlgBtn::OK, QMessageBox::Ok, ModalResult::Ok},
    {MsgDlgBtn::Cancel, QMessageBox::Cancel, ModalResult::Cancel},
    {MsgDlgBtn::Abort, QMessageBox::Abort, ModalResult::Abort},
    {MsgDlgBtn::Retry, QMessageBox::Retry, ModalResult::Retry},
    {MsgDlgBtn::Ignore, QMessageBox::Ignore, ModalResult::Ignore},
    {MsgDlgBtn::All, QMessageBox::NoButton, ModalResult::All},
    {MsgDlgBtn::NoToAll, QMessageBox::NoToAll, ModalResult::NoToAll},
    {MsgDlgBtn::YesToAll, QMessageBox::YesToAll, ModalResult::YesToAll},
    {MsgDlgBtn::Help, QMessageBox::Help, ModalResult::None},
    {MsgDlgBtn::Close, QMessageBox::Close, ModalResult::Close},
};

// QMessageBox decides Escape and the title-bar close by button roles, and its close answers the
// escape button's result. Our boxes answer 2 when closed and let Escape press only the button
// chosen for it, so both are taken over here; the box also centres itself on the screen rather
// than over its parent.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    QAbstractButton* escape = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            if (escape)
                escape->click();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    // A box closed by one of its buttons never gets here: QDialog swallows the close event it
    // produces itself, so this is the window system's close (title bar, Alt+F4). QMessageBox
    // would refuse it or count it as the escape button; here it closes with no button clicked.
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }

    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // computes the final size
        const QRect area = screen()->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
};

QString standardTitle(MsgDlgType type) {
    switch (type) {
    case MsgDlgType::Warning:
        return QStringLiteral("Ostrzeżenie");
    case MsgDlgType::Error:
        return QStringLiteral("Błąd");
    case MsgDlgType::Information:
        return QStringLiteral("Informacja");
    case MsgDlgType::Confirmation:
        return QStringLiteral("Confirm");
    case MsgDlgType::Custom:
        break;
    }
    // A plain notice carries the program's name. Not Qt's display name: set, it would be added
    // to every window's title on X11 ("Confirm — Tarvik").
    return QStringLiteral("Tarvik");
}

QMessageBox::Icon standardIcon(MsgDlgType type) {
    switch (type) {
    case MsgDlgType::Warning:
        return QMessageBox::Warning;
    case MsgDlgType::Error:
        return QMessageBox::Critical;
    case MsgDlgType::Information:
        return QMessageBox::Information;
    case MsgDlgType::Confirmation:
        return QMessageBox::Question;
    case MsgDlgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

// Adds a button with its standard caption. Every button gets the same role so that the button
// box lays them out in creation order on every desktop (GNOME's layout would otherwise put No
// before Yes); default, escape and results are handled by us, not by the roles.
QPushButton* addButton(QMessageBox& box, const ButtonKind& kind) {
    if (kind.standard == QMessageBox::NoButton)
        return box.addButton(QStringLiteral("&All"), QMessageBox::ActionRole);
    QPushButton* button = box.addButton(kind.standard);
    box.removeButton(button);
    box.addButton(button, QMessageBox::ActionRole);
    return button;
}

} // namespace

int MyMessageDialog(const QString& Msg, MsgDlgType DlgType, MsgDlgButtons Buttons,
                    const QStringList& Captions, QWidget* parent,
                    std::optional<MsgDlgBtn> DefaultButton) {
    MessageBox box(parent);
    box.setWindowTitle(standardTitle(DlgType));
    box.setIcon(standardIcon(DlgType));
    box.setText(Msg);

    struct Created {
        MsgDlgBtn flag;
        QPushButton* button;
        int result;
    };
    std::vector<Created> created; // in creation order
    for (const ButtonKind& kind : buttonKinds)
        if (Buttons.testFlag(kind.flag))
            created.push_back({kind.flag, addButton(box, kind), kind.result});
    auto firstOf = [&created](std::initializer_list<MsgDlgBtn> flags) -> QPushButton* {
        for (MsgDlgBtn flag : flags)
            for (const Created& c : created)
                if (c.flag == flag)
                    return c.button;
        return nullptr;
    };
    QPushButton* enter = DefaultButton ? firstOf({*DefaultButton}) : nullptr;
    if (!enter)
        enter = firstOf({MsgDlgBtn::OK, MsgDlgBtn::Yes, MsgDlgBtn::Retry});
    if (enter)
        box.setDefaultButton(enter);
    box.escape = firstOf({MsgDlgBtn::Cancel, MsgDlgBtn::No, MsgDlgBtn::OK});

    for (std::size_t i = 0; i < created.size() && i < std::size_t(Captions.size()); ++i)
        created[i].button->setText(Captions[qsizetype(i)]);

    box.exec();
    for (const Created& c : created)
        if (box.clickedButton() == c.button)
            return c.result;
    return ModalResult::Cancel; // closed from the title bar
}
