#pragma once

#include "Common/Export.h"
#include "SplitLayout/SplitInfo.h"

#include <QList>
#include <QWidget>

class CustomSplit;
namespace ULVOComponent {
class SplitToolBar;
}

using SplitInfo_t = tagSplitInfo;

/// Lets the user choose the layout of a video grid: the split tool bar with three favourite layouts, and a popup
/// panel with the presets and the custom layout editor. Every choice leaves as one complete layout record in
/// `SignalChangeSplit`, which is safe for queued delivery. Create it only after the host has handed over its layout
/// table. GUI thread only.
class AMBREL_EXPORT QSplitControl : public QWidget
{
    Q_OBJECT
public:
    explicit QSplitControl(QWidget* parent = nullptr);
    ~QSplitControl() override;

    /// The window count of a preset position; 4 for any other value.
    static int TransferIndexToSplitNum(int index);
    /// The table entry of a preset's window count in the normal (kind 1) or custom (kind 2) layouts; -1 otherwise.
    static int TransferNumToDataIndex(int num, int kind);

    /// The popup panel, for those who look at it.
    CustomSplit* Panel() const { return m_pPanel; }

signals:
    void SignalChangeSplit(const SplitInfo_t& split);

public slots:
    void OnLikeSplit(int index, int count);
    void OnEditSplit();
    void OnNormalSplit(int num);
    void OnCustomSplit(int index);
    void OnShowPopup();

private:
    void ShowFavourites();
    void StoreFavourites();

    ULVOComponent::SplitToolBar* m_pToolBar;
    CustomSplit* m_pPanel;
    QList<int> m_favourites;
};
