#pragma once

#include "VeskGUI/VeskDialog.h"

#include <memory>

struct Ui_UserExperience;

/// The programme's own dialog: the invitation to join (join mode), the privacy policy to agree to (consent mode), or
/// the privacy policy alone (view mode). It stores the user's choice in the settings at once. Run modally on the GUI
/// thread.
class UserExperience : public VeskGUI::VeskDialog
{
    Q_OBJECT

public:
    explicit UserExperience(QWidget* parent);
    ~UserExperience() override;

    /// True: consent mode; false: join mode.
    void InitUI(bool bPrivacy);
    void ShowPrivacyOnly();

public slots:
    /// Declines the programme while undecided, outside consent mode; then rejects.
    void OnCloseBtmClicked() override;
    void OnJoinPlanChecked();
    void OnPrivacyClicked();
    void OnIsPrivayAgreeClicked(int checkState);

private:
    std::unique_ptr<Ui_UserExperience> ui;
};
