#pragma once

#include "Common/Export.h"
#include "Widgets/QDlgSkin.h"

class QPropertyAnimation;
class QTextEdit;

namespace Ambrel {
class SkinAnimation;
}

/// A window-modal dialog that shows the loading picture frame by frame, and a message beside it. The user can
/// neither move nor close it. QModuleWaiting steps the frames. GUI thread only.
class AMBREL_EXPORT QWaitingDialog : public QDlgSkin
{
    Q_OBJECT
public:
    explicit QWaitingDialog(QWidget* parent = nullptr);

    void StartWaiting();
    void StopWaiting(); ///< Does nothing; hosts still call it.
    /// Shows the next frame.
    void UpdateMovie();
    /// Shown from the next frame or repaint on.
    void SetMsg(const QString& message);

signals:
    /// The dialog's geometry animation has run to its end.
    void sgnAnimaFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnAnimaFinished();

private:
    void UpdateShape();
    void PaintMessage();

    Ambrel::SkinAnimation* m_picture;
    QTextEdit* m_textBox; ///< takes a message too tall to be painted
    QPropertyAnimation* m_geometryAnimation;
    QRegion m_pictureShape;
    QString m_message;
    int m_frameCount;
    int m_nextFrame = 0;
};
