#pragma once

#include <QPixmap>
#include <QWidget>

class QPainter;
class QTextOption;

/// The video surface of a cell. The render component draws over it; without video it shows a picture and a message.
class QPlayWnd : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb kBackground = qRgb(3, 19, 19);

    explicit QPlayWnd(QWidget* parent);

    QString GetMsg() const { return m_strMsg; }
    void SetMsg(const QString& text, const QColor& colour);
    void ClearMsg();
    /// Stretched, or centred at its own size. A null picture stands for the no-video picture.
    void SetPixmap(const QPixmap& pixmap, bool bStretch);
    /// Shows with the next painting.
    void SetBackgroundColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont MessageFont() const;
    static QTextOption MessageOption();
    void DrawMessage(QPainter& painter, const QRect& area) const;

    QColor m_clrBackground;
    QColor m_clrMsg;
    QString m_strMsg;
    QPixmap m_pixmap;
    bool m_bStretchPixmap = false;
};
