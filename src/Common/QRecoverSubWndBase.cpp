#include "Common/QRecoverSubWndBase.h"

#include <QDataStream>

QRecoverSubWndBase::QRecoverSubWndBase(int key, eModuleIndex module, const QByteArray& className, bool visible)
    : m_module(module)
    , m_key(key)
    , m_className(className)
    , m_visible(visible)
{}

void QRecoverSubWndBase::save(QDataStream& stream)
{
    stream << m_key << m_className << static_cast<qint32>(m_module) << m_visible;
}

void QRecoverSubWndBase::load(QDataStream& stream)
{
    qint32 module = 0;
    stream >> m_key >> m_className >> module >> m_visible;
    m_module = static_cast<eModuleIndex>(module);
}
