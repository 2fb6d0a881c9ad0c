#pragma once

#include "Common/Export.h"

#include <QWidget>

class QLabel;

/// A waiting animation that its owner lays over part of a screen; the picture stays centred. It starts hidden.
class AMBREL_EXPORT MyWait : public QWidget
{
    Q_OBJECT
public:
    /// Shows the loading picture, or else the finger scan.
    explicit MyWait(QWidget* parent = nullptr, bool loading = true);

    void start();
    void stop();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_animation;
};
