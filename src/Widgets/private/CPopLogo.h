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

    void SetLogo(const QMap<QString, QVector<LogoInfo>>& groups);

private:
    struct LogoGroupItem
    {
        QLabel* pTitle;
        QWidget* pBody;
        QVector<Choice> logos; ///< by ascending id
    };

    static QCheckBox* CreateCheckBox(const QString& text, QWidget* parent);
    static LogoGroupItem CreateGroup(const QString& name, const QVector<LogoInfo>& logos, QWidget* parent);
    void OnSearchBtnClicked(const QString& text);

    QVector<LogoGroupItem> m_groups;
};

} // namespace Ambrel
