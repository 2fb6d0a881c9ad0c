#pragma once

#include "Common/Export.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "Widgets/QDlgSkin.h"

#include <array>

class PixmapButtonEx;

/// A panel of the five split-track modes of a cell. It reports the chosen mode and shows the current one; its owner
/// applies them. GUI thread only.
class AMBREL_EXPORT QSplitMenu : public QDlgSkin
{
    Q_OBJECT

public:
    explicit QSplitMenu(QWidget* parent = nullptr);
    ~QSplitMenu() override;

    /// Another mode than the five highlights none.
    void SetSplitMode(Split_Mode mode);

signals:
    void sgnSplitMenuClicked(int nSplitMode);

protected:
    void resizeEvent(QResizeEvent*) override {}

private slots:
    void OnBtnClicked();

private:
    struct Button
    {
        PixmapButtonEx* button;
        Split_Mode mode;
    };
    std::array<Button, 5> m_buttons;
};
