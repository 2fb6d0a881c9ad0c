#pragma once

#include "JorvSdk/DataSearchFind.h"

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <unordered_set>

namespace Ambrel {

/// The heap copies of face-recognition pages on their way, by a queued signal, from the SDK's thread to the
/// extractor's, whose slot takes each over. Those still queued when the extractor goes are freed with this.
/// Callable from any thread.
class FacePages
{
public:
    using Record = JorvSdk::STRUCT_MEDIAFILE_FACERECOGNITION_INFO;

    FacePages() = default;
    ~FacePages();
    Q_DISABLE_COPY(FacePages)

    /// A copy of `count` records, in room for one at least, kept here until it is taken.
    Record* Copy(const Record* records, int count);
    /// Hands the page to the caller, who owns it from now on, also when this did not make it.
    std::unique_ptr<Record[]> Take(Record* records);

private:
    std::mutex m_mutex;
    std::unordered_set<Record*> m_queued;
};

} // namespace Ambrel
