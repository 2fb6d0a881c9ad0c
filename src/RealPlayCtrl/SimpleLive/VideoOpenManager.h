#pragma once

#include "Common/Export.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <string>

/// The camera open in one window of a live view.
struct RealChnlInfo
{
    std::string cameraId;
    int streamType = 0; ///< -2 to 4 as the caller gives it; -1 in an empty record.
    bool opened = false;
};

/// Which camera, with which stream type, is open in each of the 64 windows of a live view, and which closed ones are
/// to be opened again. It opens and closes nothing itself. GUI thread only.
///
/// Answers 0, or -1 for a window outside 0 to 63 and a refused record.
class AMBREL_EXPORT VideoOpenManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWindowCount = 64;

    explicit VideoOpenManager(QObject* parent = nullptr);
    ~VideoOpenManager() override;

    int GetOpenVideoInfo(int window, RealChnlInfo& info);
    /// Also drops the window's saved record. -1 for an empty id or a stream type outside -2 to 4.
    int AddOpenVideoInfo(int window, std::string cameraId, int streamType);
    /// Empties the window and drops its saved record.
    int RemoveOpenVideoInfo(int window);
    /// Saves the window's record for opening again; the open record stays.
    int SaveRemoveOpenVideoInfo(int window);
    int GetSupportReOpenVideoInfo(QMap<int, RealChnlInfo>& saved);
    /// Opens the saved record again, when there is one.
    int ReplayVideo(int window);
    int ClearAllOpenVideoInfo();
    /// Saved records stay where they are.
    int SwapOpenVideoInfo(int a, int b);
    /// Whether every window from 0 to `window` has a camera.
    bool IsAllWndOpenedVideo(int window);
    /// The highest window with a camera, plus 1; 1 when none has one.
    int GetToOpenWndCount();
    /// Appends the windows whose e-map (stream type -2) has the id.
    int findMapInfo(qint64 id, QList<int>& windows);

private:
    QMap<int, RealChnlInfo> m_mapOpen;
    RealChnlInfo m_emptyInfo;
    QMap<int, RealChnlInfo> m_mapSaved;
};
