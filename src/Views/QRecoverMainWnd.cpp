#include "Views/QRecoverMainWnd.h"

#include "Views/QRecoverSubWnd.h"
#include "kalp/Log.h"

#include <QDataStream>

#include <memory>

QRecoverMainWnd::~QRecoverMainWnd()
{
    qDeleteAll(m_subWnds);
}

void QRecoverMainWnd::Insert(QRecoverSubWndBase* record)
{
    if (!record)
        return;
    QRecoverSubWndBase*& slot = m_subWnds[record->m_key];
    if (slot != record)
        delete std::exchange(slot, record);
}

QDataStream& operator<<(QDataStream& stream, const QRecoverMainWnd& window)
{
    const QList<QRecoverSubWndBase*> records = window.m_subWnds.values();
    stream << window.m_flag << static_cast<qint32>(window.m_value) << window.m_geometry
           << static_cast<qint32>(records.size() - records.count(nullptr));
    for (QRecoverSubWndBase* record : records) {
        if (!record)
            continue;
        stream << record->m_className;
        record->save(stream);
    }
    return stream;
}

QDataStream& operator>>(QDataStream& stream, QRecoverMainWnd& window)
{
    qint32 value = 0;
    qint32 count = 0;
    stream >> window.m_flag >> value >> window.m_geometry >> count;
    window.m_value = value;
    for (qint32 index = 0; index < count && stream.status() == QDataStream::Ok; ++index) {
        QByteArray className;
        stream >> className;
        std::unique_ptr<QRecoverSubWndBase> record(QCreateRecoverRecord(QString::fromUtf8(className)));
        if (!record) {
            KALP_LOG(Warning, "A window record of the unknown class \"%s\" ends the recovery data",
                     className.left(64).constData());
            stream.setStatus(QDataStream::ReadCorruptData);
            break;
        }
        // Only the container knows that it wrote the current form.
        if (auto* real = dynamic_cast<QRecoverSubWndReal*>(record.get()))
            real->SetVersion(QRecoverSubWndReal::kCurrentVersion);
        record->load(stream);
        if (stream.status() != QDataStream::Ok) {
            KALP_LOG(Warning, "The recovery data end inside a window record");
            break;
        }
        // The record repeats its class name; two names that differ mean the data were changed.
        if (record->m_className != className) {
            KALP_LOG(Warning, "A window record of class \"%s\" names itself otherwise", className.constData());
            stream.setStatus(QDataStream::ReadCorruptData);
            break;
        }
        window.Insert(record.release());
    }
    return stream;
}
