/*
 * Drives the real QtDialogs through their modal Qt dialogs, and checks that ScriptedDialogs
 * reports its own misuse. Each case arms whenShown, or a zero-delay timer, before the blocking
 * call, because that call opens a modal dialog whose event loop is what later runs the timer. The
 * callback inspects the dialog, closes it by key or button, and the test then compares what the
 * call returned. Nested timers reach the dialogs that a dialog opens in turn.
 */
#include "grid/GridPrinter.h"
#include "grid/GridView.h"
#include "grid/ReportPreview.h"
#include "ui/MyMessageDialog.h"
#include "ui/QtDialogs.h"

#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the modal dialog of type D once it is up.
template <class D> void whenShown(std::function<void(D&)> act) {
    // A zero timer fires from the dialog's own event loop, once the blocking call has opened it;
    // run directly, the act would find no dialog yet.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the expected dialog is not open";
            return;
        }
        act(*dialog);
        // A dialog the act left open would keep the blocking call waiting, so it is closed here
        // after the failure is recorded.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
}

TEST(QtDialogsTest, InputBoxStartsEmptyAndCancelGivesTheEmptyText) {
    QtDialogs dialogs;
    struct Case {
        Qt::Key key;
        const char* answer;
    };
    // "00123" is typed on both passes: Return gives the typed text, while Escape gives the empty
    // text even though something was entered.
    for (const Case& c : {Case{Qt::Key_Return, "00123"}, Case{Qt::Key_Escape, ""}}) {
        whenShown<QInputDialog>([&](QInputDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Proszę podać ID pracownika"));
            EXPECT_EQ(d.labelText(), QStringLiteral("ID Pracownika: "));
            EXPECT_EQ(d.textValue(), QString());
            QTest::keyClicks(d.findChild<QLineEdit*>(), QStringLiteral("00123"));
            QTest::keyClick(&d, c.key);
        });
        EXPECT_EQ(dialogs.inputBox(QStringLiteral("Proszę podać ID pracownika"),
                                   QStringLiteral("ID Pracownika: ")),
                  QString::fromUtf8(c.answer));
    }
}

TEST(QtDialogsTest, NoticesAndErrorsHaveOneOkButton) {
    QtDialogs dialogs;
    struct Case {
        std::function<void()> show;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {[&] { dialogs.showMessage(QStringLiteral("Koszyk jest pusty")); }, QMessageBox::NoIcon},
        {[&] { dialogs.showError(QStringLiteral("Koszyk jest pusty")); }, QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        whenShown<QMessageBox>([&](QMessageBox& box) {
            EXPECT_EQ(box.text(), QStringLiteral("Koszyk jest pusty"));
            EXPECT_EQ(box.icon(), c.icon);
            ASSERT_EQ(box.buttons().size(), 1);
            // The single button must also be the default, so Enter takes it.
            EXPECT_EQ(box.buttons()[0], box.defaultButton());
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        c.show();
    }
}

TEST(QtDialogsTest, QuestionsAreYesNoConfirmations) {
    QtDialogs dialogs;
    whenShown<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Confirm"));
        EXPECT_EQ(box.buttons().size(), 2);
        EXPECT_EQ(box.defaultButton()->text(), QStringLiteral("TAK"));
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.myMessageDialog(QStringLiteral("Czy sprzedać?"),
                                      {QStringLiteral("TAK"), QStringLiteral("NIE")}),
              ModalResult::Yes);
}

// Escape on a progress window stops the work, as "Przerwij" does; it must not only hide the
// window while the work runs on.
TEST(QtDialogsTest, EscapeOnAProgressWindowStopsTheWorkAsPrzerwijDoes) {
    QtDialogs dialogs;
    // Looks for the progress window among the top-level widgets; null when none is up.
    const auto window = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w))
                return d;
        return static_cast<QProgressDialog*>(nullptr);
    };
    const std::function<void(QProgressDialog&)> stops[] = {
        [](QProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](QProgressDialog& d) {
            auto* button = d.findChild<QPushButton*>();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QStringLiteral("Przerwij"));
            QTest::mouseClick(button, Qt::LeftButton);
        },
    };
    for (const auto& stop : stops) {
        const std::unique_ptr<Progress> progress =
            dialogs.progress(QStringLiteral("Import artykułów"), 10);
        EXPECT_TRUE(progress->advance(1));
        QProgressDialog* shown = window();
        ASSERT_NE(shown, nullptr);
        // QProgressDialog waits out its minimum duration before it shows itself, so it is shown
        // here for the key and the click to reach it.
        shown->show();
        stop(*shown);
        // After either stop, the next step must be refused.
        EXPECT_FALSE(progress->advance(2));
    }
}

