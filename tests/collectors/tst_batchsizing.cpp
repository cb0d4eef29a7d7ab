#include "support/TestEnvironment.h"

#include "MacOS/collectors/query/BatchSizing.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// A store whose batches cost a fixed part (the save) and a part per item, each batch a little
// more or less, as a busy machine gives them.
struct Costs {
    double fixedMs;
    double perItemUs;
};

std::chrono::nanoseconds costOf(const Costs& costs, int items, QRandomGenerator& noise)
{
    const double exact = costs.fixedMs * 1e6 + costs.perItemUs * 1e3 * items;
    return std::chrono::nanoseconds(qint64(exact * (0.9 + 0.2 * noise.generateDouble())));
}

// Sizes the batches of a long catch-up; answers the sizes of the last ten.
QList<int> sizesAfter(BatchSizing& sizing, const Costs& costs, int batches, QRandomGenerator& noise)
{
    QList<int> last;
    for (int batch = 0; batch < batches; ++batch) {
        const int size = sizing.nextSize();
        sizing.stored(size, costOf(costs, size, noise));
        last.append(size);
        if (last.size() > 10)
            last.removeFirst();
    }
    return last;
}

} // namespace

class BatchSizingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whatever the disk and the items cost, batches settle where the items fill the turn's
    // budget less the save (at least half of it), never beyond the maximum nor below one item.
    void batchesFitTheTurn_data()
    {
        QTest::addColumn<double>("fixedMs");
        QTest::addColumn<double>("perItemUs");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("ideal");
        // A budget of 8 ms throughout.
        QTest::newRow("fast disk") << 1.0 << 40.0 << 1000 << 175;
        QTest::newRow("slow disk: half the budget for the items") << 30.0 << 40.0 << 1000 << 100;
        QTest::newRow("cheap items: the maximum") << 1.0 << 1.0 << 1000 << 1000;
        QTest::newRow("items dearer than a turn: one at a time") << 0.5 << 20000.0 << 1000 << 1;
        QTest::newRow("no fixed part") << 0.0 << 80.0 << 1000 << 100;
    }
    void batchesFitTheTurn()
    {
        QFETCH(double, fixedMs);
        QFETCH(double, perItemUs);
        QFETCH(int, maximum);
        QFETCH(int, ideal);
        // A few runs, each with its own noise.
        for (quint32 seed = 1; seed <= 8; ++seed) {
            QRandomGenerator noise(seed);
            BatchSizing sizing(8ms, maximum, 10);
            for (const int size : sizesAfter(sizing, {fixedMs, perItemUs}, 60, noise)) {
                QVERIFY2(size >= 1 && size <= maximum, qPrintable(QString::number(size)));
                // The turn stays near the budget (or the save and half of it), with room for
                // the larger batch tried every other time; one item is the least.
                const double turnMs = fixedMs + perItemUs * size / 1000;
                QVERIFY2(size == 1 || turnMs <= 1.5 * std::max(8.0, fixedMs + 4.0), qPrintable(QStringLiteral("%1 items take %2 ms").arg(size).arg(turnMs)));
                // And the batches do not dwindle (which would save once per item).
                QVERIFY2(size >= std::max(1, ideal / 3), qPrintable(QStringLiteral("%1 against %2").arg(size).arg(ideal)));
            }
        }
    }

    // When the disk becomes slow in the middle of a catch-up (or fast again), the batches follow.
    void batchesFollowAChangeOfCost()
    {
        QRandomGenerator noise(11);
        BatchSizing sizing(8ms, 1000, 10);
        const QList<int> before = sizesAfter(sizing, {1.0, 40.0}, 60, noise);
        const int fast = *std::max_element(before.cbegin(), before.cend());
        // Items five times dearer: about 35 fit.
        const QList<int> slow = sizesAfter(sizing, {1.0, 200.0}, 40, noise);
        QVERIFY2(*std::max_element(slow.cbegin(), slow.cend()) <= 50, qPrintable(QString::number(slow.last())));
        const QList<int> again = sizesAfter(sizing, {1.0, 40.0}, 40, noise);
        QVERIFY2(again.last() >= fast / 2, qPrintable(QStringLiteral("%1 after %2").arg(again.last()).arg(fast)));
    }
};

LORVENDALE_TEST_MAIN(BatchSizingTest)
#include "tst_batchsizing.moc"
