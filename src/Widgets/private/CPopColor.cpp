/*
 * Builds the rows of a colour drop-down and leaves the tick state to TickPopup. SetColor makes an
 * All row and one row per colour, links them to OnCheckStateChagned and then hands their boxes to
 * SetChoices, whose tick of All spreads to the rest. A click goes from the box through its row's
 * SignalCheckStateChanged to the slot, on to Tick and out as SignalCheckColorChanged. The links
 * must exist before SetChoices runs, or that first tick would not reach the colour rows.
 */
#include "Widgets/private/CPopColor.h"

#include "UICommonMdl/Skin.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace UICommonMdl;

namespace Ambrel {
namespace {

constexpr int kAllId = -1;
constexpr QSize kBoxSize(20, 20);
constexpr QSize kSwatchSize(20, 16);
constexpr int kSwatchGap = 5;
constexpr int kRowSpacing = 10;
constexpr QMargins kListMargins(10, 5, 10, 10);

constexpr char kUndefined[] = "Color/undefined.svg";
constexpr char kOther[] = "Color/other.svg";
// Id and type must both match: id 99 with type 22 gets a picture from here, while id 99 with type
// 1 is drawn in its own colour.
constexpr struct
{
    int id;
    int type;
    const char* picture;
} kSpecialSwatches[] = {
    {99, 22, kUndefined}, {99, 2001, kUndefined}, {99, 2053, kUndefined}, {0, 9041, kUndefined},
    {100, 22, kOther},    {100, 2001, kOther},    {100, 2053, kOther},
};

constexpr char kGradientSheet[] = "border: 1px solid #35393E; background-color: qlineargradient(spread:pad, x1:0, "
                                  "y1:0, x2:0, y2:1, stop:0 rgba(255, 255, 255, 255), stop:1 %1);";

/// The picture in the colour, keeping each pixel's opacity.
QPixmap Tinted(const QPixmap& picture, const QColor& color)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_RGBA8888_Premultiplied, Qt::NoFormatConversion);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Fully transparent pixels are left alone. A pixel of alpha 128 takes the new colour
            // at alpha 128, whatever alpha that colour had itself.
            if (const int alpha = image.pixelColor(x, y).alpha()) {
                QColor tint = color;
                tint.setAlpha(alpha);
                image.setPixelColor(x, y, tint);
            }
        }
    }
    return QPixmap::fromImage(image);
}

// Tries the All id first, then the special pairs, then the colour's own text. An empty text gives
// a null pixmap, and the row then leaves its swatch label without a picture or fixed size.
QPixmap Swatch(const ColorInfo& info)
{
    if (info.nId == kAllId)
        return Skin::Picture("Color/all.png");
    for (const auto& special : kSpecialSwatches) {
        if (special.id == info.nId && special.type == info.nType)
            return Skin::Picture(special.picture);
    }
    return info.strColor.isEmpty() ? QPixmap() : Tinted(Skin::Picture("Color/color.svg"), QColor(info.strColor));
}

} // namespace

CColorLabel::CColorLabel(const ColorInfo& info, QWidget* parent)
    : QWidget(parent)
    , m_info(info)
{
    setObjectName("CPopColor"); // styled by the sheet of the drop-down around it
    auto* body = new QWidget(this);
    body->setObjectName("wgtColor");
    Spaced(new QVBoxLayout(this), 0)->addWidget(body);

    m_box = new VeskGUI::VeskCheckBox(body);
    m_box->setFixedSize(kBoxSize);
    m_box->setFocusPolicy(Qt::NoFocus);
    BlockCheckSignal(false);

    auto* swatch = new QLabel(body);
    if (const QPixmap picture = Swatch(info); !picture.isNull()) {
        swatch->setFixedSize(kSwatchSize);
        if (info.nGradient)
            swatch->setStyleSheet(QString(kGradientSheet).arg(info.strColor));
        else
            swatch->setPixmap(picture);
    }

    QBoxLayout* row = Spaced(new QHBoxLayout(body), kSwatchGap);
    row->addWidget(m_box);
    row->addWidget(swatch);
    row->addWidget(new QLabel(info.strName, body));
    row->addStretch();
    ApplyStyle(this);
}

void CColorLabel::SetChecked(bool checked)
{
    m_box->setChecked(checked);
}

bool CColorLabel::IsChecked() const
{
    return m_box->isChecked();
}

int CColorLabel::GetColorID() const
{
    return m_info.nId;
}

QString CColorLabel::GetColorName() const
{
    return m_info.strName;
}

void CColorLabel::BlockCheckSignal(bool block)
{
    // Cutting first keeps a single link: two calls with false in a row would otherwise forward
    // each change twice.
    disconnect(m_link);
    if (!block)
        m_link = connect(m_box, &QCheckBox::stateChanged, this, &CColorLabel::SignalCheckStateChanged);
}

QCheckBox* CColorLabel::Box() const
{
    return m_box;
}

CPopColor::CPopColor(QWidget* parent)
    : TickPopup("CPopColor", parent)
{
    connect(this, &TickPopup::SignalTicksChanged, this, &CPopColor::SignalCheckColorChanged);
}

void CPopColor::SetColor(const QVector<ColorInfo>& colors)
{
    // NewContent deletes the old rows together with their content widget, so their pointers are
    // dropped first.
    m_rows.clear();
    QWidget* content = NewContent("wgtColor");
    QBoxLayout* list = Spaced(new QVBoxLayout(content), kRowSpacing, kListMargins);
    m_allRow = new CColorLabel({AllText(), {}, kAllId}, content);
    connect(m_allRow, &CColorLabel::SignalCheckStateChanged, this, &CPopColor::OnCheckStateChagned);
    list->addWidget(m_allRow);

    QVector<Choice> choices;
    for (const ColorInfo& color : colors) {
        auto* row = new CColorLabel(color, content);
        connect(row, &CColorLabel::SignalCheckStateChanged, this, &CPopColor::OnCheckStateChagned);
        list->addWidget(row);
        m_rows.append(row);
        choices.append({color.nId, color.strName, row->Box()});
    }
    SetChoices(m_allRow->Box(), choices);
    AdjustHeight();
}

void CPopColor::OnCheckStateChagned(int state)
{
    // The sender is the row that relayed the signal, but Tick compares check boxes, so it gets the
    // row's box.
    if (const auto* row = qobject_cast<CColorLabel*>(sender()))
        Tick(row->Box(), state);
}

void CPopColor::showEvent(QShowEvent* event)
{
    TickPopup::showEvent(event);
    // The rows have their real height only once laid out.
    if (std::exchange(m_firstShow, false))
        AdjustHeight();
}

// Takes the first row's height for all. Three rows of height 20 give 5 + 10 + 3 * (20 + 10) - 10 =
// 95, where the last term drops the gap after the final row. Without rows the margins alone
// remain, 15.
void CPopColor::AdjustHeight()
{
    int height = kListMargins.top() + kListMargins.bottom();
    if (!m_rows.isEmpty())
        height += m_rows.size() * (m_rows.first()->sizeHint().height() + kRowSpacing) - kRowSpacing;
    if (height < kFullHeight)
        setFixedHeight(height);
}

} // namespace Ambrel
