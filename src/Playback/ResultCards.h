#pragma once

#include "Common/Export.h"
#include "KWX/RecordFile.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QPen>

#include <string>

class QGraphicsDelayLoadPicItem;

namespace VeskGUI {
class VeskCheckBoxItem;
class VeskSimpleTextItem;
} // namespace VeskGUI

/// The base of the query result cards: a rectangle item with a kind (device or local file, record or picture) and
/// two sizes, a list row (layout mode 0) and a large card (1). Cards are selectable; their check boxes toggle
/// themselves and the view reports both. GUI thread only.
class AMBREL_EXPORT BackgroundItem : public QGraphicsRectItem
{
public:
    enum SourceType
    {
        FromDevice = 0,
        FromLocalFile = 1
    };
    enum ContentType
    {
        Record = 0,
        Picture = 1
    };
    static constexpr int kLargeCard = 1;

    BackgroundItem(qreal x, qreal y, qreal width, qreal height, QGraphicsItem* parent = nullptr);

    /// Takes the size of the mode.
    virtual void SetLayoutMode(int mode);
    virtual void LayoutChildren() {}
    virtual bool IsChecked() const { return false; }
    virtual void SetChecked(bool checked) = 0;

    int GetSourceType() const { return m_sourceType; }
    int GetContentType() const { return m_contentType; }
    int LayoutMode() const { return m_layoutMode; }
    void SetPen(const QPen& pen) { m_pen = pen; }
    void SetTag(const std::string& tag) { m_tag = tag; }

