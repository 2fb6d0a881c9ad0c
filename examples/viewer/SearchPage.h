#pragma once

#include "ULVOModel/DataSearchRecords.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QDateTime;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

namespace viewer {

/// The vehicle records stored in the search database, of every channel or of those given, and their export into one
/// archive with their pictures. The
/// export runs on a thread of its own, so that its progress shows; the page waits for it when it goes. GUI thread
/// only.
class SearchPage : public QWidget
{
    Q_OBJECT

public:
    /// The most records the table lists; the export takes them all.
    static constexpr int kListed = 1000;

    explicit SearchPage(QWidget* parent = nullptr);
    ~SearchPage() override;

    /// Lists and exports only the records of these channels, from now on; at first, those of every channel.
    void SetChannels(const std::vector<ULVOModel::SearchChannel>& channels);
    /// Reads the stored records again.
    void Refresh();
    /// Exports every listed channel's stored vehicle records to the archive at the path; false while an export runs,
    /// or when no channel is listed.
    bool StartExport(const QString& target);
    bool IsExporting() const { return m_thread != nullptr; }

    /// Where the export dialog proposes the archive: the user's documents folder, or the home folder without one.
    static QString SuggestedTarget(const QDateTime& now);

    int ListedCount() const;
    /// What the page last said of the records or of an export.
    QString Status() const;

signals:
    /// An export ended; the archive is at the target when `exported` is true.
    void sgnExportEnded(bool exported, const QString& target);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ChooseTarget();
    void EndExport(bool exported, const QString& target);

    QLabel* m_summary = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_export = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QThread* m_thread = nullptr;
    int m_total = 0;
    /// Every channel while unset.
    std::optional<std::vector<ULVOModel::SearchChannel>> m_channels;
};

} // namespace viewer
