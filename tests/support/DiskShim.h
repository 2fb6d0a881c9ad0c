#pragma once

#include <sqlite3.h>

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

/// A disk as slow or as broken as a test needs: while it lives, SQLite files opened without a VFS of their own go
/// through it to the system's. Connections opened through it must be closed before it goes.
class DiskShim
{
public:
    DiskShim()
        : m_system(sqlite3_vfs_find(nullptr))
    {
        m_vfs = *m_system;
        m_vfs.zName = "ambrel-test-disk";
        m_vfs.pAppData = this;
        m_vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~DiskShim()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_system, 1);
    }
    Q_DISABLE_COPY(DiskShim)

    /// Each sync of a thread other than `spared` takes this long; by default no thread is spared.
    void SlowSyncs(int ms, std::thread::id spared = {})
    {
        m_spared = spared;
        m_syncMs = ms;
    }
    /// Writes made to the file so far, through any connection.
    qint64 Writes(const std::string& path)
    {
        const std::lock_guard lock(m_mutex);
        return m_files[path].writes;
    }
    /// Of those, the ones that a completed sync of the file has put on the disk, as a power cut would find them.
    qint64 SyncedWrites(const std::string& path)
    {
        const std::lock_guard lock(m_mutex);
        return m_files[path].synced;
    }
    /// Whether a slowed sync is under way.
    bool Syncing() const { return m_syncing > 0; }
    /// Every write fails, as on a disk that has gone bad.
    void FailWrites(bool fail) { m_failWrites = fail; }

private:
    /// The system's methods of a file, and a copy with this shim's sync and write in their place.
    struct Methods
    {
        const sqlite3_io_methods* system;
        sqlite3_io_methods shimmed;
    };

    static DiskShim*& Instance()
    {
        static DiskShim* instance = nullptr;
        return instance;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* self = static_cast<DiskShim*>(vfs->pAppData);
        Instance() = self;
        const int result = self->m_system->xOpen(self->m_system, name, file, flags, outFlags);
        // The file is the system's own; only the table of its methods is exchanged.
        if (result == SQLITE_OK && file->pMethods) {
            const std::lock_guard lock(self->m_mutex);
            std::unique_ptr<Methods>& methods = self->m_methods[file->pMethods];
            if (!methods) {
                methods = std::make_unique<Methods>(Methods{file->pMethods, *file->pMethods});
                methods->shimmed.xSync = &Sync;
                methods->shimmed.xWrite = &Write;
                methods->shimmed.xClose = &Close;
            }
            file->pMethods = &methods->shimmed;
            if (name)
                self->m_names[file] = name;
        }
        return result;
    }

    /// The writes to a file and how many of them a sync has made lasting: a sync, through whichever connection, covers
    /// every write to the file made before it began.
    struct Counts
    {
        qint64 writes = 0;
        qint64 synced = 0;
    };

    const sqlite3_io_methods* System(const sqlite3_file* file)
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& [system, methods] : m_methods)
            if (&methods->shimmed == file->pMethods)
                return system;
        return nullptr;
    }

    Counts* CountsOf(const sqlite3_file* file)
    {
        const auto name = m_names.find(file);
        return name == m_names.end() ? nullptr : &m_files[name->second];
    }

    static int Sync(sqlite3_file* file, int flags)
    {
        DiskShim* self = Instance();
        qint64 covered = 0;
        {
            const std::lock_guard lock(self->m_mutex);
            if (const Counts* counts = self->CountsOf(file))
                covered = counts->writes;
        }
        if (self->m_syncMs > 0 && std::this_thread::get_id() != self->m_spared) {
            ++self->m_syncing;
            std::this_thread::sleep_for(std::chrono::milliseconds(self->m_syncMs.load()));
            --self->m_syncing;
        }
        const int result = self->System(file)->xSync(file, flags);
        if (result == SQLITE_OK) {
            const std::lock_guard lock(self->m_mutex);
            if (Counts* counts = self->CountsOf(file))
                counts->synced = std::max(counts->synced, covered);
        }
        return result;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        DiskShim* self = Instance();
        if (self->m_failWrites)
            return SQLITE_IOERR_WRITE;
        const int result = self->System(file)->xWrite(file, data, amount, offset);
        const std::lock_guard lock(self->m_mutex);
        if (Counts* counts = self->CountsOf(file))
            ++counts->writes;
        return result;
    }

    static int Close(sqlite3_file* file)
    {
        DiskShim* self = Instance();
        const sqlite3_io_methods* system = self->System(file);
        {
            const std::lock_guard lock(self->m_mutex);
            self->m_names.erase(file);
        }
        return system->xClose(file);
    }

    sqlite3_vfs* m_system;
    sqlite3_vfs m_vfs;
    std::mutex m_mutex;
    std::map<const sqlite3_io_methods*, std::unique_ptr<Methods>> m_methods;
    std::map<const sqlite3_file*, std::string> m_names; ///< Of the files open now.
    std::map<std::string, Counts> m_files;              ///< By path, for as long as the shim lives.
    std::atomic<int> m_syncMs = 0;
    std::atomic<std::thread::id> m_spared;
    std::atomic<int> m_syncing = 0;
    std::atomic<bool> m_failWrites = false;
};
