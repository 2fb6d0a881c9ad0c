#pragma once

#include <QObject>
#include <QPointer>

namespace VeskGUI {

/// Access to the kit's process-wide objects. Each is defined in the kit, so all libraries share one.
template <typename T>
struct VeskSingleton
{
    static T* Instance();
};

/// Shows passing notices in the corner of the screen. Callable from any thread; every call returns at once.
class VeskMessageNotify : public QObject
{
    Q_OBJECT
public:
    enum Kind
    {
        Text,
        Picture,
        Record,
        File
    };
    Q_ENUM(Kind)

    void AddTextNotification(const QString& text);
    void AddPictureNotification(const QString& title, const QString& path);
    void AddRecordNotification(const QString& title, const QString& path);
    void AddFileNotification(const QString& title, const QString& path);
    /// A busy bar over the whole application that takes no input while shown; it is painted before this returns.
    /// GUI thread only.
    void ShowModalProgressBar(bool show);

signals:
    /// Emitted on the GUI thread as a notice appears.
    void SignalNotified(VeskGUI::VeskMessageNotify::Kind kind, const QString& title, const QString& text);

private:
    friend struct VeskSingleton<VeskMessageNotify>;
    VeskMessageNotify() = default;

    void Add(Kind kind, const QString& title, const QString& text);

    QPointer<QWidget> m_progress;
};

template <>
VeskMessageNotify* VeskSingleton<VeskMessageNotify>::Instance();

} // namespace VeskGUI
