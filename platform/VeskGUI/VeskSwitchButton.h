#pragma once

#include <QWidget>

/// A two-state switch, drawn as a track with a knob. GUI thread only.
namespace VeskGUI {

class VeskSwitchButton : public QWidget
{
    Q_OBJECT

public:
    explicit VeskSwitchButton(QWidget* parent = nullptr);

    bool isToggled() const { return m_on; }
    /// Sets the state quietly: `toggled` is for the user's changes alone, so that a caller can tell a state it set
    /// from one the user chose.
    void setToggle(bool on);

    QSize sizeHint() const override;

signals:
    /// The user switched it, by mouse or keyboard.
    void toggled(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UserToggle();

    bool m_on = false;
};

} // namespace VeskGUI
