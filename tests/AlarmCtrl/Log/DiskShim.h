#pragma once

#include <sqlite3.h>

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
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

    /// Each sync of a thread other than `spared` takes this long.
    void SlowSyncs(int ms, std::thread::id spared)
    {
        m_spared = spared;
        m_syncMs = ms;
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
            }
            file->pMethods = &methods->shimmed;
        }
        return result;
    }

    const sqlite3_io_methods* System(const sqlite3_file* file)
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& [system, methods] : m_methods)
            if (&methods->shimmed == file->pMethods)
                return system;
        return nullptr;
    }

    static int Sync(sqlite3_file* file, int flags)
    {
        DiskShim* self = Instance();
        if (self->m_syncMs > 0 && std::this_thread::get_id() != self->m_spared) {
            ++self->m_syncing;
            std::this_thread::sleep_for(std::chrono::milliseconds(self->m_syncMs.load()));
            --self->m_syncing;
        }
        return self->System(file)->xSync(file, flags);
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        DiskShim* self = Instance();
        if (self->m_failWrites)
            return SQLITE_IOERR_WRITE;
        return self->System(file)->xWrite(file, data, amount, offset);
    }

    sqlite3_vfs* m_system;
    sqlite3_vfs m_vfs;
    std::mutex m_mutex;
    std::map<const sqlite3_io_methods*, std::unique_ptr<Methods>> m_methods;
    std::atomic<int> m_syncMs = 0;
    std::atomic<std::thread::id> m_spared;
    std::atomic<int> m_syncing = 0;
    std::atomic<bool> m_failWrites = false;
};
