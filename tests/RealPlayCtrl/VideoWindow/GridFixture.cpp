/*
 * Builds the grid under test and feeds it mouse input through its window, so that Qt itself picks
 * the widget under the point, overlays included. What the grid reports comes back through
 * RecordingListener as lines of text.
 */
#include "GridFixture.h"

#include "System/qsystem.h"

// A call becomes one string, such as "click 1 20 -5". It is stored before onCall runs, so it is
// kept even if the hook removes this listener.
int RecordingListener::Note(const std::string& name, std::initializer_list<long> numbers)
{
    m_calls.push_back(name);
    for (const long number : numbers)
        m_calls.back() += ' ' + std::to_string(number);
    if (onCall)
        onCall();
    return 0;
}

int RecordingListener::OnAcceptDropEvent(void* data, void* source)
{
    // The source pointer carries a small number, not an address. For the two tree kinds data
    // points to a QByteArray; otherwise data is a plain number too and must not be followed.
    const auto kind = reinterpret_cast<long>(source);
    if (kind == GridDrop::GroupTree || kind == GridDrop::RegionTree)
        return Note("drop " + static_cast<QByteArray*>(data)->toStdString(), {kind});
    return Note("drop", {reinterpret_cast<long>(data), kind});
}

void GridFixture::Open(int windowCount, bool withExtras)
{
    // The count must be set before the grid is built, as the grid takes its first layout from it.
    QSystem::GetInstance()->m_SystemSetting.m_iDefaultRealWnd = windowCount;
    m_grid = std::make_unique<QVideoPlayDlg>(nullptr, withExtras, withExtras);
    m_grid->SetListener(&m_heard);
    m_grid->setGeometry(0, 0, 800, 600);
    m_grid->show();
    // Input and screen checks need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_grid.get(), 30000));
}

QRect GridFixture::Rect(int cell) const
{
    QRect rect;
    m_grid->GetVideoWndRect(cell, rect);
    return rect;
}

int GridFixture::Selected() const
{
    int cell = -1;
    m_grid->GetPlayCtrlIdxSelect(cell);
    return cell;
}

QColor GridFixture::Pixel(int cell, QPoint point) const
{
    // The whole grid is grabbed, not the surface alone, so overlays and frame lines count.
    return m_grid->grab().toImage().pixelColor(At(cell, point));
}

QWidget* GridFixture::Visible(const char* className) const
{
    for (QWidget* widget : m_grid->findChildren<QWidget*>()) {
        if (widget->inherits(className) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

void GridFixture::Press(QPoint at)
{
    QTest::mousePress(m_grid->windowHandle(), Qt::LeftButton, {}, at);
}

void GridFixture::Move(QPoint to)
{
    QTest::mouseMove(m_grid->windowHandle(), to);
}

void GridFixture::Release(QPoint at)
{
    QTest::mouseRelease(m_grid->windowHandle(), Qt::LeftButton, {}, at);
}

void GridFixture::Click(QPoint at, Qt::MouseButton button)
{
    QTest::mouseClick(m_grid->windowHandle(), button, {}, at);
}

void GridFixture::DoubleClick(QPoint at)
{
    QTest::mouseDClick(m_grid->windowHandle(), Qt::LeftButton, {}, at);
}

void GridFixture::Drag(QPoint from, QPoint to)
{
    Press(from);
    Move(to);
    Release(to);
}
