#pragma once

#include "Common/Export.h"
#include "Common/ModuleIndex.h"

#include <QByteArray>

class QDataStream;

/// What it takes to put one window of the client back as it was. Derived records add the state of a video grid.
class AMBREL_EXPORT QRecoverSubWndBase
{
public:
    static constexpr const char* kClassName = "QRecoverSubWndBase";

    QRecoverSubWndBase() = default;
    QRecoverSubWndBase(int key, eModuleIndex module, const QByteArray& className, bool visible);
    QRecoverSubWndBase(const QRecoverSubWndBase&) = default;
    QRecoverSubWndBase(QRecoverSubWndBase&&) = default;
    QRecoverSubWndBase& operator=(const QRecoverSubWndBase&) = default;
    QRecoverSubWndBase& operator=(QRecoverSubWndBase&&) = default;
    virtual ~QRecoverSubWndBase() = default;

    virtual void save(QDataStream& stream);
    /// A failure shows in the stream's status.
    virtual void load(QDataStream& stream);

    eModuleIndex m_module = Module_None;
    int m_key = 0;
    QByteArray m_className; ///< The name under which the record's type is registered.
    bool m_visible = false;
};
