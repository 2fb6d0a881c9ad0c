#pragma once

#include <QDialog>
#include <QMap>

#include <optional>

class QLabel;
class QPushButton;
class QSizeGrip;

namespace VeskGUI {

/// A frameless dialog with a title bar of its own, by which it is dragged, above a central widget.
class VeskDialog : public QDialog
{
    Q_OBJECT
public:
    /// The flags are added to those of a frameless dialog.
    explicit VeskDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    void SetTitle(const QString& title);
    void SetTitleAlignment(Qt::Alignment alignment);

    /// The area under the title bar. It has no layout until one is set or AddCentralWidget is called.
    QWidget* GetCentralWidget() const;
    void AddCentralWidget(QWidget* widget);

    /// Offers a grip in the bottom-right corner by which the user resizes the frameless dialog; off at first.
    void SetResizable(bool resizable);
    bool IsResizable() const;

public slots:
    /// Run by the title bar's close button; closes the dialog.
    virtual void OnCloseBtmClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_titleBar;
    QLabel* m_title;
    QWidget* m_central;
    QSizeGrip* m_grip;
    std::optional<QPoint> m_dragOffset;
};

/// A dialog with a row of standard buttons. The buttons only emit signals; closing is the owner's business.
class VeskCustomDialog : public VeskDialog
{
    Q_OBJECT
public:
    /// Not the values of Qt's buttons.
    enum StandardButton
    {
        NoButton = 0,
        Ok = 0x400,
        Other = 0x2000, ///< captioned "Cancel" until it is given a text; the refusal of an `Ok | Other` question
        Yes = 0x4000,   ///< captioned "OK" when there is no No
        No = 0x10000,
        Cancel = 0x400000
    };
    Q_DECLARE_FLAGS(StandardButtons, StandardButton)

    explicit VeskCustomDialog(StandardButtons buttons, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    /// Null for a button that the dialog does not have.
    QPushButton* GetButton(StandardButton button) const;
    void SetButtonText(StandardButton button, const QString& text);

signals:
    void SignalOkButtonClicked();
    void SignalOtherButtonClicked();
    void SignalCancelButtonClicked();

protected:
    /// Emits the button's signal.
    virtual void OnButtonClicked(StandardButton button);

private:
    QMap<StandardButton, QPushButton*> m_buttons;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VeskCustomDialog::StandardButtons)

} // namespace VeskGUI
