// tarvik-screenshots: pictures of every tab and dialog of the till for the README, taken on a
// fresh copy of the demo database. Run by scripts/screenshots under a virtual X server.

#include "app/TfMainPanel.h"
#include "core/Regional.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseFile.h"
#include "ui/Dialogs.h"
#include "ui/MyMessageDialog.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The till as a newcomer meets it: the roster downloaded at start-up, no article file imported,
// and the demo's two NOWAK workers found by the surname search, the first of them opened in the
// worker data editor. The start-up question itself is pictured on its own.
class NewcomersAnswers : public Dialogs {
public:
    int ask(const Question& question) override {
        const QString& msg = question.text;
        const bool yes =
            msg.startsWith(QStringLiteral("Brak danych pracowników")) ||
            msg == QStringLiteral("Czy na pewno przejść do edycji danych tego pracownika?");
        return yes ? ModalResult::Yes : ModalResult::No;
    }
    void showMessage(const QString&) override {}
    void showError(const QString& text) override {
        std::fprintf(stderr, "tarvik-screenshots: %s\n", text.toLocal8Bit().constData());
    }
    QString inputBox(const QString&, const QString&) override { return QStringLiteral("nowak"); }
    QString openFileName(const QString&, const QString&) override { return {}; }
    std::unique_ptr<Progress> progress(const QString&, int) override {
        struct ToTheEnd : Progress {
            bool advance(int) override { return true; }
        };
        return std::make_unique<ToTheEnd>();
    }
    void printPreview(const GridPrinter&) override {}
};

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool save(const QPixmap& picture, const QDir& folder, const QString& name) {
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    if (picture.save(file))
        return true;
    std::fprintf(stderr, "tarvik-screenshots: cannot write %s\n", file.toLocal8Bit().constData());
    return false;
}

// The start-up question as it stands over the window: the screen is grabbed while the real
// dialog is open, then the dialog is answered with Escape.
bool saveStartUpQuestion(QWidget& window, const QDir& folder) {
    bool saved = false;
    QTimer::singleShot(300, [&] {
        QWidget* question = QApplication::activeModalWidget();
        if (!question)
            return;
        const QRect area = window.frameGeometry().united(question->frameGeometry());
        saved =
            save(window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                 folder, QStringLiteral("start-up"));
        question->close();
    });
    MyMessageDialog(QStringLiteral("Brak danych pracowników w programie. Czy pobrać dane "
                                   "pracowników?"),
                    MsgDlgType::Confirmation, MsgDlgBtn::Yes | MsgDlgBtn::No,
                    {QStringLiteral("TAK"), QStringLiteral("NIE")}, &window);
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvik-screenshots <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());

    const Regional& regional = Regional::polish();
    QTemporaryDir work;
    ConnectionSettings settings;
    settings.databasePath = work.filePath(QStringLiteral("tarvik.fdb"));
    databaseFile::create(settings.databasePath, databaseFile::Contents::WithDemoData,
                         databaseFile::Durability::Buffered, regional);

    NewcomersAnswers answers;
    TfMainPanel window(answers, regional, settings);
    window.move(0, 0);
    window.show();
    settle(); // start-up runs

    bool ok = true;
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("cxMainPageControl"));
    const QStringList names = {QStringLiteral("sale"), QStringLiteral("sales-report"),
                               QStringLiteral("csv-import"), QStringLiteral("prices"),
                               QStringLiteral("close")};
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        settle();
        ok = save(window.grab(), folder, names.at(i)) && ok;
    }
    pages->setCurrentIndex(0);
    settle();

    // Each button opens the next dialog, as the cashier's press does.
    const struct {
        const char *button, *dialog, *picture;
    } dialogs[] = {{"SearchWorkerButton", "fListOfWorkers", "worker-list"},
                   {"EditDataOfChoosenWorkerButton", "fEditWorkerData", "worker-editor"}};
    for (const auto& d : dialogs) {
        window.findChild<QPushButton*>(QLatin1String(d.button))->click();
        settle();
        auto* dialog = window.findChild<QWidget*>(QLatin1String(d.dialog));
        ok = save(dialog->grab(), folder, QLatin1String(d.picture)) && ok;
    }
    for (const auto& d : dialogs)
        window.findChild<QWidget*>(QLatin1String(d.dialog))->hide();

    ok = saveStartUpQuestion(window, folder) && ok;
    return ok ? 0 : 1;
}
