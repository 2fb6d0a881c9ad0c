#pragma once

#include "Common/Export.h"
#include "VeskPluginAPI/SplitRecords.h"

#include <QVector>
#include <QWidget>

#include <memory>

class PixmapButtonEx;
class QEditSplitControl;

namespace SplitLayout {
class SplitButtonCore;
}

/// A button that shows the miniature of one layout. GUI thread only.
class AMBREL_EXPORT CustomSplitButton : public QWidget
{
    Q_OBJECT
public:
    explicit CustomSplitButton(QWidget* parent = nullptr);
    ~CustomSplitButton() override;

    /// Ignored while disabled.
    void SetHighLight(bool on);
    void SetEnable(bool enable);
    /// The miniature copies the layout.
    void SetSplitInfo(const tagSplitInfo* pSplit);
    bool IsHighLight() const;

signals:
    void sgnClicked();
    void sgnEnter();
    void sgnLeave();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QEditSplitControl* m_pEditSplit;
    std::unique_ptr<SplitLayout::SplitButtonCore> m_core;
};

/// The panel from which the user picks a layout: nine presets of the normal layouts, nine of the custom ones, an edit
/// button, and a favourite mark on each normal preset. It keeps one preset selected over both rows and reports
/// choices by signals; it changes no layout itself. Create it only after the host has handed over its layout table.
/// GUI thread only.
class AMBREL_EXPORT CustomSplit : public QWidget
{
    Q_OBJECT
public:
    explicit CustomSplit(QWidget* parent = nullptr);
    ~CustomSplit() override;

    /// For the custom indexes of the presets (100, 101, 102, 103, 104, 106, 108, 109, 111).
    void EnableSplitButton(int index, bool enable);
    /// The selected custom index, or -1.
    int GetSelectIndex() const;
    /// The window count of a preset position; 4 for any other value.
    int GetLikeSplitNum(int position) const;
    /// Marks the favourites of the settings; with `report`, announces each as `SignalLikeSplit`.
    void RefreshLikeSplit(bool report);
    /// Selects the normal preset of a table position without a signal.
    void SetNormalSplitMode(int index);
    /// Reads the custom layouts of the table again.
    void RefreshDlg();

signals:
    void SignalNormalSplit(int windows);
    void SignalCustomSplit(int index);
    void SignalCustom();
    void SignalEditSplit();
    void SignalLikeSplit(int position, int windows);

public slots:
    void SetSelectIndex(int index);
    void OnBtnSplit_1Clicked();
    void OnBtnSplit_4Clicked();
    void OnBtnSplit_6Clicked();
    void OnBtnSplit_8Clicked();
    void OnBtnSplit_9Clicked();
    void OnBtnSplit_16Clicked();
    void OnBtnSplit_25Clicked();
    void OnBtnSplit_36Clicked();
    void OnBtnSplit_64Clicked();
    void OnSplit_1();
    void OnSplit_4();
    void OnSplit_6();
    void OnSplit_8();
    void OnSplit_9();
    void OnSplit_16();
    void OnSplit_25();
    void OnSplit_36();
    void OnSplit_64();
    void OnLike();
    void OnBtnEnter();
    void OnBtnLeave();
    void OnOKSplit(int index);

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void SelectSplitButton(CustomSplitButton* button, int index, bool unused);
    void SelectSplitNormalButton(CustomSplitButton* button, int index);
    void ShowSplitCount(CustomSplitButton* button, int index, int count, bool normal);
    void SetWndSplitInfo(const tagSplitInfo* layouts, int count, bool normal);

private:
    struct Form;
    struct Favourite
    {
        CustomSplitButton* normal = nullptr;
        PixmapButtonEx* mark = nullptr;      ///< offers to make the preset a favourite
        PixmapButtonEx* favourite = nullptr; ///< shows that it is one
        CustomSplitButton* custom = nullptr;
        int position = 0;
        bool isFavourite = false;
    };

    void Init();
    void SetHighLight(bool on, bool normalRow);
    void ClickNormal(int position);
    void ClickCustom(int position);
    const Favourite* EntryOf(const QObject* button) const;

    std::unique_ptr<Form> m_pUi;
    CustomSplitButton* m_pSelCustomButton = nullptr;
    CustomSplitButton* m_pSelNormalButton = nullptr;
    int m_nSelCustomIndex = 101;
    int m_nSelNormalIndex = 1;
    WndSplitInfo* m_pWndSplitInfo = nullptr;
    tagSplitInfo m_pageBuffer[WndSplitInfo::kMaxLayouts];
    QVector<Favourite> m_favourites;
    int m_normalLeaveTimer = 0;
    int m_customLeaveTimer = 0;
};
