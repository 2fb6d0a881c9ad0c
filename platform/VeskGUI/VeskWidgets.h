#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeView>

/// The basic widget kit: Qt's widgets under the class names by which the skins style them. GUI thread only.
namespace VeskGUI {

/// An ordinary action.
class VeskPushButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

/// A secondary action, such as Cancel.
class VeskSubPushButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class VeskCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};

class VeskSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
};

class VeskProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;
};

class VeskMenu : public QMenu
{
    Q_OBJECT
public:
    using QMenu::QMenu;
};

class VeskComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit VeskComboBox(QWidget* parent = nullptr);
};

class VeskLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    /// Switches to the square look of an editor that lies over an item of a view.
    void SwitchStyleBackgroundPicture();
};

/// A line edit with a search button; Enter presses that button.
class VeskSearchEdit : public VeskLineEdit
{
    Q_OBJECT
public:
    explicit VeskSearchEdit(QWidget* parent = nullptr);

    void ClearTextContent();

signals:
    void SignalSearchBtnClicked(QString& text);
};

class VeskSlider : public QSlider
{
    Q_OBJECT
public:
    explicit VeskSlider(QWidget* parent = nullptr);

    /// Shows the value above the handle; the slider needs about 50 pixels of height for it.
    void SetUponShowType();
    /// Hides (true) or shows the value.
    void SetHideNum(bool hide)
    {
        m_showsValue = !hide;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showsValue = false;
};

/// A flat list of rows under a header.
class VeskTableView : public QTreeView
{
    Q_OBJECT
public:
    explicit VeskTableView(QWidget* parent = nullptr);
};

/// A date and time editor with a calendar drop-down.
class VeskDateCalendar : public QDateTimeEdit
{
    Q_OBJECT
public:
    enum DisplayType
    {
        DateAndTime = 0,
        DateOnly = 1
    };

    explicit VeskDateCalendar(QWidget* parent = nullptr);

    void SetDisplayType(DisplayType type);
};

} // namespace VeskGUI
