#include "CapturePhoto/MovableRect.h"

#include "CapturePhoto/private/RegionWidget.h"

namespace Ambrel {

MovableRect::MovableRect(QWidget* parent)
    : QWidget(parent)
{
    hide();
    connect(this, &MovableRect::sgnUpdate, this, &MovableRect::update);
    connect(this, &MovableRect::sgnDeleteArea, this, &MovableRect::DeleteRect);
}

void MovableRect::addRect(QWidget* parent, double x, double y, double w, double h, bool editable, int kind)
{
    auto* box = new RegionWidget(parent);
    box->hide();
    box->SetRect(x, y, w, h);
    box->setGeometry(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    box->SetMargins(m_left, m_top, m_right, m_bottom);
    if (parent) {
        box->SetMaxSize(parent->width(), parent->height());
        box->SetMinSize(0, 0);
    }
    box->SetEditable(editable);
    box->DrawFaceFrame();
    connect(box, &RegionWidget::singleClicked, this, &MovableRect::SingleClicked);
    connect(box, &RegionWidget::changedFram, this, &MovableRect::ChangedFram);
    m_entries.emplace_back(kind, box);
}

void MovableRect::setMargins(int left, int top, int right, int bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

void MovableRect::SetBigRectMinSize(double w, double h)
{
    for (const auto& [kind, box] : m_entries)
        if (kind == BigRect)
            box->SetMinSize(w, h);
}

void MovableRect::SetSmallRectMaxSize(double w, double h)
{
    for (const auto& [kind, box] : m_entries)
        if (kind == SmallRect)
            box->SetMaxSize(w, h);
}

int MovableRect::GetCurRect(QWidget* box) const
{
    int found = 0;
    for (int index = 0; index < GetAllNum(); ++index)
        if (m_entries[index].second == box)
            found = index;
    return found;
}

bool MovableRect::ExistCurRect(QWidget* box) const
{
    for (const auto& entry : m_entries)
        if (entry.second == box)
            return true;
    return false;
}

void MovableRect::GetPosAt(int index, RectInfo* out) const
{
    if (!out || index < 0 || index >= GetAllNum())
        return;
    double x = 0, y = 0, w = 0, h = 0;
    m_entries[index].second->GetPos(x, y, w, h);
    out->rect = QRectF(x, y, w, h);
    out->kind = m_entries[index].first;
}

void MovableRect::update()
{
    for (const auto& entry : m_entries)
        entry.second->show();
}

void MovableRect::SingleClicked(QWidget* box)
{
    m_current = GetCurRect(box);
}

void MovableRect::ChangedFram(QWidget* box)
{
    m_current = GetCurRect(box);
    emit changedFram(m_current);
}

void MovableRect::DeleteRect()
{
    if (m_entries.empty() || m_current < 0 || m_current >= GetAllNum())
        return;
    delete m_entries[m_current].second;
    m_entries.erase(m_entries.begin() + m_current);
    // A second delete must not take a box that nobody chose.
    m_current = GetAllNum();
}

void MovableRect::Clear()
{
    while (!m_entries.empty()) {
        delete m_entries.back().second;
        m_entries.pop_back();
    }
}

} // namespace Ambrel
