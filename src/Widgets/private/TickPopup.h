#pragma once

#include "VeskGUI/VeskCustomComboBox.h"

class QBoxLayout;
class QScrollArea;

namespace Ambrel {

/// Gives a layout its spacing and margins, and returns it.
QBoxLayout* Spaced(QBoxLayout* layout, int spacing, const QMargins& margins = {});
/// Applies the skin's sheet named after the widget's object name, if there is one.
void ApplyStyle(QWidget* widget);

/// The drop-down of a multi-select box: a scrolling list of check boxes under an All box that is ticked exactly
/// when they all are. Derived classes make the boxes.
class TickPopup : public VeskGUI::VeskComboBoxPopupContainer
{
    Q_OBJECT
public:
    static constexpr int kFullHeight = 400;

    /// Becomes the box's drop-down under that object name.
    void AttachTo(VeskGUI::VeskCustomComboBox* box, const QString& name);
    /// Gives the box one item that names the ticks.
    void WriteClosedText(QComboBox& box) const;

    /// Appends the name of the All box if that is ticked, else the names of the ticked choices.
    void GetCheckedNames(QStringList& names) const;
    void GetCheckedIds(QVector<int>& ids) const;
    /// Ticks or unticks every choice, also when only some were ticked.
    void SelectAll(bool checked);
    /// Ticks or unticks the choices of those ids; each that flips runs the tick logic.
    void SetCheckedState(const QVector<int>& ids, bool checked);

signals:
    /// After every change of the ticks.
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
    /// Takes the boxes, whose state changes the derived class hands to Tick, and ticks them all. Ids and names are
    /// reported in the order given here.
    void SetChoices(QCheckBox* all, const QVector<Choice>& choices);
    /// The tick logic: the All box sets every choice, and is ticked exactly when they all are. Its own changes
    /// never come back here.
    void Tick(QCheckBox* sender, int state);

    void mousePressEvent(QMouseEvent* event) override;

private:
    QScrollArea* m_scrollArea;
    QBoxLayout* m_topLayout;
    QCheckBox* m_all = nullptr;
    QVector<Choice> m_choices;
};

} // namespace Ambrel
