#include "ViewerWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

namespace viewer {

ViewerWindow::ViewerWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_pages(new QTabWidget(this))
{
    setObjectName("ViewerWindow");
    setWindowTitle(tr("Ambrel Viewer"));
    m_pages->setObjectName("Pages");
    m_pages->setDocumentMode(true);
    setCentralWidget(m_pages);
}

void ViewerWindow::AddPage(QWidget* page, const QString& title)
{
    m_pages->addTab(page, title);
}

void ViewerWindow::ShowPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
}

void ViewerWindow::AddBottomPanel(QWidget* panel, const QString& title)
{
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(panel->objectName() + "Dock");
    // The pages are the window's point; the panel may not float away or be closed for good.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(panel);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
}

void ViewerWindow::ShowFilled()
{
    // Without a window manager, as under Xvfb, maximising alone would leave the window at its own size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
}

void ViewerWindow::closeEvent(QCloseEvent* event)
{
    // The program ends the page's streams before the window goes, so the window only asks for that.
    event->ignore();
    emit sgnClosed();
}

} // namespace viewer
