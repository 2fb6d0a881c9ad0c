#pragma once

#include "Widgets/CLogoComboBox.h"
#include "Widgets/private/TickPopup.h"

class QLabel;

namespace Ambrel {

/// The drop-down of CLogoComboBox: a search field above the groups of logos.
class CPopLogo : public TickPopup
{
    Q_OBJECT
public:
    explicit CPopLogo(QWidget* parent);

    /// Replaces the groups and ticks everything.
    void SetLogo(const QMap<QString, QVector<LogoInfo>>& groups);
    void GetLogoID(QVector<int>& ids) const { GetCheckedIds(ids); }
    void SetLogoCheckedState(const QVector<int>& ids, bool checked) { SetCheckedState(ids, checked); }

signals:
    void SignalCheckLogoChanged();

private slots:
    /// Shows the logos whose names hold the text, in any case, and the groups that keep any. Ticks stay.
    void OnSearchBtnClicked(QString& text);
    void OnCheckBoxStateChanged(int state);

private:
    struct LogoGroupItem
    {
        QLabel* pTitle;
        QWidget* pBody;
        /// By ascending id; two logos of one id both stay.
        QMultiMap<int, QCheckBox*> mapCheckBox;
    };

    QCheckBox* CreateCheckBox(QWidget* parent);
    LogoGroupItem CreateGroup(const QString& name, const QVector<LogoInfo>& logos, QWidget* parent);

    QVector<LogoGroupItem> m_groups;
};

} // namespace Ambrel
