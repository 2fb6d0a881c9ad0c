// How long the address-aware proxy takes to sort 10,000 rows, against a plain proxy sorting the same texts.

#include "Widgets/QListSortFilterProxyModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Fills one model in memory and sorts it through three pairings in turn: the plain proxy on the
// address column, then the keyed proxy on the address and name columns. Every pairing goes through
// MedianSortMs, so the figures differ by proxy and column alone. The slower keyed median divided
// by the plain one is held against the limit, and the exit code carries the result.
constexpr int kRows = 10000;
// Odd, so that the sorted times have one middle value, at index 3.
constexpr int kRounds = 7;
constexpr double kAllowedRatio = 3.0;

/// Rows like a device list: an address column, and a name column with one text key.
void Fill(QStandardItemModel& model)
{
    // The fixed seed gives the same rows in every run.
    QRandomGenerator random(42);
    for (int row = 0; row < kRows; ++row) {
        // The upper bounds are exclusive: the first part runs from 1 to 223, the last from 1 to
        // 254.
        const QString address = QString("%1.%2.%3.%4")
                                    .arg(random.bounded(1, 224))
                                    .arg(random.bounded(256))
                                    .arg(random.bounded(256))
                                    .arg(random.bounded(1, 255));
        auto* addressItem = new QStandardItem(address);
        addressItem->setData(1, QListSortFilterProxyModel::kKeyCountRole);
        addressItem->setData(address, QListSortFilterProxyModel::kFirstKeyRole);
        addressItem->setData("IP", QListSortFilterProxyModel::kKeyKindRole);
        const QString name = QString("Camera %1").arg(random.bounded(100000));
        auto* nameItem = new QStandardItem(name);
        nameItem->setData(1, QListSortFilterProxyModel::kKeyCountRole);
        nameItem->setData(name, QListSortFilterProxyModel::kFirstKeyRole);
        // The model takes ownership of both items.
        model.appendRow({addressItem, nameItem});
    }
}

/// A new proxy each round, so that every sort reads and converts the keys afresh.
template <typename Proxy>
double MedianSortMs(QStandardItemModel& model, int column)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        Proxy proxy;
        proxy.setSourceModel(&model);
        QElapsedTimer timer;
        timer.start();
        // Rounds 0, 2, 4 and 6 sort ascending, the other three descending.
        proxy.sort(column, round % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QStandardItemModel model;
    Fill(model);
    const double plainMs = MedianSortMs<QSortFilterProxyModel>(model, 0);
    const double addressMs = MedianSortMs<QListSortFilterProxyModel>(model, 0);
    const double textMs = MedianSortMs<QListSortFilterProxyModel>(model, 1);
    std::printf("rows=%d\n", kRows);
    std::printf("plain_text_sort_median_ms=%.1f\n", plainMs);
    std::printf("address_sort_median_ms=%.1f\n", addressMs);
    std::printf("text_key_sort_median_ms=%.1f\n", textMs);
    // The worse of the two keyed sorts decides: with 10 ms plain, 25 ms by address and 32 ms by
    // name, the ratio is 3.2 and main returns 1.
    const double ratio = std::max(addressMs, textMs) / plainMs;
    std::printf("ratio_to_plain=%.2f\n", ratio);
    std::printf("within_3x=%s\n", ratio <= kAllowedRatio ? "yes" : "no");
    return ratio <= kAllowedRatio ? 0 : 1;
}
