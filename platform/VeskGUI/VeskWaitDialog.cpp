#include "VeskGUI/VeskWaitDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace VeskGUI {

VeskWaitDialog::VeskWaitDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_text(new QLabel(tr("Please wait..."), this))
{
    setModal(true);
    setObjectName(QStringLiteral("VeskWaitDialog"));
    auto* layout = new QVBoxLayout(this);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumSize(240, 60);
    layout->addWidget(m_text);
}

void VeskWaitDialog::OnStopWaitImmediately()
{
    m_waiting = false;
    accept();
}

void VeskWaitDialog::OnWaitRateValue(int percent)
{
    m_text->setText(tr("Please wait... %1%").arg(qBound(0, percent, 100)));
}

void VeskWaitDialog::reject()
{
    if (m_waiting)
        emit SignalCancelWait();
    else
        QDialog::reject();
}

void VeskWaitDialog::closeEvent(QCloseEvent* event)
{
    if (m_waiting) {
        event->ignore();
        emit SignalCancelWait();
        return;
    }
    QDialog::closeEvent(event);
}

int VeskWaitDialogWatcher::Run(std::function<bool()> call, QObject* object, const char* cancelSlot, QWidget* parent,
                               bool* result)
{
    VeskWaitDialog dialog(parent);
    QFutureWatcher<bool> watcher;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &dialog, &VeskWaitDialog::OnStopWaitImmediately);
    if (object && cancelSlot)
        QObject::connect(&dialog, SIGNAL(SignalCancelWait()), object, cancelSlot);
    if (parent && parent->metaObject()->indexOfSignal("SignalWaitRateValue(int)") >= 0)
        QObject::connect(parent, SIGNAL(SignalWaitRateValue(int)), &dialog, SLOT(OnWaitRateValue(int)));
    QFutureInterface<bool> promise;
    promise.reportStarted();
    QThreadPool::globalInstance()->start([&promise, call = std::move(call)] {
        const bool answer = call();
        promise.reportResult(answer);
        promise.reportFinished();
    });
    watcher.setFuture(promise.future());
    // The watcher tells of the end through the event loop, so an early end still closes the dialog.
    const int answer = dialog.exec();
    watcher.waitForFinished();
    if (result)
        *result = promise.future().result();
    return answer;
}

template <>
VeskWaitDialogWatcher* VeskSingleton<VeskWaitDialogWatcher>::Instance()
{
    static VeskWaitDialogWatcher watcher;
    return &watcher;
}

} // namespace VeskGUI
