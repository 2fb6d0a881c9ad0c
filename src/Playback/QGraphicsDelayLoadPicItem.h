#pragma once

#include <QGraphicsPixmapItem>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QThread>

#include <atomic>

class QImage;

/// A thumbnail that has its picture file read off the GUI thread. Loader kinds 0 and 1 each have a loader thread;
/// any other kind has none. GUI thread only.
class QGraphicsDelayLoadPicItem : public QObject, public QGraphicsPixmapItem
{
    Q_OBJECT
public:
    static constexpr int kWidth = 176;
    static constexpr int kHeight = 110;

    QGraphicsDelayLoadPicItem(int loaderKind, QGraphicsItem* parent = nullptr);
    ~QGraphicsDelayLoadPicItem() override;

    /// 0 once the file is asked for (or is already the one shown); -1 for a kind without a loader.
    int SetPicFile(const QString& path);
    QString PicFile() const { return m_path; }
    /// Shows the picture at thumbnail size.
    void SetLoadedPixmap(const QPixmap& picture);

signals:
    void SignalDestroyed(QObject* item);

private:
    QString m_path;
    const int m_loaderKind;
};

/// Reads picture files on the loader thread, one request at a time.
class PicLoadWorker : public QObject
{
    Q_OBJECT
public:
    explicit PicLoadWorker(QObject* parent = nullptr);

    int StartLoad(const QString& path);
    /// Callable from any thread; the worker delivers nothing more afterwards.
    void Stop() { m_stopped = true; }

signals:
    void SignalPicLoaded(QString path, QSharedPointer<QImage> image, bool loaded);
    void SignalStartLoad(QString path);

public slots:
    void OnLoad(QString path);

private:
    std::atomic<bool> m_stopped{false};
};

/// The loader thread of one kind: reads each waited-for file once and hands the picture to every item that waits
/// for it. The object lives on the GUI thread, its worker on the thread.
class PicLoadThread : public QThread
{
    Q_OBJECT
public:
    /// Made on first use; null for a kind other than 0 and 1.
    static PicLoadThread* GetLoadThread(int loaderKind);
    /// Stops and deletes both threads.
    static void ReleaseLoadThreads();

    explicit PicLoadThread(QObject* parent = nullptr);
    ~PicLoadThread() override;

    /// The item waits for the new path instead of the old one. -1 for a null item.
    int RequestLoad(QGraphicsDelayLoadPicItem* item, const QString& newPath, const QString& oldPath);
    /// The paths that items wait for.
    QStringList WaitingPaths() const { return m_waiting.keys(); }

private slots:
    void OnPicLoaded(QString path, QSharedPointer<QImage> image, bool loaded);
    void OnItemDestroyed(QObject* object);

private:
    void CreateWorker();
    void StopWorker();

    QMap<QString, QList<QGraphicsDelayLoadPicItem*>> m_waiting;
    PicLoadWorker* m_worker = nullptr;
};
