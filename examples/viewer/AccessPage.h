#pragma once

#include "ACSRightIssued/AcsRightTypes.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Ambrel {
class ACSRightIssued;
}
namespace JorvSdk {
class IJORVSDKAccessControl;
}
namespace KWX {
class IAccessControlComponent;
}

namespace viewer {

/// A door controller's doors, opened on a guard's click, and the persons issued to it: a name and a card sent with
/// the library's rights issuer, each listed with what the controller answered. GUI thread only.
class AccessPage : public QWidget
{
    Q_OBJECT

public:
    struct Controller
    {
        qint64 deviceId = 0;
        QString name;
        int doorCount = 0;
    };

    /// Both services are borrowed; without one, its half of the page says so and does nothing.
    AccessPage(JorvSdk::IJORVSDKAccessControl* rights, KWX::IAccessControlComponent* doors,
               const Controller& controller, QWidget* parent = nullptr);
    ~AccessPage() override;

    /// Opens the door (numbered from 0); false when the controller refused.
    bool OpenDoor(int door);
    /// Sends one person with a right to every door; false when the name is empty or nothing could start.
    bool Issue(const QString& name, const QString& card);

    QTableWidget* Persons() const { return m_persons; }
    /// What the page last said of a door or a person.
    QString Status() const;

signals:
    /// The controller answered for the person, in the listed row.
    void sgnPersonAnswered(int row, bool issued);

private:
    void OnResult(const DownloadPersonResult& result);

    JorvSdk::IJORVSDKAccessControl* m_rights;
    KWX::IAccessControlComponent* m_doors;
    Controller m_controller;
    std::unique_ptr<Ambrel::ACSRightIssued> m_issuer;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_card = nullptr;
    QPushButton* m_issue = nullptr;
    QTableWidget* m_persons = nullptr;
    QLabel* m_status = nullptr;
    quint32 m_nextPerson = 1;
    quint32 m_nextTask = 1;
};

} // namespace viewer
