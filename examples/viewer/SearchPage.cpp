/*
 * Lists stored vehicle records in a table and exports them to an archive on a worker thread.
 * Refresh fills the table and the summary from the database, and runs when the page is shown, when
 * its button is clicked, and when the channels change while it is visible. An export goes from
 * ChooseTarget through StartExport to the worker, which hands its result back to EndExport on the
 * page's thread. The channel restriction has three states that both the listing and the export
 * keep apart: unset means every channel, set but empty means none, and otherwise just those given.
 */
#include "SearchPage.h"

#include "Common/qcommon.h"
#include "DataSearchExport/DataSearchExport.h"
#include "ULVOModel/DataSearchDBManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QThread>

namespace viewer {
namespace {

constexpr int kFullProgress = 100;

// The values are the table's column indexes and also the order of the texts that Refresh builds
// for a row. PictureColumn has to stay the last real column, since the constructor sizes those
// before it to their contents and stretches it alone.
enum Column
{
    TimeColumn,
    ChannelColumn,
    PlateColumn,
    PictureColumn,
    ColumnCount
};

// Falls back to the raw ids where no name is known: device "12" and channel "3" give "12/3". Text
// that is not a number is looked up as 0.
QString ChannelName(const ULVOModel::tagVehicleData& row)
{
    const std::string name = QCommon::GetChannelName(std::strtoll(row.strDeviceId.c_str(), nullptr, 10),
                                                     std::atoi(row.strChannelNo.c_str()));
    return name.empty() ? QString::fromStdString(row.strDeviceId + "/" + row.strChannelNo)
                        : QString::fromStdString(name);
}

} // namespace

SearchPage::SearchPage(QWidget* parent)
    : QWidget(parent)
    , m_summary(new QLabel(this))
    , m_table(new QTableWidget(0, ColumnCount, this))
    , m_refresh(new QPushButton(tr("Refresh"), this))
    , m_export(new QPushButton(tr("Export..."), this))
    , m_progress(new QProgressBar(this))
    , m_status(new QLabel(this))
{
    setObjectName("SearchPage");
    m_summary->setObjectName("SearchSummary");
    m_status->setObjectName("SearchStatus");
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_table->setHorizontalHeaderLabels({tr("Time"), tr("Channel"), tr("Plate"), tr("Picture")});
    // Sized to their contents, but the picture's name takes the rest: a header that stops half way looks broken.
    for (int column = 0; column < PictureColumn; ++column)
        m_table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(PictureColumn, QHeaderView::Stretch);
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_progress->setRange(0, kFullProgress);
    m_progress->setValue(0);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_summary, 0, 0, 1, 3);
    layout->addWidget(m_table, 1, 0, 1, 3);
    layout->addWidget(m_refresh, 2, 0);
    layout->addWidget(m_export, 2, 1);
    layout->addWidget(m_progress, 2, 2);
    layout->addWidget(m_status, 3, 0, 1, 3);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(2, 1);

    connect(m_refresh, &QPushButton::clicked, this, &SearchPage::Refresh);
    connect(m_export, &QPushButton::clicked, this, &SearchPage::ChooseTarget);
}

// The worker uses the page and its progress bar, so destruction blocks until a running export is
// done. An EndExport still queued by then is dropped by Qt along with the page, which is why the
// thread is deleted here.
SearchPage::~SearchPage()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void SearchPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

// A hidden page only stores the channels, as showEvent queries anyway. An export already running
// keeps the channels it began with.
void SearchPage::SetChannels(const std::vector<ULVOModel::SearchChannel>& channels)
{
    m_channels = channels;
    if (isVisible())
        Refresh();
}

