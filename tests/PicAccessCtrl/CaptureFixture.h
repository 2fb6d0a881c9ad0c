/*
 * Puts camera pictures and their ports on screen for the capture tests and reads back what a
 * capture left behind. The constructor points the capture and record settings at scratch folders;
 * Show and SilentPort then open ports in windows and note both, so that the destructor can release
 * them. FilesIn and PictureRecords read the disk and the database afresh at each call, which lets
 * a test poll them until an asynchronous capture has landed.
 */
#pragma once

#include "Common/Sqlite.h"
#include "KWX/RealStream.h"
#include "KWX/Render.h"
#include "ResourceManager/ResourceManager.h"
#include "System/qsystem.h"
#include "host/media/CaptureComponent.h"
#include "host/media/RenderComponent.h"
#include "support/Files.h"
#include "support/HostFixture.h"
#include "support/Prompts.h"
#include "support/Wait.h"

#include <QDir>
#include <QImage>
#include <QWidget>

/// Cameras shown in windows of their own, with capture and record folders in the scratch folder.
class CaptureFixture : public HostFixture
{
protected:
    struct Shown
    {
        QString cameraId;
        int port = 0;
    };

    CaptureFixture()
    {
        QSystem* system = QSystem::GetInstance();
        system->m_SystemSetting.m_strCapturePath = m_captureFolder;
        system->m_SystemSetting.m_strRecordPath = m_recordFolder;
    }

    ~CaptureFixture() override
    {
        // The reserve is set through a static function and outlives the fixture, so a test that
        // raised it to fake a full disk must not leave it raised for the next one.
        ResourceManager::CResourceManager::SetFreeSpaceReserve(kDefaultReserve);
        // Ports go before windows: each port was opened on a window's native handle, which dies
        // with the window.
        for (const Shown& shown : m_shown)
            m_render.FreePort(shown.port);
        qDeleteAll(m_windows);
    }

    /// A camera whose picture its own window shows, once the port knows the picture's size.
    Shown Show(const std::string& name, const QString& pattern = "pattern:320x240:blue")
    {
        Shown shown{AddCamera(name, pattern)};
        auto* window = new QWidget;
        window->resize(320, 240);
        window->show();
        m_windows << window;
        const int session = m_modules.pRealStreamModule->GetStream(qPrintable(shown.cameraId), KWX::StreamMain,
                                                                   host::media::kLiveSink, nullptr, nullptr, -1, -1);
        EXPECT_EQ(m_render.OpenRender(1, window->winId(), session, &shown.port), KWX::kOk);
        // The two sizes are thrown away; only the result code matters, since it turns to kOk once
        // the port has a picture.
        EXPECT_TRUE(WaitUntil([&] {
            int width = 0;
            int height = 0;
            return m_render.GetPictureSize(shown.port, &width, &height) == KWX::kOk;
        }));
        m_shown << shown;
        return shown;
    }

    /// A port with a window and no video, which never has a picture.
    int SilentPort()
    {
        auto* window = new QWidget;
        window->show();
        m_windows << window;
        int port = 0;
        EXPECT_EQ(m_render.SetPlayParam(1, window->winId(), &port), KWX::kOk);
        m_shown << Shown{{}, port};
        return port;
    }

    static QStringList FilesIn(const QString& folder)
    {
        // Names come in QDir's default order, by name, and a folder that does not exist gives an
        // empty list.
        QStringList found;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            found << file.fileName();
        return found;
    }

    /// device name, channel name and file name of every picture record, oldest first.
    static QStringList PictureRecords()
    {
        QStringList rows;
        const Common::SqliteConnection database = Common::OpenSqlite(host::media::CaptureComponent::DatabasePath());
        // Before the first record the database or its table may not exist yet; that counts as no
        // records, so a test can ask at any time.
        if (!database || !Common::SqliteHasColumn(database.get(), "picture", "file_name"))
            return rows;
        Common::SqliteStatement query(database.get(), "SELECT device_name, channel_name, file_name FROM picture");
        while (query.Next())
            rows << query.Text(0) + '|' + query.Text(1) + '|' + query.Text(2);
        return rows;
    }

    static std::string Text(const QStringList& texts) { return texts.join(" | ").toStdString(); }

    static constexpr qint64 kDefaultReserve = 1024 * 1024;

    host::media::RenderComponent& m_render = m_host.Media().Render();
    VeskPluginAPI::IMoudleManager& m_modules = m_host.Modules();
    const QString m_captureFolder = TempPath("captures");
    const QString m_recordFolder = TempPath("records");
    QList<QWidget*> m_windows;
    QList<Shown> m_shown;
    NoticeRecorder m_notices;
};
