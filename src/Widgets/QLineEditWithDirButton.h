#pragma once

#include "VeskGUI/VeskWidgets.h"

class QToolButton;

namespace Ambrel {

/// A line edit for the path of a picture, with a browse button inside its right end.
class QLineEditWithDirButton : public VeskGUI::VeskLineEdit
{
    Q_OBJECT
public:
    explicit QLineEditWithDirButton(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onDirButtonClicked();

private:
    QToolButton* m_button;
};

} // namespace Ambrel
