#pragma once

#include "VeskGUI/VeskDialog.h"

namespace VeskGUI {
class VeskProgressBar;
}

/// Shows how far a restore of the client's windows has come. GUI thread only.
class QRecoverProgress : public VeskGUI::VeskDialog
{
    Q_OBJECT
public:
    QRecoverProgress(int minimum, int maximum, QWidget* parent = nullptr);
    ~QRecoverProgress() override;

    /// A value beyond the bar's range leaves it as it is.
    void AddStep(int step);
    void SetComplete();

    int Value() const;

private:
    VeskGUI::VeskProgressBar* m_pProgress;
    int m_maximum;
};
