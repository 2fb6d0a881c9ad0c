#pragma once

#include <QObject>
#include <QString>

#include <string>

namespace LiveEngine {

/// The engine's signals that its collaborators raise; the engine passes each on as its own signal of the same name.
/// GUI thread.
class EngineSignals : public QObject
{
    Q_OBJECT

signals:
    void sgnOpenVideoNotify(int cell, std::string strCameraId, int nDevType);
    void sgnCloseVideoNotify(int cell, int nDevType, std::string strCameraId);
    void sgnCloseFishWndBindStream();
    void sgnFirstIFrameOccur(int cell);
    void sgnPictureSize(int cell, int width, int height);
    void sgnDigitalSign(int cell);
    void sgnCheckVideoWindow(int cell);
    void sgnInstantReplayOver(int cell);
    void sgnPlaybackFailed(int cell);
    void sgnQueryInfoNotify(int cell);
    void sgnMsg(QString text);
};

} // namespace LiveEngine
