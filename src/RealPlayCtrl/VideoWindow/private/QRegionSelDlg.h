#pragma once

#include <QWidget>

/// The rubber band: a red frame, one pixel wide, through which the video and the pointer pass.
class QRegionSelDlg : public QWidget
{
public:
    explicit QRegionSelDlg(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
