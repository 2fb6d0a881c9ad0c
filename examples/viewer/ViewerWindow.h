#pragma once

#include <QMainWindow>

class QTabWidget;

namespace viewer {

/// The viewer's main window: one page at a time, chosen by its tab, over a panel. GUI thread only.
class ViewerWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ViewerWindow(QWidget* parent = nullptr);

    /// What a page does where the window is lower than the page would be.
    enum class Shortage
    {
        Shrinks, ///< The page fits itself into what there is.
        Scrolls, ///< The page keeps its height and scrolls, so that it does not push the window off the screen.
    };

    /// The window takes the page; the first one added is shown.
    void AddPage(QWidget* page, const QString& title, Shortage shortage = Shortage::Shrinks);
    void ShowPage(QWidget* page);
    /// The window takes the panel and keeps it under the pages.
    void AddBottomPanel(QWidget* panel, const QString& title);
    /// Shows the window over the whole available part of its screen.
    void ShowFilled();

signals:
    /// The user closed the window.
    void sgnClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTabWidget* m_pages = nullptr;
};

} // namespace viewer
