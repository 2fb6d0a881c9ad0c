#include "Widgets/QModuleWaiting.h"

#include "Widgets/QWaitingDialog.h"
#include "Widgets/private/QWaitingThread.h"

QModuleWaiting::QModuleWaiting(QWidget* parent)
    : QWidget(parent)
    , m_dialog(new QWaitingDialog(parent))
    , m_worker(new QWaitingThread(this))
{
    resize(0, 0);
    connect(m_dialog, &QWaitingDialog::sgnAnimaFinished, this, &QWidget::hide);
    connect(m_worker, &QWaitingThread::sgnIncrement, this, &QModuleWaiting::OnIncrement);
}

QModuleWaiting::~QModuleWaiting()
{
    StopWaiting();
    if (m_dialog && !m_dialog->parent())
        delete m_dialog;
}

void QModuleWaiting::StartWaiting()
{
    if (!m_dialog)
        return;
    m_worker->StartThread();
    show();
    m_dialog->show();
    m_dialog->StartWaiting();
}

void QModuleWaiting::StopWaiting()
{
    m_worker->StopThread();
    m_worker->wait();
    if (m_dialog) {
        m_dialog->StopWaiting();
        m_dialog->hide();
    }
}

void QModuleWaiting::SetMsg(const QString& message)
{
    if (m_dialog)
        m_dialog->SetMsg(message);
}

void QModuleWaiting::OnIncrement()
{
    if (m_dialog)
        m_dialog->UpdateMovie();
}
