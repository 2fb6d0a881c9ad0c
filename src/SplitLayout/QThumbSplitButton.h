#pragma once

#include "VeskPluginAPI/SplitRecords.h"

#include <QWidget>

#include <memory>

class QEditSplitControl;
class QLabel;

namespace SplitLayout {
class SplitButtonCore;
}

/// One entry of the custom layout dialog's column: a bar with a miniature of a layout and its window count. A click
/// anywhere on an enabled entry reports `sgnClicked`. GUI thread only.
class QThumbSplitButton : public QWidget
{
    Q_OBJECT
public:
    explicit QThumbSplitButton(QWidget* parent = nullptr);
    ~QThumbSplitButton() override;

    /// Ignored while disabled.
    void SetHighLight(bool on);
    /// A disabled entry keeps its highlight flag and shows it again once enabled.
    void SetEnable(bool on);
    void SetSplitInfo(const tagSplitInfo* pSplit);
    void SetSplitCount(int count);

signals:
    void sgnClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QEditSplitControl* m_pEditSplit;
    QLabel* m_pLabel;
    std::unique_ptr<SplitLayout::SplitButtonCore> m_core;
};
