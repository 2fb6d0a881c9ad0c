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

    QCheckBox* Box() const;

private:
    QCheckBox* m_box;
};

/// The drop-down of CColorComboBox.
class CPopColor : public TickPopup
{
    Q_OBJECT
public:
    explicit CPopColor(QWidget* parent);

    void SetColor(const QVector<ColorInfo>& colors);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AdjustHeight();

    QVector<CColorLabel*> m_rows; ///< without the All row
    bool m_heightIsProvisional = false;
};

} // namespace Ambrel
