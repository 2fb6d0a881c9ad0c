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

QPixmap Tinted(QPixmap picture, QColor color)
{
    if (picture.isNull())
        return picture;
    color.setAlpha(255);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), color);
    painter.end();
    return picture;
}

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
{
    setObjectName("CPopColor"); // styled by the sheet of the drop-down around it
    auto* body = new QWidget(this);
    body->setObjectName("wgtColor");
    Spaced(new QVBoxLayout(this), 0)->addWidget(body);

    m_box = new VeskGUI::VeskCheckBox(body);
    m_box->setFixedSize(kBoxSize);
    m_box->setFocusPolicy(Qt::NoFocus);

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
}

QCheckBox* CColorLabel::Box() const
{
    return m_box;
}

CPopColor::CPopColor(QWidget* parent)
    : TickPopup("CPopColor", parent)
{}

void CPopColor::SetColor(const QVector<ColorInfo>& colors)
{
    m_rows.clear();
    QWidget* content = NewContent("wgtColor");
    QBoxLayout* list = Spaced(new QVBoxLayout(content), kRowSpacing, kListMargins);
    auto* all = new CColorLabel({AllText(), {}, kAllId}, content);
    list->addWidget(all);

    QVector<Choice> choices;
    for (const ColorInfo& color : colors) {
        m_rows.append(new CColorLabel(color, content));
        list->addWidget(m_rows.last());
        choices.append({color.nId, color.strName, m_rows.last()->Box()});
    }
    SetChoices(all->Box(), choices);
    AdjustHeight();
    m_heightIsProvisional = true;
}

void CPopColor::showEvent(QShowEvent* event)
{
    TickPopup::showEvent(event);
    if (std::exchange(m_heightIsProvisional, false))
        AdjustHeight();
}

void CPopColor::AdjustHeight()
{
    // The All row is not counted, so the list scrolls by one row.
    int height = kListMargins.top() + kListMargins.bottom();
    if (!m_rows.isEmpty())
        height += m_rows.size() * (m_rows.first()->sizeHint().height() + kRowSpacing) - kRowSpacing;
    setFixedHeight(qMin(height, kFullHeight));
}

} // namespace Ambrel
