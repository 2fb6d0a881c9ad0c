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

    /// The window takes the page; the first one added is shown.
    void AddPage(QWidget* page, const QString& title);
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