// A question whose "TAK" undoes another worker's purchase: two reflexive Enters answer "NIE",
// and what it would undo is shown under it.
TEST(QtDialogsTest, ADeliberateQuestionAnswersNoOnEnterAndShowsItsDetails) {
    QtDialogs dialogs;
    // Two passes, one reflexive Enter each, and each must give false.
    for (int enter = 0; enter < 2; ++enter) {
        whenShown<QMessageBox>([](QMessageBox& box) {
            EXPECT_EQ(box.text(), QStringLiteral("Czy cofnąć?\n\nArtykuł: Fotel"));
            EXPECT_EQ(box.defaultButton()->text(), QStringLiteral("NIE"));
            QTest::keyClick(&box, Qt::Key_Return);
        });
        // "NIE" is the default button, so the Enter pressed above answers no.
        EXPECT_FALSE(dialogs.confirmedDeliberately(QStringLiteral("Czy cofnąć?"),
                                                   QStringLiteral("Artykuł: Fotel")));
    }
}

TEST(QtDialogsTest, FileDialogGivesTheChosenFileOrTheEmptyText) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("artykuly.csv"));
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    QtDialogs dialogs;
    const auto open = [&] {
        return dialogs.openFileName(QStringLiteral("Wybierz plik"),
                                    QStringLiteral("Pliki CSV (*.csv)"));
    };

    whenShown<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybierz plik"));
        d.selectFile(file);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(open(), file);

    // Escape cancels the chooser, so the empty text comes back.
    whenShown<QFileDialog>([](QFileDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(open(), QString());
}

// The file dialog dates the files in the till's language, not in the session's.
TEST(QtDialogsTest, FileDialogDatesTheFilesInPolish) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("artykuly.csv"));
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    const QLocale session;
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    // The Polish default is set before the dialog is made and restored after the call, before the
    // check.
    QLocale::setDefault(polish);
    QString shown;
    whenShown<QFileDialog>([&](QFileDialog& d) {
        d.setDirectory(dir.path());
        auto* files = d.findChild<QFileSystemModel*>();
        auto* view = d.findChild<QTreeView*>();
        ASSERT_TRUE(files && view);
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(view->model());
        ASSERT_TRUE(proxy);
        // The file system model fills itself in the background, so the file's index is waited for
        // before its date is read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->index(file).isValid(); }));
        // Column 3 of the file model is the date of the last change; it is read through the view's
        // proxy, as the view shows it.
        shown = proxy->mapFromSource(files->index(file).siblingAtColumn(3)).data().toString();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QtDialogs().openFileName(QStringLiteral("Wybierz plik"), QStringLiteral("Pliki CSV (*.csv)"));
    QLocale::setDefault(session);
    EXPECT_EQ(shown, polish.toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));
}

// Every handler test relies on the script failing loudly when a dialog goes unanswered.
TEST(ScriptedDialogsTest, UnexpectedDialogsAndUnusedAnswersFailTheTest) {
    // EXPECT_NONFATAL_FAILURE passes only if the block records a failure whose message contains
    // the given text; an input box with nothing scripted must quote its prompt.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            EXPECT_EQ(d.inputBox(QStringLiteral("Cena"), QStringLiteral("Nowa cena: ")), QString());
        },
        "Nowa cena: ");
    // The input box meets an answer queued for a question and fails; the mismatch leaves that
    // answer in the queue, so the question after it still gets Yes.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.answerConfirm(ModalResult::Yes);
            EXPECT_EQ(d.inputBox(QStringLiteral("Cena"), QStringLiteral("Nowa cena: ")), QString());
            EXPECT_EQ(d.myMessageDialog(QStringLiteral("Czy zmienić?"), {}), ModalResult::Yes);
        },
        "the next answer is for a question");
    // An answer that is never asked for fails the test when d goes out of scope at the end of the
    // block, and the destructor quotes its text.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.answerInput(QStringLiteral("12.5"));
        },
        "12.5");
}

} // namespace

