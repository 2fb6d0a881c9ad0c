#pragma once

#include <QFrame>
#include <QMap>
#include <QPointer>

class QButtonGroup;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace UICommonMdl {

/// A narrow vertical bar of items, each with sub-items that fold away under it, above a wizard button.
/// Only clicks emit signals. GUI thread only.
class CNavigationBarCtrl : public QFrame
{
    Q_OBJECT
public:
    explicit CNavigationBarCtrl(QWidget* parent = nullptr);
    ~CNavigationBarCtrl() override;

    /// Returns the index, or -1 when it is taken.
    int AddItem(int index, const QIcon& icon, const QString& title, bool expanded);
    /// Returns the sub-index, or -1 when it is taken or there is no such item.
    int AddSubItem(int index, int subIndex, const QIcon& icon, const QString& title);

    void SetCurrentIndex(int index);
    void SetCurrentIndex(int index, int subIndex);
    void SetItemExpand(int index, bool expanded);
    void SetWizardVisible(bool visible);

    /// The bar is too narrow for long titles. When on, the whole title of the entry under the pointer appears
    /// beside the bar, laid over the shade parent.
    void SetAutoType(bool on);
    void SetShadeWidgetParent(QWidget* parent);
    /// To be called when the shade parent was resized: keeps the current entry in view.
    void SizeChange();

signals:
    void SignalClickedItem(int index);
    void SignalClickedItem(int index, int subIndex);
    void SigalWizardClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item
    {
        QToolButton* button = nullptr;
        QWidget* subPanel = nullptr;
        QMap<int, QToolButton*> subButtons;
    };

    QToolButton* CreateEntry(const QString& objectName, const QIcon& icon, const QString& title);

    QScrollArea* m_scrollArea;
    QVBoxLayout* m_column;
    QButtonGroup* m_entries;
    QToolButton* m_wizard;
    QPointer<QLabel> m_fullTitle;
    QMap<int, Item> m_items;
    bool m_showsFullTitles = false;
};

} // namespace UICommonMdl
