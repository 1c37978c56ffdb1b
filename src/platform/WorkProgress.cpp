#include "platform/WorkProgress.h"

#include <QProgressDialog>

namespace {

// A person notices a pause after about a second: before that a window would only flicker.
constexpr qint64 showAfterMs = 1000;
constexpr int scale = 1000; // the window counts in thousandths, whatever the total

} // namespace

WorkProgress::WorkProgress(const QString& label, qint64 total, QWidget* parent)
    : label(label)
    , total(total)
    , parent(parent) {
    clock.start();
}

WorkProgress::~WorkProgress() = default;

void WorkProgress::update(qint64 done) {
    if (!window) {
        if (clock.elapsed() < showAfterMs || total <= 0)
            return;
        window = std::make_unique<QProgressDialog>(label, QString(), 0, scale, parent);
        window->setWindowTitle(QStringLiteral("Proszę czekać"));
        window->setWindowModality(Qt::WindowModal);
        window->setMinimumDuration(0);
        window->setAutoClose(false);
        window->setAutoReset(false);
    }
    window->setLabelText(QStringLiteral("%1\n%2 z %3").arg(label).arg(done).arg(total));
    // setValue() of a modal window also lets it paint.
    window->setValue(static_cast<int>(std::min(done, total) * scale / total));
}
