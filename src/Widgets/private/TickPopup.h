#pragma once

#include "VeskGUI/VeskCustomComboBox.h"

class QBoxLayout;
class QScrollArea;

namespace Ambrel {

/// Gives a layout its spacing and margins, and returns it.
QBoxLayout* Spaced(QBoxLayout* layout, int spacing, const QMargins& margins = {});

/// The drop-down of a multi-select box: a scrolling list of check boxes under an All box that is ticked exactly
/// when they all are. Derived classes make the boxes.
class TickPopup : public VeskGUI::VeskComboBoxPopupContainer
{
    Q_OBJECT
public:
    static constexpr int kFullHeight = 400;

    /// Becomes the box's drop-down under that object name, and keeps the box's text up to date.
    void AttachTo(VeskGUI::VeskCustomComboBox* box, const QString& name);

    /// Appends the name of the All box if that is ticked, else the names of the ticked choices.
    void GetCheckedNames(QStringList& names) const;
    void GetCheckedIds(QVector<int>& ids) const;
    void SelectAll(bool checked);
    void SetCheckedState(const QVector<int>& ids, bool checked);

signals:
    void SignalTicksChanged();

protected:
    struct Choice
    {
        int id;
        QString name;
        QCheckBox* box;
    };

    /// `name` also selects the skin's style sheet.
    TickPopup(const QString& name, QWidget* parent);

    static QString AllText();
    /// The layout that holds the scroll area.
    QBoxLayout* TopLayout() const;
    /// Drops the present boxes and returns an empty widget for the next ones.
    QWidget* NewContent(const QString& name);
    /// Links the boxes and ticks them all. Ids and names are reported in the order given here.
    void SetChoices(QCheckBox* all, const QVector<Choice>& choices);

    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnAllToggled(bool checked);
    void OnChoiceToggled();

    QScrollArea* m_scrollArea;
    QBoxLayout* m_topLayout;
    QCheckBox* m_all = nullptr;
    QVector<Choice> m_choices;
};

} // namespace Ambrel
