#pragma once

#include "Common/Export.h"
#include "Common/QRecoverSubWndBase.h"
#include "VeskPluginAPI/SplitRecords.h"

#include <QMap>
#include <QString>

/// The data a live-view grid keeps per window.
struct RecoverRealWndData
{
    QByteArray data;
    qint64 value64 = 0;
    qint32 value32 = 0;
};

/// The data a video-monitor grid keeps per window.
struct RecoverMonitorWndData
{
    QByteArray data;
    qint32 first = 0;
    qint32 second = 0;
};

/// Further data a video-monitor grid keeps per window.
struct RecoverMonitorWndExtra
{
    qint32 signedValues[3] = {};
    quint32 unsignedValues[3] = {};
};

AMBREL_EXPORT QDataStream& operator<<(QDataStream& stream, const RecoverRealWndData& value);
AMBREL_EXPORT QDataStream& operator>>(QDataStream& stream, RecoverRealWndData& value);
AMBREL_EXPORT QDataStream& operator<<(QDataStream& stream, const RecoverMonitorWndData& value);
AMBREL_EXPORT QDataStream& operator>>(QDataStream& stream, RecoverMonitorWndData& value);
AMBREL_EXPORT QDataStream& operator<<(QDataStream& stream, const RecoverMonitorWndExtra& value);
AMBREL_EXPORT QDataStream& operator>>(QDataStream& stream, RecoverMonitorWndExtra& value);

/// The window values that recovery records keep beside the layout's slots.
using RecoverWndValues = std::array<int, tagSplitInfo::kMaxSlots>;

/// The state of a live-view grid. `load` reads the current form only after SetVersion("1.0"); otherwise it reads the
/// older one, whose window data is a plain byte array per window.
class AMBREL_EXPORT QRecoverSubWndReal : public QRecoverSubWndBase
{
public:
    static constexpr const char* kClassName = "QRecoverSubWndReal";
    static constexpr const char* kCurrentVersion = "1.0";

    QRecoverSubWndReal() = default;
    QRecoverSubWndReal(int key, eModuleIndex module, const QByteArray& className, bool visible);

    void save(QDataStream& stream) override;
    void load(QDataStream& stream) override;

    void SetVersion(QString version) { m_version = std::move(version); }

    tagSplitInfo m_layout;
    RecoverWndValues m_wndValues{};
    bool m_gridFlag = false;
    QMap<int, RecoverRealWndData> m_wndData;

private:
    QString m_version; ///< never streamed
};

/// The state of a video-monitor grid. Its extra map is optional at the end of the stream.
class AMBREL_EXPORT QRecoverSubWndVideoMonitor : public QRecoverSubWndBase
{
public:
    static constexpr const char* kClassName = "QRecoverSubWndVideoMonitor";

    QRecoverSubWndVideoMonitor() = default;
    QRecoverSubWndVideoMonitor(int key, eModuleIndex module, const QByteArray& className, bool visible);

    void save(QDataStream& stream) override;
    void load(QDataStream& stream) override;

    tagSplitInfo m_layout;
    RecoverWndValues m_wndValues{};
    bool m_gridFlag = false;
    int m_monitorValue = 0;
    QMap<int, RecoverMonitorWndExtra> m_extra;
    QMap<int, RecoverMonitorWndData> m_wndData;
};

/// Makes an empty record of one type, for the reader of a stream that names the type.
class AMBREL_EXPORT QCreator
{
public:
    virtual ~QCreator() = default;
    /// A new record that the caller owns; null when it cannot be made.
    virtual QRecoverSubWndBase* create() = 0;
};

template <typename T>
class QGnCreator : public QCreator
{
public:
    QRecoverSubWndBase* create() override { return new (std::nothrow) T(); }
};

/// The creators by class name. Filled while the library loads; read-only afterwards.
AMBREL_EXPORT QMap<QString, QCreator*>& QGetCreatorMap();

/// Registers a creator for T unless the name has one; the first registration wins. Always true.
template <typename T>
bool QRegisterCreator(const QString& name)
{
    QMap<QString, QCreator*>& creators = QGetCreatorMap();
    if (!creators.contains(name))
        creators.insert(name, new QGnCreator<T>());
    return true;
}

/// A new record of the registered class, owned by the caller; null for a name without a creator.
AMBREL_EXPORT QRecoverSubWndBase* QCreateRecoverRecord(const QString& className);
