#include "ViewerWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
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

void ViewerWindow::AddPage(QWidget* page, const QString& title, Shortage shortage)
{
    if (shortage == Shortage::Shrinks) {
        m_pages->addTab(page, title);
        return;
    }
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + "Scroll");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    m_pages->addTab(area, title);
}

void ViewerWindow::ShowPage(QWidget* page)
{
    for (int tab = 0; tab < m_pages->count(); ++tab) {
        if (QWidget* shown = m_pages->widget(tab); shown == page || shown->isAncestorOf(page))
            m_pages->setCurrentIndex(tab);
    }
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
