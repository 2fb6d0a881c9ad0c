#pragma once

#include "Common/Export.h"

#include <QWidget>

namespace Ambrel {

/// The thin progress bar under a record player's video: the played part blue, the rest dark. It keeps to the bottom
/// edge of its parent and follows the parent's visibility. A press, drag and release choose a position, reported
/// from 0 to 1. GUI thread only.
class AMBREL_EXPORT QPlaybackPlayerControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 10;

    explicit QPlaybackPlayerControl(QWidget* parent = nullptr);

    float GetValue() const { return m_value; }
    void SetSeekEnabled(bool enabled) { m_mouseEnabled = enabled; }
    void SetBackgroundColor(const QString& colour);
    /// 0 left of the bar, 1 at and beyond its right edge.
    float PosToValue(int x) const;

signals:
    void SignalStart(float value);
    void SignalValueChanged(float value);
    void SignalEnd(float value);

public slots:
    /// 0 when taken; -1 for a value outside 0 to 1, or from anyone else while the user holds the bar.
    int SetValue(float value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    float m_value = 0;
    bool m_pressed = false;
    bool m_mouseEnabled = true;
    QString m_backgroundColor = QStringLiteral("#1e2021");
};

} // namespace Ambrel
