#pragma once

#include <QPixmap>
#include <QString>

#include <vector>

/// One picture of a card.
struct CustomItemPic
{
    /// May be empty.
    QString strPicPath;
    /// The picture's box on the card; a file is scaled to fit 2 pixels less each way.
    int iWidth = 0;
    int iHeight = 0;
    /// `pixPicture` as it is, and no file read.
    bool bUsePixmap = false;
    QPixmap pixPicture;
};

/// One operation button of a card.
struct CustomItemBtn
{
    /// Reported by clicks; the per-button operations find the first button of that number.
    int iBtnIndex = 0;
    /// By state; picture 0 gives the clickable size.
    std::vector<QPixmap> vecPixmap;
    bool bShow = false;
    /// The card's selection check: its state follows the card's selection in the scene.
    bool bCheckable = false;
    /// Set whenever the card sets `iState`; the card never reads or clears it.
    bool bStateChanged = false;
    /// 0 normal, 1 pressed (checked), 2 hovered.
    int iState = 0;
};
