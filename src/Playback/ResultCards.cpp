#include "Playback/ResultCards.h"

#include "Common/ModuleManager.h"
#include "Common/qcommon.h"
#include "KWX/NetTime.h"
#include "Playback/QGraphicsDelayLoadPicItem.h"
#include "Playback/ResultColours.h"
#include "UICommonMdl/Skin.h"
#include "VeskGUI/VeskGraphicsItems.h"
#include "VeskGUI/VeskSkin.h"
#include "VeskPluginAPI/IMoudleManager.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cstring>

namespace {

constexpr quint32 kExportRight = 128;
constexpr int kRecordLoaderKind = 0;
constexpr int kPictureLoaderKind = 1;

int LocalBytes(const QString& text)
{
    return text.toLocal8Bit().size();
}

VeskGUI::VeskSimpleTextItem* Text(QGraphicsItem* parent, const QPen& pen)
{
    auto* text = new VeskGUI::VeskSimpleTextItem(QString(), parent);
    text->SetTextPen(pen);
    return text;
}

void Place(VeskGUI::VeskSimpleTextItem* text, qreal x, qreal y, qreal width)
{
    text->setPos(x, y);
    text->SetRect(QRectF(0, 0, width, 20));
}

void TipWhenLong(VeskGUI::VeskSimpleTextItem* text, int bytes)
{
    if (LocalBytes(text->text()) >= bytes)
        text->setToolTip(text->text());
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("CheckBoxItem", text);
}

} // namespace

// BackgroundItem

BackgroundItem::BackgroundItem(qreal x, qreal y, qreal width, qreal height, QGraphicsItem* parent)
    : BackgroundItem(FromDevice, Record, x, y, width, height, parent)
{}

BackgroundItem::BackgroundItem(int source, int content, qreal x, qreal y, qreal width, qreal height,
                               QGraphicsItem* parent)
    : QGraphicsRectItem(x, y, width, height, parent)
    , m_sourceType(source)
    , m_contentType(content)
{
    setFlag(QGraphicsItem::ItemIsSelectable);
}

void BackgroundItem::SetLayoutMode(int mode)
{
    m_layoutMode = mode;
    setRect(boundingRect());
    LayoutChildren();
}

QRectF BackgroundItem::Sized(qreal width, qreal height) const
{
    QRectF sized = rect();
    sized.setSize({width, height});
    return sized;
}

QPen BackgroundItem::TextPen()
{
    return QPen(UICommonMdl::Skin::IsLight() ? QColor("#4A4A4A") : QColor(216, 216, 216));
}

void BackgroundItem::PaintBody(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget,
                               const QColor& lightBrush, const QColor& darkBrush)
{
    painter->setBrush(UICommonMdl::Skin::IsLight() ? lightBrush : darkBrush);
    painter->setPen(UICommonMdl::Skin::IsLight() ? QColor("#CCCCCC") : QColor(36, 37, 40));
    painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
    // A default option, so that Qt draws no selection outline of its own.
    const QStyleOptionGraphicsItem plain;
    // Children are placed when the mode or the texts change, never here: moving them schedules another paint.
    QGraphicsRectItem::paint(painter, &plain, widget);
}

void BackgroundItem::PaintSelected(QPainter* painter, const QRectF& rect)
{
    painter->setBrush(UICommonMdl::Skin::IsLight() ? QColor("#E4E7EC") : QColor("#1d1f23"));
    painter->setPen(QColor("#29465a"));
    painter->drawRect(rect);
}

void BackgroundItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    PaintBody(painter, option, widget, QColor(kResultListLight), QColor(kResultListDark));
    if (option->state & QStyle::State_Selected) {
        painter->setPen(Qt::red);
        painter->drawRect(option->rect);
    }
}

// DeviceRecordItem

DeviceRecordItem::DeviceRecordItem(qreal x, qreal y, qreal width, qreal height, const QPixmap*, const QPixmap*,
                                   QGraphicsItem* parent)
    : BackgroundItem(FromDevice, Record, x, y, width, height, parent)
    , m_duration(Text(this, TextPen()))
    , m_name(Text(this, TextPen()))
    , m_start(Text(this, TextPen()))
    , m_size(Text(this, TextPen()))
    , m_icon(new QGraphicsPixmapItem(this))
    , m_checkBox(new VeskGUI::VeskCheckBoxItem(this))
{
    LayoutChildren();
}

