#pragma once

#include <QIcon>
#include <QMap>
#include <QString>

#include <string>

class QWidget;

namespace VeskPluginAPI {

/// A page that a plug-in supplies. GUI thread only.
class IAbstractWidget
{
public:
    virtual ~IAbstractWidget() = default;

    /// The plug-in's name, to which one digit may be added to tell its instances apart.
    virtual std::string GetName() const = 0;
    virtual QWidget* GetWidget() = 0;
    virtual QString GetTitle() const = 0;
    virtual QIcon GetIcon() const = 0;
};

/// Implemented beside IAbstractWidget by a page that has sub-pages.
class IAbstractChildWidget
{
public:
    virtual ~IAbstractChildWidget() = default;

    /// Fills in the title of each sub-page, by index.
    virtual void GetSubPages(QMap<int, QString>& titles) const = 0;
    virtual void ShowSubPage(int index) = 0;
};

} // namespace VeskPluginAPI
