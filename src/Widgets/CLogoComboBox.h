#pragma once

#include "Common/Export.h"
#include "VeskGUI/VeskCustomComboBox.h"

#include <QMap>

namespace Ambrel {

class CPopLogo;

struct LogoInfo
{
    QString strName;
    int nId = 0;
};

/// A box in which any number of logos are ticked in a grouped, searchable list. Its one item names them, so
/// QComboBox's signals report changes.
class AMBREL_EXPORT CLogoComboBox : public VeskGUI::VeskCustomComboBox
{
    Q_OBJECT
public:
    explicit CLogoComboBox(QWidget* parent = nullptr);

    /// Replaces the list, given by group name, and ticks all of it.
    void SetLogo(const QMap<QString, QVector<LogoInfo>>& groups);
    /// Appends the ids of the ticked logos, hidden ones too: group by group, ascending within each.
    void GetLogoID(QVector<int>& ids) const;
    void SelectAll(bool checked);
    void SetLogoCheckedState(const QVector<int>& ids, bool checked);

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnCheckLogoChanged();

private:
    /// Makes the drop-down and leaves the box without items.
    void InitPop();

    CPopLogo* m_pPopLogo;
};

} // namespace Ambrel
