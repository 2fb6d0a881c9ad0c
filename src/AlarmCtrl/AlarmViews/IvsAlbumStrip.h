#pragma once

#include "AlarmCtrl/AlarmViews/QPicLoaderThread.h"
#include "Common/Export.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <deque>
#include <memory>

class QIvsPicWidget;
class QIvsRuleParser;

namespace Ambrel {
class IvsRuleReader;
}

/// The thumbnail strip that both IVS albums share: thumbnails newest first in a grid of three columns (or one large
/// one), pictures loaded off the GUI thread for the thumbnails in view only, scaled to the thumbnail's size there, and
/// a selection. Each thumbnail's rule file is read once, on a thread of its own, before its picture is asked for.
/// GUI thread, except NotifyPicLoaded, which the loader calls.
class AMBREL_EXPORT IvsAlbumStrip : public QWidget, public IPicLoaderListener
{
    Q_OBJECT

public:
    /// What tells the two albums' strips apart.
    struct Look
    {
        QSize thumbnail;
        QSize largeThumbnail;
        QPoint largePosition;
        int columnStep = 0; ///< from one column's left edge to the next
        int rowStep = 0;
        int largeHeight = 0;
        QImage placeholder;
        int placeholderMode = 0;
        bool loadedShowsRule = false;
    };

    static constexpr int kColumns = 3;
    static constexpr int kMargin = 15;
    /// The alarm type whose picture lies in a part of its file.
    static constexpr int kTargetRecognition = 579;

    /// How a thumbnail's picture is read, from its rule file.
    struct ReadPlan
    {
        bool part = false;
        int offset = 0;
        int length = 0;
    };

    ~IvsAlbumStrip() override;

    void AddPic(int index, QString rulePath, QString picturePath, QString toolTip);
    /// Places every thumbnail and asks for the pictures of those in view of `view`.
    void UpdatePos(QWidget* view);
    void Clear();

    int Count() const { return int(m_thumbnails.size()); }
    /// The thumbnail at this place, the newest first; null outside.
    QIvsPicWidget* At(int position) const;
    QIvsPicWidget* Selected() const { return m_selected; }
    QPicLoaderThread& Loader() const { return *m_loader; }

    void NotifyPicLoaded(const QString& path, const QImage& image, bool ok) override;

signals:
    void sgnOnPicLoader(QString strPath, QImage imgPic);
    void sgnClicked(int index);
    void sgnDblClicked(int index);

public slots:
    void OnPicLoader(QString strPath, QImage imgPic);
    void OnClicked();

protected:
    IvsAlbumStrip(bool large, int capacity, Look look, QWidget* parent);

private:
    QSize ThumbnailSize() const { return m_large ? m_look.largeThumbnail : m_look.thumbnail; }
    void Delete(QIvsPicWidget* thumbnail);
    bool InView(QIvsPicWidget* thumbnail, QWidget* view) const;
    void Request(QIvsPicWidget* thumbnail, const ReadPlan& plan);
    /// On the GUI thread, once the thumbnail's rule file is read.
    void OnRuleRead(const QPointer<QIvsPicWidget>& thumbnail, const ReadPlan& plan, const QIvsRuleParser& rule);

    std::unique_ptr<QPicLoaderThread> m_loader;
    std::unique_ptr<Ambrel::IvsRuleReader> m_rules;
    const bool m_large;
    const int m_capacity;
    const Look m_look;
    const QSize m_pictureSize; ///< what the loader scales pictures to; read on its thread
    QIvsPicWidget* m_selected = nullptr;
    std::deque<QIvsPicWidget*> m_thumbnails;
    QHash<const QIvsPicWidget*, ReadPlan> m_plans;
    QPointer<QWidget> m_view; ///< the view of the last UpdatePos
    QMetaObject::Connection m_loaded;
};

/// The strip of the IVS alarm album: 220 x 175 thumbnails with their objects boxed.
class AMBREL_EXPORT QIvsAlarmAtlas : public IvsAlbumStrip
{
    Q_OBJECT
public:
    QIvsAlarmAtlas(bool large, int capacity, QWidget* parent = nullptr);
};

/// The strip of the face album: 130 x 110 thumbnails without boxes.
class AMBREL_EXPORT QIvsFaceAtlas : public IvsAlbumStrip
{
    Q_OBJECT
public:
    QIvsFaceAtlas(bool large, int capacity, QWidget* parent = nullptr);
};