DeviceRecordItem::~DeviceRecordItem()
{
    for (QGraphicsItem* child : childItems())
        delete child;
}

void DeviceRecordItem::UpdateItemSize()
{
    prepareGeometryChange();
    setRect(Sized(172, LayoutMode() == kLargeCard ? 200 : 100));
}

QRectF DeviceRecordItem::boundingRect() const
{
    return Sized(172, LayoutMode() == kLargeCard ? 200 : 100);
}

void DeviceRecordItem::SetPixmap(const QPixmap& picture)
{
    m_icon->setPixmap(picture);
}

void DeviceRecordItem::SetChannelName(const QString& name)
{
    m_channelName = name;
}

void DeviceRecordItem::SetRecordInfo(void* record)
{
    if (!record || record == m_record)
        return;
    m_record = record;
    std::memcpy(&m_recordCopy, record, sizeof m_recordCopy);
    UpdateTexts();
}

int DeviceRecordItem::GetRecordType() const
{
    switch (m_recordCopy.recordType) {
    case 0:
        return Normal;
    case 1:
    case 2:
    case 5:
        return Motion;
    case 3:
        return CarId;
    default:
        return NoType;
    }
}

uint DeviceRecordItem::GetStartTime() const
{
    return uint(KWX::ToDateTime(m_recordCopy.startTime).toSecsSinceEpoch());
}

QStringList DeviceRecordItem::Texts() const
{
    return {m_name->text(), m_start->text(), m_duration->text(), m_size->text()};
}

void DeviceRecordItem::UpdateTexts()
{
    m_name->setText(m_channelName);
    m_name->SetRect(QRectF(0, 0, 125, 20));
    m_name->setToolTip(m_channelName);

    const QDateTime start = KWX::ToDateTime(m_recordCopy.startTime);
    const QString startText = start.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    m_start->setText(startText);
    m_start->setToolTip(startText);

    const quint32 seconds =
        quint32(KWX::ToDateTime(m_recordCopy.endTime).toSecsSinceEpoch()) - quint32(start.toSecsSinceEpoch());
    const QString duration = QString::asprintf("%02u:%02u:%02u", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    m_duration->setText(duration);
    m_duration->setToolTip(duration);

    const QString size = QString::number(m_recordCopy.sizeKB / 1024.0, 'f', 2) + QStringLiteral("MB");
    m_size->setText(size);
    m_size->setToolTip(size);
    LayoutChildren();
}

bool DeviceRecordItem::IsChecked() const
{
    return m_checkBox->IsChecked();
}

void DeviceRecordItem::SetChecked(bool checked)
{
    m_checkBox->SetChecked(checked);
}

void DeviceRecordItem::LayoutChildren()
{
    if (LayoutMode() == kLargeCard) {
        m_checkBox->setPos(10, 10);
        m_icon->setPos(180, 10);
        m_name->setPos(10, 110);
        Place(m_duration, 150, 110, 160);
        Place(m_start, 10, 132, 160);
        Place(m_size, 150, 132, 160);
    } else {
        m_checkBox->setPos(2, 12);
        m_icon->setPos(24, 10);
        m_name->setPos(54, 8);
        Place(m_start, 54, 30, 133);
        Place(m_duration, 54, 52, 133);
        Place(m_size, 54, 74, 133);
    }
}

void DeviceRecordItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    BackgroundItem::paint(painter, option, widget);
    if (option->state & QStyle::State_Selected)
        PaintSelected(painter, option->rect);
}

// LocalRecordItem

LocalRecordItem::LocalRecordItem(qreal x, qreal y, qreal width, qreal height, const QPixmap*, const QPixmap*,
                                 QGraphicsItem* parent)
    : BackgroundItem(FromLocalFile, Record, x, y, width, height, parent)
    , m_thumbnail(new QGraphicsDelayLoadPicItem(kRecordLoaderKind, this))
    , m_icon(new QGraphicsPixmapItem(this))
    , m_texts{Text(this, TextPen()), Text(this, TextPen()), Text(this, TextPen()), Text(this, TextPen())}
    , m_checkBox(new VeskGUI::VeskCheckBoxItem(this))
{
    SetLayoutMode(kLargeCard);
}

