#pragma once

#include "ULVOLogic/IDeviceManager.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>

namespace host {

/// The records of the electronic maps, kept in one file so that they outlive the process. Callable from any thread.
/// It stores and numbers records only; the map's own files are the client's.
class EmapStore
{
public:
    /// Reads the records of the file, which is also where every change goes; a damaged file is set aside.
    void Open(const QString& path);

    std::optional<ULVOLogic::EmapInfo> Find(qint64 mapId) const;
    /// Adds or replaces the record as it stands, children included.
    void Put(const ULVOLogic::EmapInfo& map);
    /// Gives the new map the next free id and enters it in its parent's children. Returns the id.
    qint64 Create(ULVOLogic::EmapInfo map);
    bool Modify(qint64 mapId, const std::string& name, const std::string& mapFile, const std::string& imageFile);
    /// Takes the record out of its parent's children; its own children stay as records.
    bool Remove(qint64 mapId);

private:
    /// The caller holds the lock. A failed write is logged; the records in memory stay.
    void Save() const;

    mutable std::mutex m_mutex;
    std::map<qint64, ULVOLogic::EmapInfo> m_maps;
    QString m_path;
};

} // namespace host
