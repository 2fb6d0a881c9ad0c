/*
 * Converts the live view's layout and cameras to the library's recovery record and back, by way of
 * a byte array that holds the whole file. Load and Save must stay mirrored: both set the same
 * record version before streaming, key cameras by cell and carry their names as UTF-8.
 */
#include "LayoutMemory.h"

#include "Common/FileUtil.h"
#include "Common/Paths.h"
#include "Views/QRecoverSubWnd.h"
#include "kalp/Log.h"

#include <QBuffer>
#include <QDataStream>

namespace viewer {

namespace {

constexpr int kLiveViewKey = 1;

} // namespace

QString LayoutMemory::FilePath()
{
    return QGetUserConfDirPath() + QStringLiteral("ViewerLayout.dat");
}

std::optional<LayoutMemory> LayoutMemory::Load(const QString& path)
{
    const std::optional<QByteArray> bytes = Common::ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    QDataStream stream(*bytes);
    QRecoverSubWndReal record;
    record.SetVersion(QRecoverSubWndReal::kCurrentVersion);
    record.load(stream);
    // A stream that reads without error can still hold no usable layout, so a window count of zero
    // or less is treated as damage too.
    if (stream.status() != QDataStream::Ok || record.m_layout.count <= 0) {
        // Kept aside, so that the next save does not destroy what could not be read.
        if (!Common::SetDamagedFileAside(path))
            KALP_LOG(Warning, "%s cannot be read", qUtf8Printable(path));
        return std::nullopt;
    }
    LayoutMemory memory;
    memory.layout = std::make_shared<tagSplitInfo>(record.m_layout);
    for (auto cell = record.m_wndData.cbegin(); cell != record.m_wndData.cend(); ++cell)
        memory.cameras.insert(cell.key(), QString::fromUtf8(cell->data));
    return memory;
}

bool LayoutMemory::Save(const QString& path) const
{
    QRecoverSubWndReal record(kLiveViewKey, Module_None, QRecoverSubWndReal::kClassName, true);
    record.SetVersion(QRecoverSubWndReal::kCurrentVersion);
    if (layout)
        record.m_layout = *layout;
    for (auto cell = cameras.cbegin(); cell != cameras.cend(); ++cell)
        record.m_wndData.insert(cell.key(), RecoverRealWndData{cell->toUtf8(), 0, 0});
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    record.save(stream);
    // The stream is checked first, so a record that failed to serialize never replaces the file
    // already there.
    return stream.status() == QDataStream::Ok && Common::SaveAtomically(path, bytes);
}

} // namespace viewer
