#pragma once

#include "VeskGUI/VeskMessageNotify.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>

#include <functional>

class QLabel;

namespace VeskGUI {

/// A modal dialog that waits for work running elsewhere. While it waits it cannot be dismissed: neither Escape nor
/// the window's close button ends it, only OnStopWaitImmediately. GUI thread only.
class VeskWaitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VeskWaitDialog(QWidget* parent = nullptr);

    bool IsWaiting() const { return m_waiting; }

public slots:
    /// Ends the wait: exec() returns Accepted.
    void OnStopWaitImmediately();
    /// Shows how far the work has come, in percent.
    void OnWaitRateValue(int percent);

signals:
    /// The user asked to stop the work; the dialog keeps waiting until it has stopped.
    void SignalCancelWait();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_text;
    bool m_waiting = true;
};

/// Runs a member function on the global thread pool behind a wait dialog, which closes when the call returns.
class VeskWaitDialogWatcher
{
public:
    /// Returns the dialog's exec() result once `method` has returned; its result goes to `result` when given. The
    /// argument is passed by reference and must outlive the call, which it does, as this blocks until the end.
    template <class Object, class Method, class Argument>
    int RunWithWaitDialog(Object* object, Method method, Argument& argument, const char* cancelSlot, QWidget* parent,
                          bool* result = nullptr)
    {
        QObject* receiver = nullptr;
        if constexpr (std::is_base_of_v<QObject, Object>)
            receiver = object;
        return Run([object, method, &argument] { return (object->*method)(argument); }, receiver, cancelSlot, parent,
                   result);
    }

private:
    friend struct VeskSingleton<VeskWaitDialogWatcher>;
    VeskWaitDialogWatcher() = default;

    int Run(std::function<bool()> call, QObject* object, const char* cancelSlot, QWidget* parent, bool* result);
};

template <>
VeskWaitDialogWatcher* VeskSingleton<VeskWaitDialogWatcher>::Instance();

} // namespace VeskGUI
