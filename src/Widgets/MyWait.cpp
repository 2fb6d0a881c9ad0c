#include "Widgets/MyWait.h"

#include "Widgets/private/SkinAnimation.h"

#include <QMovie>

using Ambrel::SkinAnimation;

MyWait::MyWait(QWidget* parent, bool loading)
    : QWidget(parent)
    , m_animation(new SkinAnimation(loading ? SkinAnimation::kLoading : SkinAnimation::kFingerScan, this))
{
    hide();
}

void MyWait::start()
{
    raise();
    m_animation->movie()->start();
    show();
}

void MyWait::stop()
{
    m_animation->movie()->stop();
    hide();
}

void MyWait::resizeEvent(QResizeEvent*)
{
    m_animation->move(contentsRect().center() - QPoint(m_animation->width() / 2, m_animation->height() / 2));
}
