#pragma once

#include <QList>
#include <QWidget>

class QToolButton;

namespace ULVOComponent {

/// A row of buttons for the three favourite window counts, and one that asks for more layouts. GUI thread only.
class SplitToolBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFavourites = 3;

    explicit SplitToolBar(QWidget* parent = nullptr);

    /// The window counts of the favourite buttons, in order; counts beyond the third are ignored.
    void ShowSplit(const QList<int>& counts);
    /// What the favourite buttons show now.
    QList<int> ShownSplits() const { return m_counts; }

signals:
    /// A favourite button was pressed; its window count.
    void SignalSplit(int count);
    void SignalCustom();

private:
    QList<QToolButton*> m_buttons;
    QList<int> m_counts;
};

} // namespace ULVOComponent
