#pragma once

#include "Widgets/CColorComboBox.h"
#include "Widgets/private/TickPopup.h"

namespace Ambrel {

/// One row of CPopColor: a check box, a swatch and a name.
class CColorLabel : public QWidget
{
    Q_OBJECT
public:
    CColorLabel(const ColorInfo& info, QWidget* parent);

    void SetChecked(bool checked);
    bool IsChecked() const;
    int GetColorID() const;
    QString GetColorName() const;
    /// Cuts (true) or makes again (false) the link from the box to SignalCheckStateChanged.
    void BlockCheckSignal(bool block);
    QCheckBox* Box() const;

signals:
    /// The box's stateChanged.
    void SignalCheckStateChanged(int state);

private:
    ColorInfo m_info;
    QCheckBox* m_box;
    QMetaObject::Connection m_link;
};

/// The drop-down of CColorComboBox: an All row above one row per colour.
class CPopColor : public TickPopup
{
    Q_OBJECT
public:
    explicit CPopColor(QWidget* parent);

    /// Replaces the rows and ticks them all.
    void SetColor(const QVector<ColorInfo>& colors);
    void GetColor(QVector<int>& ids) const { GetCheckedIds(ids); }
    void SetColorCheckedState(const QVector<int>& ids, bool checked) { SetCheckedState(ids, checked); }
    /// Fits the height to the rows, up to the full height; the All row stays outside the sum, so the list scrolls
    /// by one row.
    void AdjustHeight();

signals:
    void SignalCheckColorChanged();

private slots:
    void OnCheckStateChagned(int state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVector<CColorLabel*> m_rows; ///< without the All row
    CColorLabel* m_allRow = nullptr;
    bool m_firstShow = true;
};

} // namespace Ambrel
