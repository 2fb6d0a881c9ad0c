/*
 * Streams the recovery records of window grids and makes empty records by class name.
 * QCreateRecoverRecord gives a reader an object for a type name, and the record's load then takes
 * the fields in the order its save wrote them: the base part, the grid, then the window data. The
 * creators sit in one shared map that registrations fill during static initialization.
 */
#include "Views/QRecoverSubWnd.h"

#include "SplitLayout/SplitStream.h"

#include <QDataStream>

namespace {

/// Owns the creators until the process ends.
struct CreatorRegistry
{
    ~CreatorRegistry() { qDeleteAll(creators); }
    QMap<QString, QCreator*> creators;
};

void WriteGrid(QDataStream& stream, const tagSplitInfo& layout, const RecoverWndValues& values, bool flag)
{
    // The value of a slot goes out inside the layout, through the callback, with the flag after
    // it. The cast fixes its width in the stream at 32 bits; ReadGrid must mirror both.
    SplitLayout::WriteLayout(stream, layout, [&](QDataStream& s, int slot) { s << static_cast<qint32>(values[slot]); });
    stream << flag;
}

void ReadGrid(QDataStream& stream, tagSplitInfo& layout, RecoverWndValues& values, bool& flag)
{
    SplitLayout::ReadLayout(stream, layout, [&](QDataStream& s, int slot) {
        qint32 value = 0;
        s >> value;
        values[slot] = value;
    });
    stream >> flag;
}

// Registered while the library loads, so that a reader finds every type by the name the stream carries.
const bool g_baseRegistered = QRegisterCreator<QRecoverSubWndBase>(QRecoverSubWndBase::kClassName);
const bool g_realRegistered = QRegisterCreator<QRecoverSubWndReal>(QRecoverSubWndReal::kClassName);
const bool g_monitorRegistered = QRegisterCreator<QRecoverSubWndVideoMonitor>(QRecoverSubWndVideoMonitor::kClassName);

} // namespace

QDataStream& operator<<(QDataStream& stream, const RecoverRealWndData& value)
{
    return stream << value.data << value.value64 << value.value32;
}

QDataStream& operator>>(QDataStream& stream, RecoverRealWndData& value)
{
    return stream >> value.data >> value.value64 >> value.value32;
}

QDataStream& operator<<(QDataStream& stream, const RecoverMonitorWndData& value)
{
    return stream << value.data << value.first << value.second;
}

QDataStream& operator>>(QDataStream& stream, RecoverMonitorWndData& value)
{
    return stream >> value.data >> value.first >> value.second;
}

QDataStream& operator<<(QDataStream& stream, const RecoverMonitorWndExtra& value)
{
    // No count is written, so a value is six 32-bit numbers; another array length would change the
    // stream's form.
    for (const qint32 number : value.signedValues)
        stream << number;
    for (const quint32 number : value.unsignedValues)
        stream << number;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, RecoverMonitorWndExtra& value)
{
    for (qint32& number : value.signedValues)
        stream >> number;
    for (quint32& number : value.unsignedValues)
        stream >> number;
    return stream;
}

QMap<QString, QCreator*>& QGetCreatorMap()
{
    // Built on the first call, so the registrations above can use the map whatever the order of
    // static initialization.
    static CreatorRegistry registry;
    return registry.creators;
}

QRecoverSubWndBase* QCreateRecoverRecord(const QString& className)
{
    // value() yields null for an unknown name and, unlike operator[], adds no entry.
    QCreator* creator = QGetCreatorMap().value(className);
    return creator ? creator->create() : nullptr;
}

QRecoverSubWndReal::QRecoverSubWndReal(int key, eModuleIndex module, const QByteArray& className, bool visible)
    : QRecoverSubWndBase(key, module, className, visible)
{}

void QRecoverSubWndReal::save(QDataStream& stream)
{
    QRecoverSubWndBase::save(stream);
    WriteGrid(stream, m_layout, m_wndValues, m_gridFlag);
    stream << m_wndData;
}

void QRecoverSubWndReal::load(QDataStream& stream)
{
    QRecoverSubWndBase::load(stream);
    ReadGrid(stream, m_layout, m_wndValues, m_gridFlag);
    // save writes the current form whatever m_version holds, so a round trip needs the version set
    // on the reading side first.
    if (m_version == kCurrentVersion) {
        stream >> m_wndData;
        return;
    }
    QMap<qint32, QByteArray> older;
    stream >> older;
    // Older entries hold only bytes; value64 and value32 are filled in as 1 and 0, so key 3 with
    // bytes b becomes {b, 1, 0}.
    for (auto entry = older.cbegin(); entry != older.cend(); ++entry)
        m_wndData.insert(entry.key(), {entry.value(), 1, 0});
}

QRecoverSubWndVideoMonitor::QRecoverSubWndVideoMonitor(int key, eModuleIndex module, const QByteArray& className,
                                                       bool visible)
    : QRecoverSubWndBase(key, module, className, visible)
{}

void QRecoverSubWndVideoMonitor::save(QDataStream& stream)
{
    QRecoverSubWndBase::save(stream);
    WriteGrid(stream, m_layout, m_wndValues, m_gridFlag);
    stream << static_cast<qint32>(m_monitorValue) << m_wndData << m_extra;
}

void QRecoverSubWndVideoMonitor::load(QDataStream& stream)
{
    QRecoverSubWndBase::load(stream);
    ReadGrid(stream, m_layout, m_wndValues, m_gridFlag);
    qint32 monitorValue = 0;
    // m_wndData comes before m_extra in the stream, the reverse of their declaration.
    stream >> monitorValue >> m_wndData;
    m_monitorValue = monitorValue;
    // Older writers end the record here.
    if (stream.status() == QDataStream::Ok && !stream.atEnd())
        stream >> m_extra;
}
