#pragma once

#include "RealPlayCtrl/VideoWindow/GridTypes.h"

#include <QWidget>

#include <array>
#include <vector>

class PixmapButtonEx;
class QLabel;

/// The strip with a title and small buttons that a grid dialog lays over the top of one cell.
/// Buttons are named by `CellButton::Type`; an unknown type is skipped.
class QRealPlayBtns : public QWidget
{
    Q_OBJECT

public:
    using Types = std::vector<int>;

    explicit QRealPlayBtns(QWidget* parent);

    /// The buttons from left to right. They take their places when the bar is next moved or shown.
    void SetBtnShow(const Types& types);
    /// -1 for a cell outside the grid.
    int MoveToWnd(QPoint topLeft, int width, int cell);
    int GetInWndIndex() const { return m_nCell; }

    /// Neither does anything while the bar is not needed.
    void ShowBtns();
    void HideBtns();
    bool GetNeedPlayBar() const { return m_bNeeded; }
    void SetNeedPlayBar(bool need) { m_bNeeded = need; }

    /// Plain text. One that does not fit is cut, and shown whole as the tool tip.
    void SetBtnDlgText(const QString& text);

    void SetCheckBtnByID(int type, bool checked);
    // These three touch only buttons that are on the bar; `QVideoPlayDlg` describes them.
    void SetBtnsEnabled(bool enabled, const Types& types);
    void SetVideoBtnsEnabled(bool enabled, const Types& spared);
    void SetVideoBtnsEnabledWithCloseBtn(bool enabled, const Types& spared);

signals:
    /// The left mouse button went down on a button.
    void sgnBtnClicked(int nBtnType, int nInWndIndex);
    void sgnLeaveEvent(int nWndNum);

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    /// A button was pressed: reports its type for the cell the bar lies over.
    void OnBtnClicked(QMouseEvent* event);

private:
    void CreateBtns();
    void LoadBtnPixmaps();
    /// The type of a button; -1 for anything else.
    int IndexOfBtn(const QObject* button) const;
    void RelayoutBtns();
    void EnableAllBut(const Types& spared, bool enabled, int alwaysEnabled);
    PixmapButtonEx* GetBtn(int type) const;

    QLabel* m_pTitle;
    std::array<PixmapButtonEx*, CellButton::kTypeCount> m_buttons{};
    Types m_shownTypes;
    QString m_title;
    int m_nCell = 0;
    bool m_bNeeded = true;
};
