#pragma once

#include <QMap>
#include <QRect>

class QDataStream;
class QRecoverSubWndBase;

/// The state of the client's main window with the recovery records of its windows, which travel together in one
/// stream, each behind its class name. It owns the records in its map, those it read and those handed to it.
class QRecoverMainWnd
{
public:
    QRecoverMainWnd() = default;
    virtual ~QRecoverMainWnd();
    Q_DISABLE_COPY(QRecoverMainWnd)

    /// Takes the record, replacing (and freeing) one with the same window key.
    void Insert(QRecoverSubWndBase* record);

    bool m_flag = false;
    int m_value = 0;
    QRect m_geometry;
    QMap<int, QRecoverSubWndBase*> m_subWnds;
};

QDataStream& operator<<(QDataStream& stream, const QRecoverMainWnd& window);
/// Adds the records read. Stops with a bad stream status at a class name that no creator knows, at a record that
/// names another class than the one it was read as, or at short data: the records carry no length by which to skip
/// one.
QDataStream& operator>>(QDataStream& stream, QRecoverMainWnd& window);
