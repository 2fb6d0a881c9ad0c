#pragma once

#include "VeskGUI/VeskDialog.h"

namespace VeskGUI {

/// A modal message or question. GUI thread only.
class VeskMessageBox : public VeskCustomDialog
{
    Q_OBJECT
public:
    VeskMessageBox(const QString& title, const QString& text, StandardButtons buttons, QWidget* parent = nullptr);

    /// Runs a box and returns GetClickBtn(). A question whose parent dies meanwhile counts as refused.
    static StandardButton ShowInformation(QWidget* parent, const QString& title, const QString& text,
                                          StandardButtons buttons = Ok);

    QString GetText() const;

    /// The button pressed. A box closed in another way gives its refusing button, or NoButton if it has none.
    StandardButton GetClickBtn() const;

protected:
    void OnButtonClicked(StandardButton button) override;

private:
    QLabel* m_text;
    StandardButton m_answer = NoButton;
};

} // namespace VeskGUI
