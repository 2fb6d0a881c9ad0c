#include "SplitLayout/private/SplitButtonCore.h"

#include "SplitLayout/QEditSplitControl.h"

#include <QPainter>
#include <QWidget>

#include <utility>

namespace SplitLayout {

const SplitButtonLook kPanelButtonLook{
    {{24, 139, 214}, {34, 121, 195}},
    {{36, 47, 67}, {171, 178, 189}},
    {{189, 189, 189}, {171, 178, 189}},
    {34, 121, 195},
    {219, 222, 226},
};

const SplitButtonLook kDialogEntryLook{
    {{222, 226, 229}, {174, 174, 174}},
    {{123, 136, 160}, {48, 49, 52}},
    {{189, 189, 189}, {48, 49, 52}},
    {34, 121, 195},
    {34, 36, 41},
};

SplitButtonCore::SplitButtonCore(QWidget& button, QEditSplitControl& miniature, const SplitButtonLook& look,
                                 std::function<void()> clicked)
    : m_button(button)
    , m_miniature(miniature)
    , m_look(look)
    , m_clicked(std::move(clicked))
{
    m_miniature.SetThumbnailMode(true);
    Relay(true);
}

SplitButtonCore::~SplitButtonCore()
{
    Relay(false);
}

void SplitButtonCore::Relay(bool on)
{
    if (on && !m_relay)
        m_relay =
            QObject::connect(&m_miniature, &QEditSplitControl::sgnThumbnailClicked, &m_button, [this] { m_clicked(); });
    else if (!on && m_relay)
        QObject::disconnect(std::exchange(m_relay, {}));
}

void SplitButtonCore::ShowMiniature(const SplitButtonLook::Miniature& colours)
{
    m_miniature.SetThumbnailBgColor(colours.background);
    m_miniature.SetThumbnailLineColor(colours.lines);
    m_miniature.update();
    m_button.update();
}

void SplitButtonCore::SetHighLight(bool on)
{
    if (!m_enabled)
        return;
    m_highlighted = on;
    ShowMiniature(on ? m_look.highlighted : m_look.normal);
}

void SplitButtonCore::SetEnable(bool on)
{
    m_enabled = on;
    Relay(on);
    if (on)
        SetHighLight(m_highlighted);
    else
        ShowMiniature(m_look.disabled);
}

void SplitButtonCore::Released()
{
    if (m_enabled)
        m_clicked();
}

void SplitButtonCore::PaintBar()
{
    QPainter painter(&m_button);
    const QColor& bar = m_highlighted ? m_look.barHighlighted : m_look.bar;
    painter.setPen(QPen(bar, 1));
    painter.setBrush(bar);
    painter.drawRect(m_button.rect().adjusted(0, 0, -1, -1));
}

} // namespace SplitLayout