void SearchPage::Refresh()
{
    // Only the first page of kListed rows is fetched, while m_total takes the count of all
    // matches, so the summary can tell that more are stored than listed.
    ULVOModel::QueryVehicleDataParam condition;
    condition.nPageNum = 1;
    condition.nPageSize = kListed;
    std::vector<ULVOModel::tagVehicleData> rows;
    m_total = 0;
    bool read = true;
    // A search without channels is one of every channel.
    if (!m_channels || !m_channels->empty()) {
        condition.vecChannels = m_channels.value_or(std::vector<ULVOModel::SearchChannel>());
        read = ULVOModel::DataSearchDBManager::GetInstance()->QueryVehicleData(condition, rows, m_total) == 0;
    }

    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const ULVOModel::tagVehicleData& record = rows[size_t(row)];
        // Only the part after the last slash is shown: "a/b/c.jpg" becomes "c.jpg".
        const QString texts[ColumnCount] = {QString::fromStdString(record.strTime), ChannelName(record),
                                            QString::fromStdString(record.strPlateNumber),
                                            QString::fromStdString(record.strScenePicPath).section('/', -1)};
        for (int column = 0; column < ColumnCount; ++column)
            m_table->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    if (!read)
        m_summary->setText(tr("The stored records cannot be read."));
    else if (m_total == 0 && m_channels)
        m_summary->setText(tr("No vehicle records of the cameras that you may watch are stored."));
    else if (m_total == 0)
        m_summary->setText(tr("No vehicle records are stored yet."));
    else if (m_total > int(rows.size()))
        m_summary->setText(tr("%1 stored vehicle records; the first %2 are listed.").arg(m_total).arg(rows.size()));
    else
        m_summary->setText(tr("%1 stored vehicle records.").arg(m_total));
    // Refresh may run during an export, and must not enable the button again before EndExport has
    // cleared m_thread.
    m_export->setEnabled(read && m_total > 0 && !m_thread);
}

int SearchPage::ListedCount() const
{
    return m_table->rowCount();
}

QString SearchPage::Status() const
{
    return m_status->text().isEmpty() ? m_summary->text() : m_status->text();
}

// For 5 March 2024, 14:07:09, the name is vehicles-20240305-140709.zip.
QString SearchPage::SuggestedTarget(const QDateTime& now)
{
    // A missing folder would send the dialog to the working folder, which is the program's own.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QString("vehicles-%1.zip").arg(now.toString("yyyyMMdd-hhmmss")));
}

void SearchPage::ChooseTarget()
{
    const QString target = QFileDialog::getSaveFileName(
        this, tr("Export the vehicle records"), SuggestedTarget(QDateTime::currentDateTime()),
        tr("Archives (*.zip *.7z)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (!target.isEmpty())
        StartExport(target);
}

// True means only that the export has begun; how it went is told later by sgnExportEnded. One runs
// at a time, with m_thread as the mark of it.
bool SearchPage::StartExport(const QString& target)
{
    if (m_thread)
        return false;
    // Without a channel one may watch there is nothing to export, and a search without channels is one of all.
    if (m_channels && m_channels->empty()) {
        m_status->setText(tr("There are no vehicle records of the cameras that you may watch to export."));
        return false;
    }
    ULVOModel::QueryVehicleDataParam condition;
    condition.vecChannels = m_channels.value_or(std::vector<ULVOModel::SearchChannel>());
    m_progress->setValue(0);
    m_status->setText(tr("Exporting to %1 ...").arg(QDir::toNativeSeparators(target)));
    m_export->setEnabled(false);
    // The export blocks the thread it runs on; its progress comes back queued.
    m_thread = QThread::create([this, target, condition] {
        Ambrel::DataSearchExport exporter;
        connect(&exporter, &Ambrel::DataSearchExport::SgnProgress, m_progress, &QProgressBar::setValue);
        const bool exported = exporter.ExportVehicleExcelFile(target, condition, {});
        // Queued, because EndExport waits for this very thread and touches widgets, so it has to
        // run on the page's thread.
        QMetaObject::invokeMethod(
            this, [this, exported, target] { EndExport(exported, target); }, Qt::QueuedConnection);
    });
    m_thread->start();
    return true;
}

void SearchPage::EndExport(bool exported, const QString& target)
{
    // The call can arrive before the worker's function has returned, and a QThread must not be
    // deleted while it runs.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    if (exported) {
        m_progress->setValue(kFullProgress);
        m_status->setText(tr("The archive is at %1").arg(QDir::toNativeSeparators(target)));
    } else {
        m_progress->setValue(0);
        m_status->setText(tr("The export to %1 failed: the target may exist already, or the archiver is missing. "
                             "The log says more.")
                              .arg(QDir::toNativeSeparators(target)));
    }
    m_export->setEnabled(m_total > 0);
    // Emitted last, with m_thread already null, so that a slot may start the next export at once.
    emit sgnExportEnded(exported, target);
}

} // namespace viewer
