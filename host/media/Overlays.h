#pragma once

#include "KWX/Overlay.h"

#include <QImage>

#include <set>
#include <vector>

namespace host::media {

/// All that is set to be drawn over one port.
struct Overlays
{
    struct Caption
    {
        bool shown = false;
        KWX::Text_Info text;
    };

    void Paint(QPainter& painter) const;

    bool linesShown = false;
    std::vector<OverlayLineItem> lines;
    Caption caption;
    Caption crowdCaption;
    bool markersShown = false;
    std::vector<FishLinkMarker> markers;
    std::vector<QImage> markerPictures;

    // Kept for those who ask; nothing is drawn from them.
    std::set<int> drawTypes;
    std::vector<SplitDrawData> splitData;
};

} // namespace host::media
