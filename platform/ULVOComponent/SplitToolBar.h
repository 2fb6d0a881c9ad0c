#pragma once

#include <QList>
#include <QWidget>

class QToolButton;

namespace ULVOComponent {

/// A compact row, at its right end, of buttons for the three favourite window counts, each showing a miniature of
/// its layout beside the count, and a button that asks for more layouts. Build it after the skin is applied: it
/// keeps the colours it took then. GUI thread only.
class SplitToolBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFavourites = 3;
    /// The bar is never taller than this.
    static constexpr int kMaxHeight = 34;

    explicit SplitToolBar(QWidget* parent = nullptr);

    /// As high as the bar may be; it can be lower, down to the height of its buttons.
    QSize sizeHint() const override;

    /// The window counts of the favourite buttons, in order; counts beyond the third are ignored, and buttons
    /// beyond the counts are hidden.
    void ShowSplit(const QList<int>& counts);
    /// What the favourite buttons show now.
    QList<int> ShownSplits() const { return m_counts; }
    /// Marks the favourite button of the layout in use; none for 0 or a count that no favourite shows.
    void ShowCurrent(int count);
    int Current() const { return m_current; }

signals:
    /// A favourite button was pressed; its window count.
    void SignalSplit(int count);
    void SignalCustom();

private:
    QList<QToolButton*> m_buttons;
    QList<int> m_counts;
    int m_current = 0;
};

} // namespace ULVOComponent
