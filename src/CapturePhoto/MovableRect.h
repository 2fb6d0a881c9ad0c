#pragma once

#include "Common/Export.h"

#include <QRectF>
#include <QWidget>

#include <utility>
#include <vector>

namespace Ambrel {

class RegionWidget;

/// Keeps the face boxes laid over a picture widget: creates them, tracks the current one, reports and deletes
/// them. It is a hidden widget that only controls; the boxes belong to the picture widget. GUI thread only.
class AMBREL_EXPORT MovableRect : public QWidget
{
    Q_OBJECT
public:
    enum Kind
    {
        BigRect = 0,
        SmallRect = 1
    };

    /// One box: where it is, in the picture widget's pixels, and its kind.
    struct RectInfo
    {
        QRectF rect;
        int kind = BigRect;
    };

    explicit MovableRect(QWidget* parent);

    /// Adds a hidden box on `parent`; update() shows it.
    void addRect(QWidget* parent, double x, double y, double w, double h, bool editable, int kind);
    /// The bounds of the boxes added afterwards; right and bottom are coordinates.
    void setMargins(int left, int top, int right, int bottom);
    void SetBigRectMinSize(double w, double h);
    void SetSmallRectMaxSize(double w, double h);
    /// The index of the box's entry, 0 when it is none of them.
    int GetCurRect(QWidget* box) const;
    bool ExistCurRect(QWidget* box) const;
    int GetAllNum() const { return static_cast<int>(m_entries.size()); }
    /// Fills `out` for an existing entry; leaves it alone for any other index.
    void GetPosAt(int index, RectInfo* out) const;
    /// The current entry; GetAllNum() or more when none is.
    int CurrentIndex() const { return m_current; }
    void Clear();

signals:
    void sgnUpdate();
    void sgnDeleteArea();
    void changedFram(int index);

public slots:
    /// Shows every box.
    void update();
    void SingleClicked(QWidget* box);
    void ChangedFram(QWidget* box);
    /// Deletes the current box; afterwards no box is current.
    void DeleteRect();

private:
    int m_current = 0;
    std::vector<std::pair<int, RegionWidget*>> m_entries;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
};

} // namespace Ambrel
