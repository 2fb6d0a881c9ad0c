#pragma once

#include <QObject>

namespace viewer {

/// What the library sends to the application's main window (`IMoudleManager::pMainWindow`), as signals. It exists
/// before the window, since the library is given the module record first. GUI thread only.
class WindowMessages : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    /// A cut-out picture is to be searched for; `saveType` says how it was saved.
    void sgnSearchByPicture(int saveType);

protected:
    void customEvent(QEvent* event) override;
};

} // namespace viewer
