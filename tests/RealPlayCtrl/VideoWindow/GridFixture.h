/*
 * Shared base for the grid tests. GridFixture owns a shown grid and a listener registered with it;
 * a test sends input, then compares the strings from Take with the calls it expects, in order.
 * Points go through At first, because the input methods take grid coordinates.
 */
#pragma once

#include "RealPlayCtrl/VideoWindow/QVideoPlayDlg.h"
#include "support/HostFixture.h"
#include "support/Wait.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

/// Writes down each call as its name and numbers.
class RecordingListener : public IPlayCtrlListener
{
public:
    // Empties the list as well, so the next check sees just the calls made since this one.
    Calls Take() { return std::exchange(m_calls, {}); }
    int Note(const std::string& name, std::initializer_list<long> numbers);

    int OnClick(int cell, int x, int y, void*) override { return Note("click", {cell, x, y}); }
    int OnDBClick(int cell, int x, int y, void*) override { return Note("double", {cell, x, y}); }
    int OnRClick(int cell, int x, int y, void*) override { return Note("right", {cell, x, y}); }
    int OnMouseSelected(int cell, int l, int t, int r, int b, void*) override
    {
        return Note("range", {cell, l, t, r, b});
    }
    int OnBtnClick(int cell, int type, void*) override { return Note("button", {cell, type}); }
    // The camera's name stands in for a call name: "camera 2" means result 2.
    int OnRealStreamResult(const char* camera, int result) override { return Note(camera, {result}); }
    int OnAcceptDropEvent(void* data, void* source) override;
    int OnWndSwitched(int source, int destination) override { return Note("switch", {source, destination}); }
    int OnMouseMove(int cell, int l, int t, int r, int b, void*) override { return Note("drag", {cell, l, t, r, b}); }
    int OnMousePressed(int cell, int x, int y, void*) override { return Note("press", {cell, x, y}); }
    int OnMouseReleased(int cell, void*) override { return Note("release", {cell}); }

    // Runs inside the call being recorded, which lets a test change the grid's listeners while the
    // grid is still going through them. Empty unless a test sets it.
    std::function<void()> onCall;

private:
    Calls m_calls;
};

/// A shown grid of 800 x 600, driven through its window. Points are relative to a cell's surface.
class GridFixture : public HostFixture
{
protected:
    GridFixture() { Open(4); }
    // May be called again within a test: the old grid is replaced, so pointers to its widgets are
    // dead afterwards.
    void Open(int windowCount, bool withExtras = false);

    // Asking for the surface of an unused cell creates that cell.
    QWidget* Surface(int cell) const { return m_grid->GetPlayCtrlVideoWidgetByID(cell); }
    QRect Rect(int cell) const;
    int Selected() const;
    QColor Pixel(int cell, QPoint point) const;
    /// The visible widget of a class; null if there is none.
    QWidget* Visible(const char* className) const;

    // The default point is why so many expected calls end in "10 30". The result may lie outside
    // the surface, which tests use to reach the rest of the cell.
    QPoint At(int cell, QPoint point = {10, 30}) const { return Surface(cell)->mapTo(m_grid.get(), point); }
    QPoint At(const QWidget* widget, QPoint point) const { return widget->mapTo(m_grid.get(), point); }
    void Press(QPoint at);
    void Move(QPoint to);
    void Release(QPoint at);
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void DoubleClick(QPoint at);
    void Drag(QPoint from, QPoint to);

    // Declared before the grid so that it outlives it: members are destroyed in reverse order, and
    // the grid holds a pointer to this listener.
    RecordingListener m_heard;
    std::unique_ptr<QVideoPlayDlg> m_grid;
};