QRectF LocalRecordItem::boundingRect() const
{
    return Sized(180, LayoutMode() == kLargeCard ? 188 : 80);
}

void LocalRecordItem::SetThumbnail(const QPixmap& picture)
{
    m_thumbnail->setPixmap(picture);
}

void LocalRecordItem::SetPictureFile(const QString& path)
{
    m_thumbnail->SetPicFile(path);
}

void LocalRecordItem::SetIcon(const QPixmap& icon)
{
    m_icon->setPixmap(icon);
}

void LocalRecordItem::SetTexts(const QString& t1, const QString& t2, const QString& t3, const QString& t4)
{
    const QString texts[] = {t1, t2, t3, t4};
    for (int i = 0; i < 4; ++i)
        m_texts[i]->setText(texts[i]);
    LayoutChildren(); // the tool tips depend on the texts
}

void LocalRecordItem::GetTexts(QString& t1, QString& t3) const
{
    t1 = m_texts[0]->text();
    t3 = m_texts[2]->text();
}

bool LocalRecordItem::IsChecked() const
{
    return m_checkBox->IsChecked();
}

void LocalRecordItem::SetChecked(bool checked)
{
    m_checkBox->SetChecked(checked);
}

void LocalRecordItem::LayoutChildren()
{
    const bool large = LayoutMode() == kLargeCard;
    m_checkBox->setPos(large ? QPointF(2, 124) : QPointF(25, 10));
    m_icon->setPos(5, 15);
    m_icon->setVisible(!large);
    m_thumbnail->setPos(2, 10);
    m_thumbnail->setVisible(large);
    for (int i = 0; i < 4; ++i)
        Place(m_texts[i], large ? 20 : 45, large ? 124 + 16 * i : 10 + 16 * i, large ? 160 : 133);
    TipWhenLong(m_texts[0], 24);
}

void LocalRecordItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    PaintBody(painter, option, widget, QColor(kResultListLight), QColor(kResultListDark));
    if (option->state & QStyle::State_Selected)
        PaintSelected(painter, option->rect);
}

// DevicePictureItem

DevicePictureItem::DevicePictureItem(qreal x, qreal y, qreal width, qreal height, const QPixmap*, const QPixmap*,
                                     QGraphicsItem* parent)
    : BackgroundItem(FromDevice, Picture, x, y, width, height, parent)
    , m_texts{Text(this, TextPen()), Text(this, TextPen()), Text(this, TextPen()), Text(this, TextPen())}
    , m_icon(new QGraphicsPixmapItem(this))
    , m_checkBox(new VeskGUI::VeskCheckBoxItem(this))
{
    LayoutChildren();
}

QRectF DevicePictureItem::boundingRect() const
{
    return Sized(165, 92);
}

void DevicePictureItem::SetTexts(const QString& t1, const QString& t2, const QString& t3, const QString& t4)
{
    const QString texts[] = {t1, t2, t3, t4};
    for (int i = 0; i < 4; ++i) {
        m_texts[i]->setText(texts[i]);
        m_texts[i]->SetRect(QRectF(0, 0, 125, 20));
    }
    TipWhenLong(m_texts[0], 20);
    TipWhenLong(m_texts[1], 20);
}

void DevicePictureItem::GetTexts(QString& t1, QString& t2, QString& t3) const
{
    t1 = m_texts[0]->text();
    t2 = m_texts[1]->text();
    t3 = m_texts[2]->text();
}

void DevicePictureItem::SetPixmap(const QPixmap& picture)
{
    m_icon->setPixmap(picture);
}

bool DevicePictureItem::IsChecked() const
{
    return m_checkBox->IsChecked();
}

void DevicePictureItem::SetChecked(bool checked)
{
    m_checkBox->SetChecked(checked);
}

void DevicePictureItem::LayoutChildren()
{
    m_checkBox->setPos(2, 10);
    m_icon->setPos(20, 10);
    m_texts[0]->setPos(LayoutMode() == kLargeCard ? 40 : 41, 8);
    for (int i = 1; i < 4; ++i)
        m_texts[i]->setPos(40, 8 + 20 * i);
}

void DevicePictureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    BackgroundItem::paint(painter, option, widget);
    if (option->state & QStyle::State_Selected)
        PaintSelected(painter, option->rect);
}

// LocalPictureItem

LocalPictureItem::LocalPictureItem(qreal x, qreal y, qreal width, qreal height, QGraphicsItem* parent)
    : BackgroundItem(FromLocalFile, Picture, x, y, width, height, parent)
    , m_thumbnail(new QGraphicsDelayLoadPicItem(kPictureLoaderKind, this))
    , m_icon(new QGraphicsPixmapItem(this))
    , m_texts{Text(this, TextPen()), Text(this, TextPen()), Text(this, TextPen()), Text(this, TextPen())}
{
    SetLayoutMode(kLargeCard);
}

QRectF LocalPictureItem::boundingRect() const
{
    return Sized(180, LayoutMode() == kLargeCard ? 184 : 80);
}

void LocalPictureItem::SetTexts(const QString& t1, const QString& t2, const QString& t3, const QString& t4)
{
    const QString texts[] = {t1, t2, t3, t4};
    for (int i = 0; i < 4; ++i)
        m_texts[i]->setText(texts[i]);
    LayoutChildren(); // the tool tips depend on the texts
}

void LocalPictureItem::GetTexts(QString& t1, QString& t2, QString& t3) const
{
    t1 = m_texts[0]->text();
    t2 = m_texts[1]->text();
    t3 = m_texts[2]->text();
}

void LocalPictureItem::SetIcon(const QPixmap& icon)
{
    m_icon->setPixmap(icon);
}

void LocalPictureItem::SetThumbnail(const QPixmap& picture)
{
    m_thumbnail->setPixmap(picture);
}

void LocalPictureItem::SetPictureFile(const QString& path)
{
    m_thumbnail->SetPicFile(path);
}

void LocalPictureItem::LayoutChildren()
{
    const bool large = LayoutMode() == kLargeCard;
    m_icon->setPos(2, 10);
    m_icon->setVisible(!large);
    m_thumbnail->setPos(2, 10);
    m_thumbnail->setVisible(large);
    for (int i = 0; i < 4; ++i)
        Place(m_texts[i], large ? 2 : 20, large ? 118 + 16 * i : 8 + 18 * i, large ? 180 : 160);
    TipWhenLong(m_texts[0], large ? 28 : 24);
    TipWhenLong(m_texts[1], large ? 28 : 24);
}

void LocalPictureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    PaintBody(painter, option, widget, QColor(kResultListLight), QColor(42, 43, 46));
    if (option->state & QStyle::State_Selected)
        PaintSelected(painter, option->rect);
}

// CheckBoxItem

CheckBoxItem::CheckBoxItem(const QPixmap& unchecked, const QPixmap& checked, QGraphicsItem* parent)
    : QGraphicsPixmapItem(unchecked, parent)
    , m_unchecked(unchecked)
    , m_checkedPicture(checked)
{}

void CheckBoxItem::SetChecked(bool checked)
{
    m_checked = checked;
    setPixmap(checked ? m_checkedPicture : m_unchecked);
}

void CheckBoxItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepted, so that the release comes here.
    event->accept();
}

void CheckBoxItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (m_cameraId.isEmpty() || QCommon::CheckChannelRight(m_cameraId.toUtf8().constData(), kExportRight)) {
        SetChecked(!m_checked);
        return;
    }
    int deviceId = -1;
    int channel = -1;
    if (QCommon::GetDevIdAndChannelId(m_cameraId.toUtf8().constData(), deviceId, channel) != 0)
        return;
    const QString text = Tr("Channel") +
                         QString::fromStdString(QCommon::GetChannelName(deviceId, channel, UnitType::Video, -1)) +
                         Tr(" has no export right!");
    g_ModuleManager.AddNotification(Tr("Tips"), text, NotificationType::Text);
}

void CheckBoxItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    QStyleOptionGraphicsItem plain(*option);
    plain.state = QStyle::State_None;
    QGraphicsPixmapItem::paint(painter, &plain, widget);
}
