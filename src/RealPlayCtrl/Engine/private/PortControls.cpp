/*
 * Finds a cell's render port through the record table and drives the render component with it:
 * open mode, picture capture, frame time and sound. A new open mode is recorded only once the
 * component has accepted it. The audio marks and the audio button can follow the request even if
 * the port refuses it, depending on the caller's flags.
 */
#include "RealPlayCtrl/Engine/private/PortControls.h"

#include "KWX/NetTime.h"
#include "KWX/Playback.h"
#include "KWX/Query.h"
#include "KWX/RealStream.h"
#include "KWX/TalkStream.h"
#include "RealPlayCtrl/Engine/private/CellPorts.h"
#include "RealPlayCtrl/Engine/private/Prompt.h"

#include <QCoreApplication>
#include <QPixmap>

#include <limits>

namespace LiveEngine {

int SetStreamOpenMode(EngineContext& context, int cell, long mode)
{
    if (!context.render)
        return PlayError::Unavailable;
    const auto record = context.records.Find(cell);
    if (!record)
        return PlayError::NoRecord;
    if (record->nStreamOpenMode == mode)
        return ResultCode::Ok;
    if (context.render->SetStreamOpenMode(record->nPort, mode) != KWX::kOk)
        return PlayError::OpenModeRefused;
    context.records.Set(cell, &Play_Wnd_Info::nStreamOpenMode, int(mode));
    return ResultCode::Ok;
}

qint64 CaptureBufferSize(KWX::pic_format_e format, int width, int height)
{
    constexpr int kBmpHeaderSize = 54;
    constexpr int kTiffHeaderSize = 1024;
    // Leaves room for the largest factor below, 4, and a header without overflow.
    constexpr qint64 kMaxPixels = std::numeric_limits<qint64>::max() / 8;

    const qint64 pixels = qint64(width) * height;
    if (qAbs(pixels) > kMaxPixels)
        return 0;
    // For 1920 x 1080 there are 2073600 pixels: 8294454 bytes for BMP, 3110400 for JPEG and
    // 6221824 for TIFF.
    switch (format) {
    case KWX::PicFormatBmp:
        return pixels * 4 + kBmpHeaderSize;
    case KWX::PicFormatJpeg:
        return pixels * 3 / 2;
    case KWX::PicFormatTiff:
        return pixels * 3 + kTiffHeaderSize;
    }
    return 0;
}

bool CapturePicture(const EngineContext& context, int cell, KWX::pic_format_e format, QPixmap& picture)
{
    const int port = context.records.PortOf(cell);
    int width = 0;
    int height = 0;
    if (!context.render || port <= 0 || context.render->GetPictureSize(port, &width, &height) != KWX::kOk)
        return false;
    const qint64 size = CaptureBufferSize(format, width, height);
    // The component reports the written length through an `int`, so a larger buffer could not be
    // described.
    if (size <= 0 || size > std::numeric_limits<int>::max())
        return false;

    std::vector<char> buffer(size);
    int length = 0;
    return context.render->CapturePicture(port, buffer.data(), size, &length, format) == KWX::kOk && length > 0 &&
           length <= size && picture.loadFromData(reinterpret_cast<const uchar*>(buffer.data()), uint(length));
}

std::optional<qint64> FrameTime(KWX::IRenderComponent& render, int port)
{
    // Up to this the answer is a code, not a time.
    constexpr qint64 kHighestCode = 100;

    KWX::tagKIV_NET_TIME time;
    if (render.GetFrameTime(port, &time) <= kHighestCode)
        return std::nullopt;
    return KWX::ToDateTime(time).toSecsSinceEpoch();
}

int SwitchSound(EngineContext& context, int cell, int open, bool updateButton, int channel, bool force)
{
    const auto record = context.records.Find(cell);
    if (!context.render || !context.grid || !context.talk || !record || record->nPlayState != PlayState::Playing)
        return ResultCode::Failed;
    const bool opening = open == 1;
    // An open talk blocks closing as well as opening. Only an attempt to open clears the cell's
    // audio marks and tells the user; a close fails silently.
    if (TalkIsOpen(context)) {
        if (opening) {
            context.records.Update(cell, ClearAudioMarks);
            ShowPrompt(QCoreApplication::translate("QRealPlayFunction", "Open audio failed, talk is opening!"));
        }
        return ResultCode::Failed;
    }

    const int result = opening ? context.render->OpenSound(record->nPort, channel)
                               : context.render->CloseSound(record->nPort, channel);
    // With `force` the mark follows the request whatever the port answers; with `updateButton`
    // only on success. With neither, a successful call leaves the mark alone, which `MoveSound`
    // relies on.
    const bool follow = force || (updateButton && result == KWX::kOk);
    // A close that ends in `kFailed` still clears the mark and the button, so they do not go on
    // showing sound.
    const bool wasSilent = open == 0 && result == KWX::kFailed;
    // The mark of the second channel is the caller's to keep.
    if (channel == 0 && (follow || wasSilent)) {
        context.records.Set(cell, &Play_Wnd_Info::nAudioOpen0, open);
        context.grid->SetCheckBtnByID(CellButton::Audio, open != 0);
    }
    if (!follow && opening && result != KWX::kOk)
        ShowPrompt(QCoreApplication::translate("QRealPlayFunction", "Open audio failed."));
    return result;
}

void MoveSound(EngineContext& context, int fromCell, int toCell)
{
    // The order matters: the old cell is silenced before the new one sounds. Each cell's channels
    // come from a copy of its record, taken before its sound is switched.
    for (const auto& [cell, open] : {std::pair(fromCell, 0), std::pair(toCell, 1)}) {
        if (const auto record = context.records.Find(cell)) {
            for (const int channel : SoundingChannels(*record))
                SwitchSound(context, cell, open, false, channel, false);
        }
    }
}

} // namespace LiveEngine
