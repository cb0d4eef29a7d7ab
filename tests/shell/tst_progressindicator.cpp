#include "support/TestEnvironment.h"

#include "MacOS/shell/progress/ProgressIndicator.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// The application delegate's side: every show and hide, in order.
struct Recorder : ProgressIndicatorDelegate {
    QList<float> fractions;
    QStringList titles;
    int hides = 0;

    void showProgressIndicator(ProgressIndicator&, float progress, const QString& title) override
    {
        fractions << progress;
        titles << title;
    }
    void hideProgressIndicator(ProgressIndicator&) override { ++hides; }
};

} // namespace

class ProgressIndicatorTest : public QObject {
    Q_OBJECT
private:
    Recorder m_recorder;
    int m_pauses = 0;
    ProgressIndicator& indicator() { return ProgressIndicator::sharedIndicator(); }

private Q_SLOTS:
    void initTestCase()
    {
        indicator().setDelegate(&m_recorder);
        indicator().setPause([this](std::chrono::microseconds duration) {
            QCOMPARE(duration.count(), 500000);
            ++m_pauses;
        });
    }

    void init()
    {
        m_recorder = Recorder();
        m_pauses = 0;
        indicator().setAllowVisible(true);
    }

    void cleanup() { QCOMPARE(indicator().depth(), 0); }

    void oneLevelStepsToOneAndHides()
    {
        indicator().push(4, QStringLiteral("T"));
        for (int i = 0; i < 4; ++i)
            indicator().step();
        QCOMPARE(m_recorder.fractions, (QList<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
        QCOMPARE(m_recorder.titles.last(), QStringLiteral("T"));
        indicator().popTitle();
        QCOMPARE(indicator().progress(), 0.0f);
        QCOMPARE(m_pauses, 1);
        QCOMPARE(m_recorder.hides, 1);
        QVERIFY(!indicator().isVisible());
    }

    void nestedLevelsShareTheFractionAndTheInnermostTitle()
    {
        indicator().push(2, QStringLiteral("T"));
        indicator().push(3);
        indicator().step();
        QCOMPARE(m_recorder.titles.last(), QStringLiteral("T"));
        QCOMPARE(m_recorder.fractions.last(), 1.0f / 2.0f / 3.0f);
        indicator().stepTitle(QStringLiteral("Inner"));
        QCOMPARE(m_recorder.titles.last(), QStringLiteral("Inner"));
        indicator().popTitle();
        QCOMPARE(m_pauses, 0);
        QCOMPARE(m_recorder.titles.last(), QStringLiteral("T"));
        indicator().popTitle();
        QCOMPARE(m_pauses, 1);
    }

    void aPopCompletesTheStepsLeft()
    {
        indicator().push(3, QStringLiteral("T"));
        indicator().step();
        const qsizetype before = m_recorder.fractions.size();
        indicator().popTitle();
        // Two steps, each reported, then the closing update, which hides.
        QCOMPARE(m_recorder.fractions.mid(before), (QList<float>{2.0f / 3.0f, 1.0f}));
        QCOMPARE(m_recorder.hides, 1);
    }

    void forbiddenShowingIsSilentUntilAllowedAgain()
    {
        indicator().setAllowVisible(false);
        indicator().push(2, QStringLiteral("Quiet"));
        indicator().step();
        QVERIFY(m_recorder.fractions.isEmpty());
        indicator().setAllowVisible(true);
        QCOMPARE(m_recorder.fractions, (QList<float>{0.5f}));
        QCOMPARE(m_recorder.titles, (QStringList{QStringLiteral("Quiet")}));
        indicator().setAllowVisible(false);
        QCOMPARE(m_recorder.hides, 1);
        indicator().popTitle();
        QCOMPARE(m_recorder.hides, 1);
    }

    void surplusStepsAndEmptyLevelsKeepTheFractionWithinOne()
    {
        indicator().push(4, QStringLiteral("T"));
        for (int i = 0; i < 5; ++i)
            indicator().step();
        QCOMPARE(indicator().progress(), 1.0f);
        indicator().popTitle();

        indicator().push(0, QStringLiteral("Nothing to do"));
        indicator().step();
        QCOMPARE(indicator().progress(), 0.0f);
        QVERIFY(std::isfinite(m_recorder.fractions.last()));
        indicator().popTitle();
    }

    void stepsWithoutALevelAreRefused()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("step without an open level")));
        indicator().step();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("pop without an open level")));
        indicator().popTitle();
        QVERIFY(m_recorder.fractions.isEmpty());
    }

    void spinnerRadiiFollowItsSize_data()
    {
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        QTest::newRow("40") << 40.0 << 0.23 * 40 << 0.38 * 40;
        QTest::newRow("32") << 32.0 << 0.23 * 32 << 0.38 * 32;
        QTest::newRow("20") << 20.0 << 0.27 * 20 << 0.48 * 20;
    }

    void spinnerRadiiFollowItsSize()
    {
        QFETCH(double, side);
        QFETCH(double, inner);
        QFETCH(double, outer);
        const auto spinner = ProgressIndicator::spinnerGeometry(false, 0, QRectF(0, 0, side, side), true);
        QCOMPARE(spinner.innerRadius, inner);
        QCOMPARE(spinner.outerRadius, outer);
        QCOMPARE(spinner.lineWidth, 0.08 * side);
    }

    void spinnerLeadsUpwardsAndTurnsClockwise()
    {
        const QRectF frame(0, 0, 40, 40);
        const auto still = ProgressIndicator::spinnerGeometry(false, 0.5, frame, true);
        QCOMPARE(still.spokes[0].opacity, 1.0f);
        QVERIFY(still.spokes[0].line.p2().y() < 20 - 15);
        QCOMPARE(still.spokes[0].line.p2().x(), 20.0);
        // Without spinning the value changes nothing.
        const auto stillAtZero = ProgressIndicator::spinnerGeometry(false, 0, frame, true);
        QCOMPARE(still.spokes[3].line, stillAtZero.spokes[3].line);
        // One twelfth on, the leading spoke stands one spoke to the right.
        const auto turned = ProgressIndicator::spinnerGeometry(true, 1.0 / 12.0, frame, true);
        QVERIFY(turned.spokes[0].line.p2().x() > 20);
        QVERIFY(turned.spokes[0].line.p2().y() < 20);
        // Unflipped coordinates give the same picture upside up.
        const auto unflipped = ProgressIndicator::spinnerGeometry(true, 1.0 / 12.0, frame, false);
        QCOMPARE(unflipped.spokes[0].line.p2().x(), turned.spokes[0].line.p2().x());
        QCOMPARE(unflipped.spokes[0].line.p2().y(), 40 - turned.spokes[0].line.p2().y());
        QVERIFY(still.spokes[11].opacity < still.spokes[1].opacity);
    }

    void spinnerDrawsItsLeadingSpokeDarkest()
    {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            ProgressIndicator::drawWithSpinning(painter, false, 0, QRectF(0, 0, 40, 40));
        }
        const QRgb top = image.pixel(20, 7);
        const QRgb left = image.pixel(7, 20);
        QVERIFY(qGray(top) < 60);
        QVERIFY(qGray(left) > qGray(top));
    }
};

LORVENDALE_TEST_MAIN(ProgressIndicatorTest)
#include "tst_progressindicator.moc"