    QRectF boundingRect() const override { return rect(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    BackgroundItem(int source, int content, qreal x, qreal y, qreal width, qreal height, QGraphicsItem* parent);
    /// The card's body, its bottom line and children, without a selection mark.
    void PaintBody(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget, const QColor& lightBrush,
                   const QColor& darkBrush);
    /// The selected card's mark.
    static void PaintSelected(QPainter* painter, const QRectF& rect);
    static QPen TextPen();
    /// The rectangle item's own size for a mode.
    QRectF Sized(qreal width, qreal height) const;

private:
    QPen m_pen{Qt::transparent};
    std::string m_tag;
    int m_layoutMode = 0;
    const int m_sourceType;
    const int m_contentType;
};

/// A record file on a device: check box, record-type icon, channel name, start, duration and size.
class AMBREL_EXPORT DeviceRecordItem : public BackgroundItem
{
public:
    /// The layout mask bits of the record types.
    enum RecordTypeValue
    {
        NoType = 0,
        Normal = 1,
        Motion = 14,
        CarId = 128
    };

    /// The two pictures are not used: the check box draws itself.
    DeviceRecordItem(qreal x, qreal y, qreal width, qreal height, const QPixmap* uncheckedPicture,
                     const QPixmap* checkedPicture, QGraphicsItem* parent = nullptr);
    ~DeviceRecordItem() override;

    void UpdateItemSize();
    void SetPixmap(const QPixmap& picture);
    void SetChannelName(const QString& name);
    void SetChannelId(const QString& cameraId) { m_channelId = cameraId; }
    QString GetChannelId() const { return m_channelId; }
    /// Copies the record, a KWX::RecordFileInfo of the owner's, which the view reports back. Null or the same
    /// pointer again is ignored.
    void SetRecordInfo(void* record);
    void* GetRecordInfo() const { return m_record; }
    /// A RecordTypeValue.
    int GetRecordType() const;
    /// Seconds since 1970 of the local start time.
    uint GetStartTime() const;
    /// The texts shown: name, start, duration and size.
    QStringList Texts() const;

    bool IsChecked() const override;
    void SetChecked(bool checked) override;
    void LayoutChildren() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void UpdateTexts();

    VeskGUI::VeskSimpleTextItem* m_duration;
    VeskGUI::VeskSimpleTextItem* m_name;
    VeskGUI::VeskSimpleTextItem* m_start;
    VeskGUI::VeskSimpleTextItem* m_size;
    QGraphicsPixmapItem* m_icon;
    VeskGUI::VeskCheckBoxItem* m_checkBox;
    QString m_channelName;
    QString m_channelId;
    void* m_record = nullptr;
    KWX::RecordFileInfo m_recordCopy{};
};

/// A record file on the local disk: check box, icon or thumbnail, four texts and the record-file id.
class AMBREL_EXPORT LocalRecordItem : public BackgroundItem
{
public:
    LocalRecordItem(qreal x, qreal y, qreal width, qreal height, const QPixmap* uncheckedPicture,
                    const QPixmap* checkedPicture, QGraphicsItem* parent = nullptr);

    void SetThumbnail(const QPixmap& picture);
    /// Read on the loader thread of local records.
    void SetPictureFile(const QString& path);
    void SetIcon(const QPixmap& icon);
    void SetTexts(const QString& t1, const QString& t2, const QString& t3, const QString& t4);
    /// Texts 1 and 3, which a search looks at.
    void GetTexts(QString& t1, QString& t3) const;
    void SetRecordFileID(int id) { m_recordFileId = id; }
    int GetRecordFileID() const { return m_recordFileId; }

    bool IsChecked() const override;
    void SetChecked(bool checked) override;
    void LayoutChildren() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QGraphicsDelayLoadPicItem* m_thumbnail;
    QGraphicsPixmapItem* m_icon;
    VeskGUI::VeskSimpleTextItem* m_texts[4];
    VeskGUI::VeskCheckBoxItem* m_checkBox;
    int m_recordFileId = -1;
};

/// A picture stored on a device: check box, icon and four texts.
class AMBREL_EXPORT DevicePictureItem : public BackgroundItem
{
public:
    DevicePictureItem(qreal x, qreal y, qreal width, qreal height, const QPixmap* uncheckedPicture,
                      const QPixmap* checkedPicture, QGraphicsItem* parent = nullptr);

    void SetTexts(const QString& t1, const QString& t2, const QString& t3, const QString& t4);
    void GetTexts(QString& t1, QString& t2, QString& t3) const;
    void SetPixmap(const QPixmap& picture);

    bool IsChecked() const override;
    void SetChecked(bool checked) override;
    void LayoutChildren() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    VeskGUI::VeskSimpleTextItem* m_texts[4];
    QGraphicsPixmapItem* m_icon;
    VeskGUI::VeskCheckBoxItem* m_checkBox;
};

/// A picture file on the local disk: icon and four texts, or a large card with a thumbnail read on the loader
/// thread of local pictures. It has no check box.
class AMBREL_EXPORT LocalPictureItem : public BackgroundItem
{
public:
    LocalPictureItem(qreal x, qreal y, qreal width, qreal height, QGraphicsItem* parent = nullptr);

    void SetTexts(const QString& t1, const QString& t2, const QString& t3, const QString& t4);
    void GetTexts(QString& t1, QString& t2, QString& t3) const;
    void SetIcon(const QPixmap& icon);
    void SetThumbnail(const QPixmap& picture);
    void SetPictureFile(const QString& path);

    void SetChecked(bool) override {}
    void LayoutChildren() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QGraphicsDelayLoadPicItem* m_thumbnail;
    QGraphicsPixmapItem* m_icon;
    VeskGUI::VeskSimpleTextItem* m_texts[4];
};

/// A two-picture check box that keeps its state when the user lacks the export right on its channel.
class AMBREL_EXPORT CheckBoxItem : public QGraphicsPixmapItem
{
public:
    CheckBoxItem(const QPixmap& unchecked, const QPixmap& checked, QGraphicsItem* parent = nullptr);

    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked);
    /// The channel whose export right a click needs; empty for none.
    void SetCameraId(const QString& cameraId) { m_cameraId = cameraId; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool m_checked = false;
    QPixmap m_unchecked;
    QPixmap m_checkedPicture;
    QString m_cameraId;
};
