#pragma once

#include "Common/Export.h"

#include <QPointer>
#include <QWidget>

class QWaitingDialog;
class QWaitingThread;

/// An invisible widget that runs a QWaitingDialog over its parent without blocking the caller. GUI thread only.
class AMBREL_EXPORT QModuleWaiting : public QWidget
{
    Q_OBJECT
public:
    explicit QModuleWaiting(QWidget* parent = nullptr);
    /// Ends a running wait.
    ~QModuleWaiting() override;

    void StartWaiting();
    /// Blocks for at most one tick of 80 ms.
    void StopWaiting();
    void SetMsg(const QString& message);

protected slots:
    void OnIncrement();

private:
    QPointer<QWaitingDialog> m_dialog; ///< belongs to this widget's parent, if there is one
    QWaitingThread* m_worker;
};
