#include "AlarmCtrl/AlarmViews/IvsAlbumStrip.h"

#include "AlarmCtrl/AlarmViews/QIvsPicWidget.h"
#include "AlarmCtrl/AlarmViews/QIvsRuleParser.h"
#include "UICommonMdl/Skin.h"

#include <QFile>

namespace {

const QColor kBackground(219, 221, 225);

QImage FacePlaceholder()
{
    // Where older installations keep it; the skin's own otherwise.
    const QImage old(QStringLiteral("Skin/theme1/Ivs/InvalidFace.png"));
    return old.isNull() ? UICommonMdl::Skin::Picture("Ivs/InvalidFace.png").toImage() : old;
}

} // namespace

IvsAlbumStrip::IvsAlbumStrip(bool large, int capacity, Look look, QWidget* parent)
    : QWidget(parent)
    , m_loader(std::make_unique<QPicLoaderThread>(this))
    , m_parser(std::make_unique<QIvsRuleParser>())
    , m_large(large)
    , m_capacity(std::max(capacity, 1))
    , m_look(std::move(look))
    , m_pictureSize(ThumbnailSize())
{
    m_loader->Start();
    m_loaded = connect(this, &IvsAlbumStrip::sgnOnPicLoader, this, &IvsAlbumStrip::OnPicLoader);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);
}

IvsAlbumStrip::~IvsAlbumStrip()
{
    disconnect(m_loaded);
    Clear();
    m_loader->Stop();
}

QIvsPicWidget* IvsAlbumStrip::At(int position) const
{
    return position >= 0 && position < Count() ? m_thumbnails[size_t(position)] : nullptr;
}

void IvsAlbumStrip::Delete(QIvsPicWidget* thumbnail)
{
    // Forgotten first: the next click would reach a thumbnail that is gone.
    if (thumbnail == m_selected)
        m_selected = nullptr;
    m_plans.remove(thumbnail);
    delete thumbnail;
}

void IvsAlbumStrip::AddPic(int index, QString rulePath, QString picturePath, QString toolTip)
{
    if (Count() >= m_capacity) {
        Delete(m_thumbnails.back());
        m_thumbnails.pop_back();
    }
    auto* thumbnail = new QIvsPicWidget(this);
    thumbnail->SetIndex(index);
    thumbnail->SetPath(std::move(rulePath), std::move(picturePath));
    thumbnail->setToolTip(toolTip);
    thumbnail->SetImage(m_look.placeholder, m_look.placeholderMode, false);
    thumbnail->resize(ThumbnailSize());
    thumbnail->show();
    connect(thumbnail, &QIvsPicWidget::sgnClicked, this, &IvsAlbumStrip::sgnClicked);
    connect(thumbnail, &QIvsPicWidget::sgnClicked, this, &IvsAlbumStrip::OnClicked);
    connect(thumbnail, &QIvsPicWidget::sgnDblClicked, this, &IvsAlbumStrip::sgnDblClicked);
    m_thumbnails.push_front(thumbnail);
    const int height = m_large ? m_look.largeHeight : kMargin + m_look.rowStep * ((Count() + kColumns - 1) / kColumns);
    setMinimumHeight(height);
    setMaximumHeight(height);
}

const IvsAlbumStrip::ReadPlan& IvsAlbumStrip::PlanOf(QIvsPicWidget* thumbnail)
{
    auto found = m_plans.find(thumbnail);
    if (found == m_plans.end()) {
        m_parser->Parse(thumbnail->GetRulePath().toStdString().c_str());
        ReadPlan plan;
        if (m_parser->GetAlarmType() == kTargetRecognition)
            plan = {true, m_parser->GetDetectOffset(), m_parser->GetDetectLength()};
        found = m_plans.insert(thumbnail, plan);
    }
    return *found;
}

void IvsAlbumStrip::UpdatePos(QWidget* view)
{
    m_loader->ClearRequests();
    int position = 0;
    for (QIvsPicWidget* thumbnail : m_thumbnails) {
        if (m_large)
            thumbnail->move(m_look.largePosition);
        else
            thumbnail->move(kMargin + m_look.columnStep * (position % kColumns),
                            kMargin + m_look.rowStep * (position / kColumns));
        ++position;
        if (!view)
            continue;
        const QRect area = thumbnail->geometry();
        const QPoint topLeft = mapTo(view->window(), area.topLeft());
        const QPoint bottomRight = mapTo(view->window(), area.bottomRight());
        const QRect inView(view->mapTo(view->window(), QPoint(0, 0)), view->size());
        // Strictly inside: a corner on the border does not count.
        const auto inside = [&](QPoint point) {
            return point.x() > inView.left() && point.x() < inView.right() && point.y() > inView.top() &&
                   point.y() < inView.bottom();
        };
        if (!inside(topLeft) && !inside(bottomRight))
            continue;
        const ReadPlan& plan = PlanOf(thumbnail);
        if (plan.part)
            m_loader->AddPartRequest(thumbnail->GetPicPath(), plan.offset, plan.length);
        else
            m_loader->AddRequest(thumbnail->GetPicPath());
    }
}

void IvsAlbumStrip::NotifyPicLoaded(const QString& path, const QImage& image, bool ok)
{
    if (!ok)
        return;
    // A thumbnail keeps only a copy of its own size, never the full picture.
    emit sgnOnPicLoader(path, image.scaled(m_pictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void IvsAlbumStrip::OnPicLoader(QString strPath, QImage imgPic)
{
    for (QIvsPicWidget* thumbnail : m_thumbnails) {
        if (thumbnail->GetPicPath() == strPath) {
            thumbnail->SetImage(std::move(imgPic), QIvsPicWidget::Stretched, m_look.loadedShowsRule);
            return;
        }
    }
}

void IvsAlbumStrip::OnClicked()
{
    auto* thumbnail = qobject_cast<QIvsPicWidget*>(sender());
    if (!thumbnail || thumbnail == m_selected)
        return;
    if (m_selected)
        m_selected->SetSelected(false);
    m_selected = thumbnail;
    thumbnail->SetSelected(true);
}

void IvsAlbumStrip::Clear()
{
    m_selected = nullptr;
    m_loader->ClearRequests();
    for (QIvsPicWidget* thumbnail : m_thumbnails)
        Delete(thumbnail);
    m_thumbnails.clear();
    setMinimumHeight(0);
    setMaximumHeight(0);
}

QIvsAlarmAtlas::QIvsAlarmAtlas(bool large, int capacity, QWidget* parent)
    : IvsAlbumStrip(large, capacity,
                    Look{{220, 175},
                         {440, 310},
                         {0, 0},
                         235,
                         190,
                         310,
                         UICommonMdl::Skin::Picture("Ivs/InvalidAlarm.png").toImage(),
                         QIvsPicWidget::Centred,
                         true},
                    parent)
{}

QIvsFaceAtlas::QIvsFaceAtlas(bool large, int capacity, QWidget* parent)
    : IvsAlbumStrip(
          large, capacity,
          Look{{130, 110}, {240, 220}, {110, 20}, 145, 125, 260, FacePlaceholder(), QIvsPicWidget::Stretched, false},
          parent)
{}
