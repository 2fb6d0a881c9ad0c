#pragma once

#include "Common/Export.h"

#include <QDialog>
#include <QTimer>

namespace Ambrel {
class SkinAnimation;
}

/// A modal dialog in the shape of the skin's loading animation. GUI thread only.
class AMBREL_EXPORT WaitingWidget : public QDialog
{
    Q_OBJECT
public:
    explicit WaitingWidget(QWidget* parent = nullptr);

    /// For the waits that start from now on; -1, the default, is no time-out.
    void SetTimeOut(int seconds);
    void SetPressESCToCancel(bool allowed);
    /// Whether Escape ended the last wait.
    bool GetIfCanceled() const;

    /// Returns when the wait has ended.
    void StartWaiting();
    /// Emits sgnUnNormalExit unless the end is `normal`.
    void StopWaiting(bool normal);

signals:
    /// The wait ended by its time-out or by Escape.
    void sgnUnNormalExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void OnTimeOutToStopWaiting();

private:
    static constexpr int kNoTimeOut = -1;

    void Rest();

    Ambrel::SkinAnimation* m_animation;
    QTimer m_timer;
    int m_timeOutSeconds = kNoTimeOut;
    bool m_escapeCancels = false;
    bool m_canceled = false;
};
