/*
 * Drives one progress bar in a fixed-size dialog that stays on top: steps add to the bar's value,
 * and completion jumps to the maximum kept from construction.
 */
#include "Views/QRecoverProgress.h"

#include "VeskGUI/VeskWidgets.h"

QRecoverProgress::QRecoverProgress(int minimum, int maximum, QWidget* parent)
    : VeskDialog(parent)
    , m_pProgress(new VeskGUI::VeskProgressBar(this))
    , m_maximum(maximum)
{
    setFixedSize(360, 168);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    m_pProgress->setGeometry(30, 85, 300, 20);
    m_pProgress->setRange(minimum, maximum);
    m_pProgress->setValue(minimum);
    SetTitle(tr("Start Recovering..."));
}

QRecoverProgress::~QRecoverProgress()
{
    // Deleting the bar takes it out of the dialog's children, so the base destructor does not
    // delete it again.
    delete std::exchange(m_pProgress, nullptr);
}

void QRecoverProgress::AddStep(int step)
{
    if (m_pProgress)
        m_pProgress->setValue(m_pProgress->value() + step);
}

void QRecoverProgress::SetComplete()
{
    if (m_pProgress)
        m_pProgress->setValue(m_maximum);
}

int QRecoverProgress::Value() const
{
    return m_pProgress ? m_pProgress->value() : 0;
}
