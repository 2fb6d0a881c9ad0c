#pragma once

#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <vector>

class PixmapButtonEx;

/// The bar under a cell that plays an instant replay: the recorded stretches of a time window that ends at the
/// "instant", the current position, and pause, resume and close. It only reports. Times are in seconds.
class QInstantReplayControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 20;

    explicit QInstantReplayControl(QWidget* parent);

    void SetWndId(int cell) { m_nWndId = cell; }
    /// Back to playing.
    void ResetPlayState();
    void SetTimeInstant(quint64 time) { m_tInstant = time; }
    void SetTimeCurrent(quint64 time);
    /// A window without length shows and seeks nothing.
    void SetTimeTotal(int seconds);
    void SetInstantReplayInfo(const std::vector<tagInstantReplayInfo>& stretches);

signals:
    /// A recorded stretch was clicked while playing; `tEnd` is the instant.
    void sgnSeekInstantReplay(int nWndId, uint64_t tBegin, uint64_t tEnd);
    void sgnResumeInstantReplay(int nWndId);
    void sgnPauseInstantReplay(int nWndId);
    void sgnCloseInstantReplay(int nWndId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnBtnResumeClicked();
    void OnBtnPauseClicked();
    void OnBtnCloseClicked();

private:
    void SetPaused(bool paused);
    bool HasTimeScale() const { return m_nTotal > 0 && m_rcTime.width() > 0; }
    double PixelsPerSecond() const { return static_cast<double>(m_rcTime.width()) / m_nTotal; }
    int SecondsBack(quint64 time) const { return static_cast<std::int32_t>(m_tInstant - time); }
    int PositionOf(int secondsBack) const;

    PixmapButtonEx* m_pBtnResume;
    PixmapButtonEx* m_pBtnPause;
    PixmapButtonEx* m_pBtnClose;
    const QPixmap m_pixRecord;
    QColor m_clrCurrent{255, 0, 0}; ///< of the line at the position played
    QRect m_rcTime;
    int m_nWndId = 0;
    quint64 m_tInstant = 0;
    int m_nTotal = 300;
    int m_nCurrentBack = 0;
    std::vector<tagInstantReplayInfo> m_vecInfo;
};
