#pragma once

#include "VeskGUI/VeskDialog.h"

#include <memory>

struct Ui_UserPrivacy;

/// Shows the licence agreement, the release note or the privacy policy, with a bar to agree to the licence that can
/// be hidden. Run modally on the GUI thread.
class UserPrivacy : public VeskGUI::VeskDialog
{
    Q_OBJECT

public:
    explicit UserPrivacy(QWidget* parent);
    ~UserPrivacy() override;

    void HideOperateWidget(bool bHide);
    /// 0 the licence agreement, 1 the release note, 3 the privacy policy; any other shows nothing.
    void ShowDocument(int iType);

public slots:
    /// Stores the refusal while nothing was accepted; then rejects.
    void OnCloseBtmClicked() override;
    void OnAgreeLicenseChecked();
    void OnIsReadAgreeClicked(int checkState);

private:
    std::unique_ptr<Ui_UserPrivacy> ui;
};
