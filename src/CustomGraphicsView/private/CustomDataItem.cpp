#include "CustomGraphicsView/private/CustomDataItem.h"

#include "VeskGUI/VeskGraphicsItems.h"
#include "kalp/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QImageReader>
#include <QPointer>

namespace {

constexpr int kFrame = 2;
constexpr int kPressed = 1;
constexpr int kHovered = 2;
constexpr int kNormal = 0;
constexpr int kOutsideButtons = -1;
constexpr char kScalesWhileDecoding[] = "jpeg";

// The picture lines name the loading call plainly, without its signature.
#define PICTURE_LOG(level, ...)                                                                                        \
    do {                                                                                                               \
        if (kalp::DPrintLog::instance()->IsEnabled(kalp::Log##level))                                                  \
            kalp::DPrintLog::instance()->Log(__FILE__, __LINE__, "CustomDataItem::LoadPicPath", "", kalp::Log##level,  \
                                             __VA_ARGS__);                                                             \
    } while (false)

/// The button's picture for a state; none for a state it has no picture for.
QPixmap PictureFor(const CustomItemBtn& button)
{
    const bool known = button.iState >= 0 && size_t(button.iState) < button.vecPixmap.size();
    return known ? button.vecPixmap[size_t(button.iState)] : QPixmap();
}

} // namespace

CustomDataItem::CustomDataItem(QVariant itemInfo, int iWidth, int iHeight, int iType, int iIndex)
    : m_iHeight(iHeight)
    , m_iWidth(iWidth)
{
    setAcceptHoverEvents(true);
    setAcceptDrops(false);
    setFlags(ItemIsSelectable | ItemSendsGeometryChanges | ItemIsFocusable);
    setData(InfoRole, itemInfo);
    setData(TypeRole, iType);
    setData(IndexRole, iIndex);
    update();
}

CustomDataItem::~CustomDataItem()
{
    m_pImage.reset();
    m_vecPixmap.clear();
    DeleteButtons();
    for (auto& [key, text] : m_mapTextItem)
        delete text;
    m_mapTextItem.clear();
    for (const QString& file : m_vecRemoveFile)
        QFile::remove(file);
}

void CustomDataItem::DeleteButtons()
{
    for (auto& [item, button] : m_mapBtn)
        delete item;
    m_mapBtn.clear();
}

void CustomDataItem::LoadPicPath(std::vector<CustomItemPic> pics, QString strDefaultPic, bool bRemovePicFiles)
{
    if (!m_pImage)
        m_pImage = std::make_unique<QImage>();
    m_vecPixmap.clear();
    // Once a file is missing, the later pictures count as loaded only where none was asked for.
    bool missing = false;
    for (const CustomItemPic& pic : pics) {
        if (bRemovePicFiles)
            m_vecRemoveFile.push_back(pic.strPicPath);
        if (pic.bUsePixmap) {
            m_bPicLoaded = true;
            m_vecPixmap.push_back(pic.pixPicture);
            continue;
        }
        QString path = pic.strPicPath;
        if (!QFileInfo(path).isFile()) {
            missing = true;
            PICTURE_LOG(Trace, "PicPath:[%s] Not Exist!", path.toUtf8().constData());
            path = strDefaultPic;
        }
        const QSize box(pic.iWidth - kFrame, pic.iHeight - kFrame);
        QImageReader reader(path);
        // JPEG scales while it decodes, so it is decoded straight at the size of its box: a camera's whole frame
        // costs the GUI thread four times as much, and never stays in memory. Other readers would only decode the
        // whole picture and then scale it smoothly, so they are scaled fast below instead.
        if (reader.format() == kScalesWhileDecoding && reader.size().isValid() && !box.isEmpty())
            reader.setScaledSize(reader.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        *m_pImage = reader.read();
        if (m_pImage->isNull()) {
            m_bPicLoaded = false;
            PICTURE_LOG(Error, "Load PicPath:[%s] Failed!", path.toUtf8().constData());
            m_vecPixmap.emplace_back();
            continue;
        }
        m_bPicLoaded = missing ? pic.strPicPath.isEmpty() : true;
        // A box no larger than its frame gives a null picture.
        *m_pImage = m_pImage->scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
        m_vecPixmap.push_back(QPixmap::fromImage(*m_pImage, Qt::AutoColor));
    }
    // A reload is not followed by any other change to the card: without this it would show its old pictures.
    if (!pics.empty())
        update(0, 0, m_iWidth, m_iHeight);
}

void CustomDataItem::SetOperateBtn(std::vector<CustomItemBtn> btns)
{
    DeleteButtons();
    for (const CustomItemBtn& button : btns) {
        auto* item = new QGraphicsPixmapItem(this);
        item->setPixmap(PictureFor(button));
        if (button.bCheckable && button.iState == kPressed)
            setSelected(true);
        m_mapBtn.emplace(item, button);
    }
}

void CustomDataItem::SetItemInfo(QVariant itemInfo)
{
    setData(InfoRole, itemInfo);
}

void CustomDataItem::GetItemInfo(QVariant& itemInfo) const
{
    itemInfo = data(InfoRole);
}

void CustomDataItem::GetItemType(int& type) const
{
    type = data(TypeRole).toInt();
}

void CustomDataItem::GetItemIndex(int& index) const
{
    index = data(IndexRole).toInt();
}

void CustomDataItem::GetPicPixmap(std::vector<QPixmap>& pictures) const
{
    pictures = m_vecPixmap;
}

void CustomDataItem::GetOperateBtnItem(std::map<QGraphicsPixmapItem*, CustomItemBtn>& buttons) const
{
    buttons = m_mapBtn;
}

void CustomDataItem::SetIsSelect(bool select)
{
    m_bIsSelect = select;
    update(0, 0, m_iWidth, m_iHeight);
}

void CustomDataItem::GetTextItem(int iKey, VeskGUI::VeskSimpleTextItem** ppItem)
{
    if (!ppItem)
        return;
    VeskGUI::VeskSimpleTextItem*& text = m_mapTextItem[iKey];
    if (!text)
        text = new VeskGUI::VeskSimpleTextItem(QString(), this);
    *ppItem = text;
}

CustomItemBtn* CustomDataItem::FirstButton(int iBtnIndex, bool checkableOnly)
{
    for (auto& [item, button] : m_mapBtn)
        if (button.iBtnIndex == iBtnIndex && (!checkableOnly || button.bCheckable))
            return &button;
    return nullptr;
}

void CustomDataItem::SetBtnIsChecked(int iBtnIndex, bool checked)
{
    if (CustomItemBtn* button = FirstButton(iBtnIndex, false))
        button->bStateChanged = checked;
}

void CustomDataItem::SetBtnShow(int iBtnIndex, bool show)
{
    if (CustomItemBtn* button = FirstButton(iBtnIndex, false))
        button->bShow = show;
}

void CustomDataItem::SetBtnChecked(int iBtnIndex, bool checked)
{
    CustomItemBtn* button = FirstButton(iBtnIndex, true);
    if (!button)
        return;
    setSelected(checked);
    button->iState = checked ? kPressed : kNormal;
    button->bStateChanged = true;
}

QRectF CustomDataItem::boundingRect() const
{
    return QRectF(0, 0, m_iWidth, m_iHeight);
}

void CustomDataItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    emit SignalDrawDataItem(painter, this);
}

bool CustomDataItem::Holds(const QGraphicsPixmapItem* item, const CustomItemBtn& button, const QPointF& point)
{
    const QPointF corner = item->pos();
    const QSize size = button.vecPixmap.front().size();
    return corner.x() <= point.x() && point.x() <= corner.x() + size.width() && corner.y() <= point.y() &&
           point.y() <= corner.y() + size.height();
}

void CustomDataItem::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setFocus(Qt::OtherFocusReason);
    m_bHover = true;
    update(0, 0, m_iWidth, m_iHeight);
}

void CustomDataItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    for (auto& [item, button] : m_mapBtn) {
        if (button.bCheckable)
            continue;
        if (button.vecPixmap.empty())
            return;
        button.iState = Holds(item, button, event->pos()) ? kHovered : kNormal;
        button.bStateChanged = true;
    }
    update(0, 0, m_iWidth, m_iHeight);
}

void CustomDataItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_bHover = false;
    for (auto& [item, button] : m_mapBtn) {
        if (button.bCheckable)
            continue;
        button.iState = kNormal;
        button.bStateChanged = true;
    }
    update(0, 0, m_iWidth, m_iHeight);
}

void CustomDataItem::mousePressEvent(QGraphicsSceneMouseEvent*)
{
    // Accepted, so that the release and the double click come here; the scene's selection stays the card's own.
}

void CustomDataItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_mapBtn.empty())
        return;
    QVariant record = data(InfoRole);
    const int index = data(IndexRole).toInt();
    for (auto& [item, button] : m_mapBtn) {
        if (button.vecPixmap.empty())
            return;
        if (!Holds(item, button, event->pos()))
            continue;
        if (button.bCheckable) {
            if (button.bShow) {
                const bool select = !isSelected();
                setSelected(select);
                button.iState = select ? kPressed : kNormal;
            }
        } else {
            button.iState = kPressed;
        }
        button.bStateChanged = true;
        emit SignalBtnClick(button.iBtnIndex, record, index);
        return;
    }
    // A listener may drop this card: the flag is written only while the card is still listed by its scene.
    const QPointer<CustomDataItem> alive(this);
    emit SignalBtnClick(kOutsideButtons, record, index);
    if (alive && scene())
        m_bIsSelect = true;
}

void CustomDataItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QVariant record = data(InfoRole);
    const int type = data(TypeRole).toInt();
    const int index = data(IndexRole).toInt();
    for (const auto& [item, button] : m_mapBtn) {
        if (button.vecPixmap.empty())
            break;
        if (Holds(item, button, event->pos()))
            return;
    }
    emit SignalDoubleClick(record, type, index);
}

void CustomDataItem::OnMenuClicked(bool)
{
    emit sgnSuggestted(this);
}
