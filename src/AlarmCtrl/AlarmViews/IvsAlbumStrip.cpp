#include "AlarmCtrl/AlarmViews/IvsAlbumStrip.h"

#include "AlarmCtrl/AlarmViews/QIvsPicWidget.h"
#include "AlarmCtrl/AlarmViews/QIvsRuleParser.h"
#include "UICommonMdl/Skin.h"

#include <QFile>

#include <deque>
#include <functional>
#include <mutex>

namespace Ambrel {

/// Reads the rule files of new thumbnails off the GUI thread, one at a time in the order they came.
class IvsRuleReader : public kalp::DThread
{
public:
    using Done =
        std::function<void(const QPointer<QIvsPicWidget>&, const IvsAlbumStrip::ReadPlan&, const QIvsRuleParser&)>;

    explicit IvsRuleReader(Done done)
        : m_done(std::move(done))
    {}
    ~IvsRuleReader() override { Stop(); }

    void Add(QPointer<QIvsPicWidget> thumbnail, QString path)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.emplace_back(std::move(thumbnail), std::move(path));
        }
        Wake();
    }

protected:
    int ThreadBody() override
    {
        std::pair<QPointer<QIvsPicWidget>, QString> next;
        {
            const std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return 0;
            next = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_parser.Parse(next.second.toStdString().c_str());
        IvsAlbumStrip::ReadPlan plan;
        if (m_parser.GetAlarmType() == IvsAlbumStrip::kTargetRecognition)
            plan = {true, m_parser.GetDetectOffset(), m_parser.GetDetectLength()};
        m_done(next.first, plan, m_parser);
        return 0;
    }

private:
    Done m_done;
    std::mutex m_mutex;
    std::deque<std::pair<QPointer<QIvsPicWidget>, QString>> m_queue;
    QIvsRuleParser m_parser;
};

} // namespace Ambrel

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
    , m_large(large)
    , m_capacity(std::max(capacity, 1))
    , m_look(std::move(look))
    , m_pictureSize(ThumbnailSize())
{
    m_rules = std::make_unique<Ambrel::IvsRuleReader>(
        [this](const QPointer<QIvsPicWidget>& thumbnail, const ReadPlan& plan, const QIvsRuleParser& rule) {
            // The record is copied on this thread; the strip takes it on its own.
            auto parsed = std::make_shared<QIvsRuleParser>(rule);
            QMetaObject::invokeMethod(
                this, [this, thumbnail, plan, parsed] { OnRuleRead(thumbnail, plan, *parsed); }, Qt::QueuedConnection);
        });
    m_rules->Start();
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
    m_rules->Stop();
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
    m_rules->Add(thumbnail, thumbnail->GetRulePath());
    const int height = m_large ? m_look.largeHeight : kMargin + m_look.rowStep * ((Count() + kColumns - 1) / kColumns);
    setMinimumHeight(height);
    setMaximumHeight(height);
}

bool IvsAlbumStrip::InView(QIvsPicWidget* thumbnail, QWidget* view) const
{
    if (!view)
        return false;
    const QRect area = thumbnail->geometry();
    const QPoint topLeft = mapTo(view->window(), area.topLeft());
    const QPoint bottomRight = mapTo(view->window(), area.bottomRight());
    const QRect inView(view->mapTo(view->window(), QPoint(0, 0)), view->size());
    // Strictly inside: a corner on the border does not count.
    const auto inside = [&](QPoint point) {
        return point.x() > inView.left() && point.x() < inView.right() && point.y() > inView.top() &&
               point.y() < inView.bottom();
    };
    return inside(topLeft) || inside(bottomRight);
}

void IvsAlbumStrip::Request(QIvsPicWidget* thumbnail, const ReadPlan& plan)
{
    if (plan.part)
        m_loader->AddPartRequest(thumbnail->GetPicPath(), plan.offset, plan.length);
    else
        m_loader->AddRequest(thumbnail->GetPicPath());
}

void IvsAlbumStrip::UpdatePos(QWidget* view)
{
    m_view = view;
    m_loader->ClearRequests();
    int position = 0;
    for (QIvsPicWidget* thumbnail : m_thumbnails) {
        if (m_large)
            thumbnail->move(m_look.largePosition);
        else
            thumbnail->move(kMargin + m_look.columnStep * (position % kColumns),
                            kMargin + m_look.rowStep * (position / kColumns));
        ++position;
        // A thumbnail whose rule file is still being read is asked for once it has been.
        const auto plan = m_plans.constFind(thumbnail);
        if (plan != m_plans.constEnd() && InView(thumbnail, view))
            Request(thumbnail, *plan);
    }
}

void IvsAlbumStrip::OnRuleRead(const QPointer<QIvsPicWidget>& thumbnail, const ReadPlan& plan,
                               const QIvsRuleParser& rule)
{
    if (!thumbnail)
        return;
    m_plans.insert(thumbnail, plan);
    if (m_look.loadedShowsRule)
        thumbnail->SetParsedRule(rule);
    if (InView(thumbnail, m_view))
        Request(thumbnail, plan);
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