namespace {

// A report of more than a thousand pages names its pages and waits for "TAK" before the file
// is even chosen.
TEST(QtDialogsTest, ALongReportAsksBeforeItIsSavedNamingItsPages) {
    GridView grid;
    grid.setColumns({{QStringLiteral("NAZWA")}});
    // 1002 rows at 160 points give one row a page, so the report has 1002 pages, which the
    // assertion below confirms.
    for (int r = 0; r < 1002; ++r)
        grid.setCell(grid.appendRow(), 0, QStringLiteral("Fotel"));
    QFont oneRowAPage;
    oneRowAPage.setPointSize(160);
    const GridPrinter report(grid, {QStringLiteral("Raport"), QStringLiteral("Raport"),
                                    QMarginsF(10, 10, 10, 10), oneRowAPage});
    ASSERT_EQ(report.pageCount(), 1002);
    QString asked;
    bool chooserOpened = false;
    // The steps nest. The preview opens, its save action raises the question, and a timer armed
    // inside the question's handler checks, once Escape has closed the question, whether a file
    // chooser came up.
    whenShown<ReportPreview>([&](ReportPreview& preview) {
        whenShown<QMessageBox>([&](QMessageBox& box) {
            asked = box.text();
            // This timer runs only after the question has closed; if saving went on, the chooser's
            // event loop would run it, and the chooser is noted and rejected.
            QTimer::singleShot(0, [&] {
                if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    chooserOpened = true;
                    chooser->reject();
                }
            });
            QTest::keyClick(&box, Qt::Key_Escape); // "NIE"
        });
        preview.findChild<QAction*>(QStringLiteral("savePdfAction"))->trigger();
        // The preview is closed once the save action has returned, so printPreview below returns
        // too.
        preview.reject();
    });
    QtDialogs dialogs;
    dialogs.printPreview(report);
    EXPECT_EQ(asked, QStringLiteral("Raport ma 1002 strony. Zapisać go jako PDF?"));
    EXPECT_FALSE(chooserOpened);
}

// Where no program can open PDF documents (none in this test's environment), the cashier is
// told where the saved report is.
TEST(QtDialogsTest, APdfSavedWithNoViewerSaysWhereItWent) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("raport.pdf"));
    GridView grid;
    grid.setColumns({{QStringLiteral("NAZWA")}});
    grid.setCell(grid.appendRow(), 0, QStringLiteral("Fotel"));
    const GridPrinter report(grid, {QStringLiteral("Raport"), QStringLiteral("Raport"),
                                    QMarginsF(10, 10, 10, 10), QFont()});
    QString told;
    // Armed before printPreview, this timer runs inside the preview's loop. It arms the chooser's
    // timer before it triggers the save, because the chooser opens from within trigger.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            chooser->selectFile(pdf);
            QMetaObject::invokeMethod(chooser, "accept");
            // The save lets events through while it writes (its progress window takes them),
            // so the notice is waited for.
            auto* wait = new QTimer(chooser);
            // Polls every 10 ms until a message box is the modal widget, then takes its text and
            // clicks its first button.
            QObject::connect(wait, &QTimer::timeout, [&told, wait] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                wait->stop();
                told = box->text();
                box->buttons().constFirst()->click();
            });
            wait->start(10);
        });
        preview->findChild<QAction*>(QStringLiteral("savePdfAction"))->trigger();
        preview->reject();
    });
    QtDialogs dialogs;
    dialogs.printPreview(report);
    // The file exists, so the save ran to its end even though no viewer opened it.
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(told, QStringLiteral("Raport zapisano w pliku:\r\n") + pdf +
                        QStringLiteral("\r\nNie znaleziono programu do wyświetlania plików PDF, "
                                       "więc plik nie został otwarty."));
}

} // namespace
