#pragma once

#include <QWidget>

#include <memory>

struct ACSEventRecord;

/// The detail panel of the access-control event popup: the person's photo and details for an event caused by a
/// person, or the device's address, kind, model, state and doors for an event of the device itself. Passive; GUI
/// thread.
class EventPersonInfo : public QWidget
{
    Q_OBJECT

public:
    explicit EventPersonInfo(QWidget* parent = nullptr);
    ~EventPersonInfo() override;

    /// Fills the panel for one event. Nothing of a previous event stays: an unknown device clears the device rows,
    /// and a photo that cannot be shown gives the placeholder.
    void SetEventInfo(const ACSEventRecord& record);
    /// Retitles the rows for a device or a person, and shows the photo and the last two rows only for a person.
    void SetDeviceMode(bool device);
    /// Shows the picture file in the photo; false, leaving the photo, when it cannot be read.
    bool SetPhoto(QString path);

    /// Whether the event type concerns the device rather than a person.
    static bool IsDeviceEvent(int eventType);

private:
    struct Form;
    std::unique_ptr<Form> m_form;
};
