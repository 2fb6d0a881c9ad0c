#pragma once

#include "Common/Export.h"
#include "RealPlayCtrl/Engine/FisheyeTypes.h"
#include "RealPlayCtrl/VideoWindow/GridTypes.h"
#include "Widgets/QDlgSkin.h"

#include <vector>

class PixmapButtonEx;
class QGridLayout;

/// A panel of the display modes that suit a fisheye camera's install mode. It only shows and reports choices: its
/// owner applies them and tells it the current modes. GUI thread only.
class AMBREL_EXPORT QFisheyeDisplayMenu : public QDlgSkin
{
    Q_OBJECT

public:
    explicit QFisheyeDisplayMenu(QWidget* parent = nullptr);
    ~QFisheyeDisplayMenu() override;

    /// Shows the modes of the install mode; another value shows no other group.
    void ChangeMode(Fisheye_FitMode mode);
    /// Highlights the mode's button in the shown group, or none if the group lacks it.
    void SetFisheyeDisplayMode(Fisheye_DisplayMode mode);
    /// All groups, hidden ones too.
    void SetFishBtnEnable(bool enable);

signals:
    /// Carries the display mode that was clicked.
    void sgnDisplayMenuClicked(int nInstallMode);

protected:
    void resizeEvent(QResizeEvent*) override {}

private slots:
    void OnBtnClicked();

private:
    struct Button
    {
        PixmapButtonEx* button;
        int displayMode;
    };
    void Init();
    const std::vector<Button>* Group(int installMode) const;

    std::vector<Button> m_ceiling;
    std::vector<Button> m_wall;
    std::vector<Button> m_ground;
    int m_installMode = -1;
    QGridLayout* m_layout;
};

/// A panel of the three install modes of a fisheye camera. GUI thread only.
class AMBREL_EXPORT QFisheyeInstallMenu : public QDlgSkin
{
    Q_OBJECT

public:
    explicit QFisheyeInstallMenu(QWidget* parent = nullptr);
    ~QFisheyeInstallMenu() override;

    /// Another value than 0, 1 or 2 highlights none.
    void SetFisheyeInstallMode(Fisheye_FitMode mode);
    /// Leaves only the wall mount to choose; the wall button keeps its state.
    void SetOnlyWallMode(bool bOnlyWall);

signals:
    void sgnInstallMenuClicked(int nInstallMode);

protected:
    void resizeEvent(QResizeEvent*) override {}

private slots:
    void OnBtnClicked();

private:
    PixmapButtonEx* m_ceiling;
    PixmapButtonEx* m_wall;
    PixmapButtonEx* m_ground;
};
