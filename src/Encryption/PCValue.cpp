#include "Encryption/PCValue.h"

#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "kalp/DMutex.h"
#include "kalp/Log.h"

namespace {

/// The default is longer, so its own file is rejected and rewritten at each start. Backups rely on that value.
constexpr int kStoredValueSize = 20;

/// One lock for all instances, since they share one file.
kalp::DMutex g_mutex;
QByteArray g_defaultValue = PCValue::kDefaultValue;

QString FilePath()
{
    return QGetAbsolutePath("code.dat", QGetUserConfDirPath());
}

} // namespace

PCValue g_pcValue;

void PCValue::SetDefaultValue(const QByteArray& text)
{
    const kalp::DMutexGuard guard(g_mutex);
    g_defaultValue = text;
}

QByteArray PCValue::DefaultValue()
{
    const kalp::DMutexGuard guard(g_mutex);
    return g_defaultValue;
}

PCValue::PCValue(const PCValue& other)
{
    *this = other;
}

PCValue& PCValue::operator=(const PCValue& other)
{
    const kalp::DMutexGuard guard(g_mutex);
    m_value = other.m_value;
    m_bInit = other.m_bInit;
    return *this;
}

void PCValue::Load()
{
    const kalp::DMutexGuard guard(g_mutex);
    if (std::exchange(m_bInit, true))
        return;

    constexpr char kFunction[] = "PCValue::Load";
    const QString path = FilePath();
    const std::optional<QByteArray> stored = Common::ReadWholeFile(path);
    if (!Common::FileExists(path)) {
        KALP_LOG(Error, "%s strFilePath =%s not exists", kFunction, qUtf8Printable(path));
        Reset({});
    } else if (!stored) {
        KALP_LOG(Error, "%s strFilePath =%s  open err", kFunction, qUtf8Printable(path));
        m_value = RandValue();
    } else if (stored->size() != kStoredValueSize) {
        KALP_LOG(Error, "%s strFilePath =%s baArray.size =%d err", kFunction, qUtf8Printable(path), stored->size());
        Reset({});
    } else {
        m_value = stored->toBase64();
    }
}

bool PCValue::Save()
{
    const kalp::DMutexGuard guard(g_mutex);
    return !m_bInit ||
           Common::SaveAtomically(FilePath(), QByteArray::fromBase64(m_value), Common::FileAccess::OwnerOnly);
}

bool PCValue::Reset(const QByteArray& /*oldValue*/)
{
    const kalp::DMutexGuard guard(g_mutex);
    m_bInit = true;
    m_value = RandValue();
    return Save();
}

QByteArray PCValue::GetValue() const
{
    const kalp::DMutexGuard guard(g_mutex);
    return m_value;
}

bool PCValue::IsInit()
{
    const kalp::DMutexGuard guard(g_mutex);
    return m_bInit;
}

QByteArray PCValue::RandValue()
{
    return DefaultValue().toBase64();
}
