#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskCustomComboBox.h"

namespace Ambrel {

class CPopColor;

struct ColorInfo
{
    QString strName;
    QString strColor; ///< anything QColor reads; empty for no swatch
    int nId = 0;
    int nType = 0;     ///< the list it belongs to; with nId it selects the "undefined" and "other" swatches
    int nGradient = 0; ///< non-zero: the swatch runs from white to the colour
};

/// A box in which any number of colours are ticked. Its one item names them, so QComboBox's signals report changes.
class AMBREL_EXPORT CColorComboBox : public VeskGUI::VeskCustomComboBox
{
    Q_OBJECT
public:
    explicit CColorComboBox(QWidget* parent = nullptr);

    /// Replaces the list and ticks all of it.
    void SetColor(const QVector<ColorInfo>& colors);
    /// Appends the ids of the ticked colours, in list order.
    void GetColor(QVector<int>& ids) const;
    void SelectAll(bool checked);
    void SetColorCheckedState(const QVector<int>& ids, bool checked);

private slots:
    void OnCheckColorChanged();

private:
    /// Makes the drop-down and leaves the box without items.
    void InitPop();

    CPopColor* m_pPopColor;
};

} // namespace Ambrel
