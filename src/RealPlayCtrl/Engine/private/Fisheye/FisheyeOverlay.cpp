/*
 * Turns the curves of a cell's fisheye sub-views into coloured line items for the draw component,
 * and finds the sub-view whose curve lies round a point. Paint takes one curve a call and gathers
 * the items in m_pendingFishLines until the line number reaches the count, then adds the frames
 * and sends everything. That last call also refreshes m_lastFishCurves for HitSubView, while
 * curves for a separate window go to m_fishWndDrawLine for HitStoredCurve and CopyStoredCurves.
 * Hit tests thus depend on what Paint was given before, except in band modes, where the render
 * component decides.
 */
#include "RealPlayCtrl/Engine/private/Fisheye/FisheyeOverlay.h"

#include "RealPlayCtrl/Engine/private/EngineContext.h"
#include "RealPlayCtrl/Engine/private/ScreenFactor.h"

#include <cstring>
#include <utility>

namespace LiveEngine {

using namespace Fisheye;

namespace {

// Eight colours are enough for nine sub-views, because the source pane takes none of them.
constexpr quint32 kPalette[] = {0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00C6, 0xFFDE00, 0x00008C, 0x007EFF, 0x90FF00};
constexpr quint32 kSourcePaneColour = 0x0000FF;
constexpr quint32 kDividerColour = 0x777777;
constexpr Fisheye_NewSelWndIdx kSourcePanes[] = {FishWnd_Plus1Bottom, FishWnd_Plus2Left, FishWnd_QuadTopLeft,
                                                 FishWnd_Plus4Main,   FishWnd_Plus6Band, FishWnd_Plus8Centre};

constexpr quint32 kThinPen = 1;
constexpr quint32 kUsualPen = 2;
constexpr quint32 kBoldPen = 3;

// Curves use their line number as the layer, so numbers 1 to 9 fall between the dividers and the
// outline.
constexpr quint32 kBottomLayer = 0;
constexpr quint32 kOutlineLayer = 10;
constexpr quint32 kPointedLayer = 100;

constexpr int kNoSecondRegion = -1;
constexpr int kSecondRegionCell = 0;
constexpr int kSecondRegionOpenMode = 1;

/// The sub-views of a layout take the palette in turn; the source pane has its own colour.
quint32 SubViewColour(Fisheye_NewSelWndIdx subView)
{
    const int position = ConvertFishIdxToInt(subView);
    for (const Fisheye_NewSelWndIdx source : kSourcePanes) {
        if (source == subView)
            return kSourcePaneColour;
        // The value subView - position is the first sub-view of the layout, so this finds a source
        // pane that comes earlier in the same layout. It used no palette entry, so later sub-views
        // move down by one: with the source pane at position 0, position 1 takes kPalette[0].
        if (source < subView && source >= subView - position)
            return kPalette[position - 1];
    }
    return kPalette[position];
}

Line Corners(QPoint first, QPoint last)
{
    return {first, {last.x(), first.y()}, last, {first.x(), last.y()}};
}

Line Outline(const QRect& rect)
{
    // The first corner is repeated to close the line. QRect's bottomRight is the last pixel
    // inside, so a rectangle at (1, 1) of 100 by 50 ends at (100, 50).
    return Corners(rect.topLeft(), rect.bottomRight()) << rect.topLeft();
}

bool IsSubViewOf(Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView)
{
    // Goes to a position and back through the given mode: a sub-view of another layout comes back
    // as a different value, or as FishWnd_None if the mode has too few positions.
    return subView != FishWnd_None && ConvertIntToFishIdx(mode, ConvertFishIdxToInt(subView)) == subView;
}

bool HasOwnHitTest(Guide guide)
{
    return guide == Guide::Curves || guide == Guide::MarkBoxes;
}

} // namespace

Picture FisheyePictureOf(const EngineContext& context, int cell, Fisheye_DisplayMode mode)
{
    // Without a grid the rectangle stays null and the splice 0.
    Picture picture{mode, {}, 0};
    if (context.grid) {
        context.grid->GetVideoPlayRect(cell, picture.rect);
        picture.splice = context.grid->GetFisheyeSplicePoint(cell, mode);
    }
    return picture;
}

int SelectedCell(const EngineContext& context)
{
    int cell = -1;
    quint64 window = 0;
    if (context.grid)
        context.grid->GetPlayCtrlSelWnd(cell, window);
    return cell;
}

FisheyeOverlay::FisheyeOverlay(EngineContext& context)
    : m_context(context)
    , m_secondRegionPort(kNoSecondRegion)
{
    for (FisheyeCurve& curve : m_fishWndDrawLine)
        ClearCurve(curve);
}

// The pending list does not record the cell, so one cell's batch has to be finished before
// another's begins.
void FisheyeOverlay::Paint(int cell, Fisheye_DisplayMode mode, const SubViewLine& line, bool show)
{
    if (line.subView == FishWnd_None || !line.curve || !m_context.grid)
        return;
    const Guide guide = InfoOf(mode).guide;
    // An empty curve goes on, so that a mode without curves still gets its outline.
    if (guide == Guide::None && !PointsOf(line.curve).isEmpty())
        return;

    Picture picture = FisheyePictureOf(m_context, cell, mode);
    const int factor = ScreenFactor();
    // Position and size both go to screen pixels: with a factor of 2, (10, 20) becomes (20, 40).
    // The splice is a share and needs no scaling.
    picture.rect = QRect(picture.rect.topLeft() * factor, picture.rect.size() * factor);

    std::vector<Line> curves;
    if (guide == Guide::BoundWindow)
        StoreCurve(mode, line);
    else if (guide == Guide::MarkBoxes)
        curves = {Outline(MarkBox(picture, line.mark))};
    else if (guide != Guide::Hidden)
        curves = CurveLines(picture, line.curve);

    const quint32 colour = ColourOf(mode, line.subView);
    // A pointed position that the mode does not have converts to FishWnd_None, which was turned
    // away above, so it never makes a line bold.
    const quint32 pen = ConvertIntToFishIdx(mode, m_pointToFishEndIdx) == line.subView ? kBoldPen : kUsualPen;
    for (const Line& curve : curves)
        m_pendingFishLines.push_back({colour, pen, quint32(line.lineNo), curve});
    if (line.lineNo < line.lineCount)
        return;

    // The exchange leaves the pending list empty for the next batch.
    std::vector<OverlayLineItem> items = std::exchange(m_pendingFishLines, {});
    if (HasOwnHitTest(guide)) {
        // The copy is made before AddFrames, so that outlines and dividers never take part in hit
        // tests.
        m_lastFishCurves.clear();
        for (const OverlayLineItem& item : items)
            m_lastFishCurves.push_back(item.points);
    }
    // With several curves no single one lends the outline its colour.
    AddFrames(items, picture, line.lineCount > 1 && guide != Guide::BoundWindow ? kSourcePaneColour : colour);
    if (m_context.draw && IsGridCell(cell)) {
        // Only the last call of a batch decides on visibility; the value of show in earlier calls
        // has no effect.
        SetVisible(cell, show);
        m_context.draw->SetDrawLines(m_context.records.PortOf(cell), items, false);
    }
}

void FisheyeOverlay::Clear(int cell) const
{
    const std::optional<Play_Wnd_Info> record = m_context.records.Find(cell);
    // A single item that holds only kNoPoint takes the place of the lines. The curves kept for hit
    // tests are left as they are.
    if (m_context.draw && record && (record->nFisheyeFitMode >= 0 || record->nSplitMode != SplitMode_None))
        m_context.draw->SetDrawLines(record->nPort, {{0, kUsualPen, kBottomLayer, {kNoPoint}}}, false);
}

void FisheyeOverlay::SetVisible(int cell, bool visible) const
{
    if (m_context.draw && IsGridCell(cell))
        m_context.draw->EnableLineDraw(m_context.records.PortOf(cell), visible);
}

bool FisheyeOverlay::SwitchScale(int cell, int scale) const
{
    // If the record cannot be set, the lines keep their visibility.
    if (!m_context.records.Set(cell, &Play_Wnd_Info::nScaleMode, scale))
        return false;
    SetVisible(cell, false);
    return true;
}

void FisheyeOverlay::ShowSecondRegion(int port, quint64 window, const QRect& region, const FishWndCurves curves,
                                      int emphasised, bool show)
{
    // The first call for a port only takes the region off the previous one; callers repeat it to show the region.
    const int previous = std::exchange(m_secondRegionPort, port);
    // With ports 5, 5, 7, 7 in turn, the first call sets no region, the second shows it on 5, the
    // third takes it off 5 and the fourth shows it on 7, given that show is true.
    if (m_context.render && (previous == port || previous != kNoSecondRegion)) {
        m_context.render->SetSecondRegion(previous, window, region.x(), region.y(), region.width(), region.height(),
                                          show && previous == port);
    }

    if (m_context.grid)
        m_context.grid->SetPaintRegionEnable(kSecondRegionCell, true, false);
    m_context.records.Update(kSecondRegionCell, [](Play_Wnd_Info& record) {
        record.nStreamOpenMode = kSecondRegionOpenMode;
        record.nFisheyeFitMode = FishFit_Wall;
        record.nFisheyeDisplayMode = FishMode_SideBySide;
        record.nPlayState = PlayState::Playing;
    });

    if (!m_context.draw || !curves)
        return;
    // The picture is round, so its width serves both axes.
    const auto pixels = [&](int units) { return int(qint64(units) * region.width() / KWX::kFisheyeUnits); };
    std::vector<OverlayLineItem> items;
    for (int index = 0; index < kFishWndCurveCount; ++index) {
        Line points = PointsOf(curves[index]);
        for (QPoint& point : points)
            point = {pixels(point.x()), pixels(point.y())};
        // An emphasised index that matches no curve, such as -1, leaves them all with the usual
        // pen.
        items.push_back({kPalette[index], index == emphasised ? kBoldPen : kUsualPen, kBottomLayer, points});
    }
    m_context.draw->EnableLineDraw(port, true);
    m_context.draw->SetDrawLines(port, items, true);
}

void FisheyeOverlay::CopyStoredCurves(FishWndCurves out) const
{
    // The size comes from the member array, since out is only a pointer here; the caller must
    // provide room for kFishWndCurveCount curves.
    if (out)
        std::memcpy(out, m_fishWndDrawLine, sizeof m_fishWndDrawLine);
}

// The first curve that surrounds the point wins, not the nearest one. If the window is empty or
// nothing matches, index keeps its value.
bool FisheyeOverlay::HitStoredCurve(QSize window, QPoint point, int& index) const
{
    const std::optional<QPoint> units = ToUnits(window, point);
    for (int candidate = 0; units && candidate < kFishWndCurveCount; ++candidate) {
        Line entries; // Missing points take part too.
        for (const auto& entry : m_fishWndDrawLine[candidate])
            entries.append({entry[0], entry[1]});
        if (Surrounds(entries, *units)) {
            index = candidate;
            return true;
        }
    }
    return false;
}

bool FisheyeOverlay::HitSubView(int cell, Fisheye_FitMode installMode, Fisheye_DisplayMode mode, QPoint point,
                                int& position) const
{
    const ModeInfo& info = InfoOf(mode);
    // Painted curves are in screen pixels, so the point is scaled by the same factor as in Paint.
    if (HasOwnHitTest(info.guide))
        return HitPaintedCurve(mode, point * ScreenFactor(), position);
    if (info.guide != Guide::CurvesInBand || !m_context.render || !IsGridCell(cell))
        return false;

    // The pointer is in the selected cell, so that one gives the size.
    Picture picture = FisheyePictureOf(m_context, cell, mode);
    picture.rect = FisheyePictureOf(m_context, SelectedCell(m_context), mode).rect;
    // The band is the last sub-view: position 6 in a mode of seven.
    const Fisheye_NewSelWndIdx band = ConvertIntToFishIdx(mode, info.subViewCount - 1);
    const std::optional<QPoint> units = ToSubViewUnits(picture, band, point);
    return units && m_context.render->CheckFisheyePoint(m_context.records.PortOf(cell), installMode, mode, units->x(),
                                                        units->y(), &position);
}

quint32 FisheyeOverlay::ColourOf(Fisheye_DisplayMode mode, Fisheye_NewSelWndIdx subView) const
{
    // Beside a separate window there is no source pane, and the colour is that of the current sub-view's curve.
    const bool currentHasCurve =
        IsSubViewOf(FishMode_OriginalQuad, m_curFishWndIdx) || IsSubViewOf(FishMode_SideBySide, m_curFishWndIdx);
    // The palette is read directly because SubViewColour would give FishWnd_QuadTopLeft the source
    // pane's colour.
    if (InfoOf(mode).guide == Guide::BoundWindow && currentHasCurve)
        return kPalette[ConvertFishIdxToInt(m_curFishWndIdx)];
    return SubViewColour(subView);
}

void FisheyeOverlay::StoreCurve(Fisheye_DisplayMode mode, const SubViewLine& line)
{
    // Line numbers begin at 1 and slots at 0; a number outside the range is not stored.
    if (line.lineNo >= 1 && line.lineNo <= kFishWndCurveCount)
        std::memcpy(m_fishWndDrawLine[line.lineNo - 1], line.curve, sizeof(FisheyeCurve));
    // Clears what a mode with more sub-views may have left: with two sub-views, the slots from 2
    // on.
    for (int unused = InfoOf(mode).subViewCount; unused < kFishWndCurveCount; ++unused)
        ClearCurve(m_fishWndDrawLine[unused]);
}

void FisheyeOverlay::AddFrames(std::vector<OverlayLineItem>& items, const Picture& picture, quint32 outlineColour) const
{
    const ModeInfo& info = InfoOf(picture.mode);
    const Layout layout = LayoutOf(picture);

    QRect current;
    if (FisheyeShapeOf(picture.mode) == Shape::Whole)
        current = picture.rect;
    else if (IsSubViewOf(picture.mode, m_curFishWndIdx))
        current = layout.panes[ConvertFishIdxToInt(m_curFishWndIdx)];
    items.push_back({outlineColour, kUsualPen, kOutlineLayer, Outline(current)});

    const Fisheye_NewSelWndIdx pointed = ConvertIntToFishIdx(picture.mode, m_pointToFishEndIdx);
    const bool leading = m_curFishWndIdx != FishWnd_None && m_curFishWndIdx == info.leadingSubView;
    // The FishWnd_None test also shows that m_pointToFishEndIdx is a position of this mode, so it
    // can index the panes.
    if (leading && pointed != FishWnd_None && pointed != m_curFishWndIdx)
        items.push_back({SubViewColour(pointed), kUsualPen, kPointedLayer, Outline(layout.panes[m_pointToFishEndIdx])});

    for (const QLine& divider : layout.dividers)
        items.push_back({kDividerColour, kThinPen, kBottomLayer, Corners(divider.p1(), divider.p2())});
}

bool FisheyeOverlay::HitPaintedCurve(Fisheye_DisplayMode mode, QPoint point, int& position) const
{
    // A lone curve counts as hit wherever the point is, and position keeps the caller's value.
    if (m_lastFishCurves.size() == 1)
        return true;
    const std::optional<int> index = NearestSurrounding(m_lastFishCurves, point);
    // The source pane has no curve of its own.
    if (index)
        position = *index < ConvertFishIdxToInt(InfoOf(mode).leadingSubView) ? *index : *index + 1;
    return index.has_value();
}

} // namespace LiveEngine
