#pragma once

#include "Common/Export.h"

#include <deque>
#include <mutex>

/// A bounded queue of whole frames, oldest first. Callable from any thread.
class AMBREL_EXPORT CircularBuffer
{
    Q_DISABLE_COPY(CircularBuffer)

public:
    /// A negative limit is no limit; with 0 nothing is stored.
    explicit CircularBuffer(int frameLimit);
    ~CircularBuffer();

    /// Appends a copy. The oldest frame goes first if the buffer is full, or if it was read and not popped.
    /// Returns the length, or 0 if nothing was stored.
    quint64 write(const char* bytes, quint64 length);
    /// The oldest frame, or null. It stays in the buffer, and is valid until a pop or a write removes it.
    char* readOneFrame(quint64& length);
    /// False if there is no frame.
    bool popOneFrame();
    /// In bytes, not frames.
    quint64 size() const;

private:
    /// Owns the bytes of one frame, which come from a pool that all buffers share.
    struct data_cach
    {
        explicit data_cach(quint64 size);
        ~data_cach();
        Q_DISABLE_COPY(data_cach)

        char* const bytes;
        const quint64 length;
    };

    void RemoveOldest();

    const quint64 m_frameLimit;
    mutable std::mutex m_mutex;
    std::deque<data_cach> m_frames;
    quint64 m_byteTotal = 0;
    bool m_handedOut = false;
};
