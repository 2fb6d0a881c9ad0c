#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskWidgets.h"
#include "Widgets/QNoFocusItemDelegate.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QListWidget;

/// One check row of the record type popup: a check box, an optional 16 x 16 icon and a text. A press anywhere on
/// the row toggles the box. GUI thread only.
class AMBREL_EXPORT QColorLabel : public QWidget
{
    Q_OBJECT
public:
    QColorLabel(const QString& text, QWidget* parent = nullptr, bool withIcon = false, const QPixmap& icon = {});
    ~QColorLabel() override;

    void SetChecked(bool checked);
    bool IsChecked() const;

signals:
    /// The user ticked or unticked the row; its new state.
    void clicked(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    VeskGUI::VeskCheckBox* m_pCheckBox = nullptr;
    QLabel* m_pIconLabel = nullptr;
    QLabel* m_pTextLabel = nullptr;
};

/// The popup rows' delegate: no focus frame.
class AMBREL_EXPORT QStreamNoFocusItemDelegateEx : public QNoFocusItemDelegate
{
    Q_OBJECT
public:
    using QNoFocusItemDelegate::QNoFocusItemDelegate;
};

/// A combo box that filters record lists by record type. The popup offers "All Records", "Normal" and "Event" as
/// check rows; closed, the combo shows a summary of the choice. The choice is a mask of record types: 1 normal,
/// 14 event (three bits, always together), 128 card records, 143 all. GUI thread only.
class AMBREL_EXPORT QStreamComboBox : public VeskGUI::VeskComboBox
{
    Q_OBJECT
public:
    static constexpr int kNormal = 1;
    static constexpr int kEvent = 14;
    static constexpr int kCard = 128;
    static constexpr int kAll = kNormal | kEvent | kCard;

    explicit QStreamComboBox(QWidget* parent = nullptr);
    ~QStreamComboBox() override;

    /// Every record type, or card records only.
    void ResetRecordType(bool all);
    /// The record types chosen.
    int RecordTypeMask() const { return m_nRecordType; }

    void showPopup() override;
    void hidePopup() override;

signals:
    /// A row was ticked or unticked: whether "Event" is now ticked, or, for all or none, whether any type is.
    void sgnCheckClicked(bool bCard);

private slots:
    void OnChecked(bool bChecked);
    void OnBeginOper();
    void OnFinishOper();

private:
    QColorLabel* RowLabel(int row) const;

    QListWidget* m_pList = nullptr;
    int m_nRecordType = kAll;
};
