#include "StubDiagrams.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/diagrams/periods/DiagramPeriodCalculator.h"
#include "MacOS/diagrams/periods/DiagramPeriodStrings.h"

#include "Core/model/Day.h"
#include "Core/model/Diagram.h"

#include <QApplication>
#include <QtTest>

using diarytest::utc;
using namespace diagramtest;

namespace {

// The message of what the call raised; empty when it raised nothing.
template <class Call>
QString raisedBy(Call call)
{
    try {
        call();
    } catch (const foundation::Exception& exception) {
        return exception.name();
    }
    return {};
}

void expectLogLine(const QString& message)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": ") + QRegularExpression::escape(message) + QStringLiteral("$")));
}

const QDateTime none;

} // namespace

class DiagramControllersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<diarytest::DiaryFixture> m_fixture;

    Diagram* newDiagram(std::optional<qint64> periodType, const QDateTime& start = {}, const QDateTime& end = {}, std::optional<qint64> splitUnit = {})
    {
        Diagram* diagram = Diagram::insert(&m_fixture->context());
        diagram->setDiary(m_fixture->diary());
        diagram->setType(Diagram::Bar);
        diagram->setData(Diagram::Feeling);
        diagram->setPeriodType(periodType);
        diagram->setPeriodStartDate(start);
        diagram->setPeriodEndDate(end);
        diagram->setSplitUnit(splitUnit);
        return diagram;
    }

    void addDay(Diary* diary, const QDateTime& date)
    {
        Day* day = Day::insert(&m_fixture->context());
        day->setDate(date);
        day->setDiary(diary);
    }

    std::unique_ptr<StubDiagramController> preparedController(Build build = Build::Layer)
    {
        auto controller = std::make_unique<StubDiagramController>(build);
        controller->setDiagram(newDiagram(1, utc(2010, 1, 1)));
        controller->setPeriodFrom(utc(2010, 1, 1));
        controller->setPeriodTo(utc(2010, 12, 31));
        return controller;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { m_fixture = std::make_unique<diarytest::DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void periodOfADiagram_data()
    {
        QTest::addColumn<QVariant>("periodType");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QList<QDateTime>>("days");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("raised");

        const QList<QDateTime> noDays;
        QTest::newRow("a year") << QVariant(1) << utc(2010, 1, 1) << none << noDays << utc(2010, 1, 1) << utc(2010, 12, 31) << QString();
        QTest::newRow("a leap February") << QVariant(3) << utc(2012, 2, 1) << none << noDays << utc(2012, 2, 1) << utc(2012, 2, 29) << QString();
        QTest::newRow("a day") << QVariant(4) << utc(2012, 3, 7) << none << noDays << utc(2012, 3, 7) << utc(2012, 3, 7) << QString();
        QTest::newRow("custom range") << QVariant(5) << utc(2012, 3, 7) << utc(2012, 4, 2) << noDays << utc(2012, 3, 7) << utc(2012, 4, 2) << QString();
        QTest::newRow("custom range ending before it starts") << QVariant(5) << utc(2012, 4, 2) << utc(2012, 3, 7) << noDays << utc(2012, 4, 2)
                                                              << utc(2012, 3, 7) << QString();
        QTest::newRow("whole diary of one day") << QVariant(0) << none << none << QList<QDateTime>{utc(2011, 6, 5)} << utc(2011, 6, 5) << utc(2011, 6, 5)
                                                << QString();
        QTest::newRow("whole diary, days stored out of order")
            << QVariant(0) << none << none << QList<QDateTime>{utc(2011, 6, 5), utc(2009, 1, 2), utc(2013, 12, 30)} << utc(2009, 1, 2) << utc(2013, 12, 30)
            << QString();
        QTest::newRow("whole diary without days") << QVariant(0) << none << none << noDays << none << none << QStringLiteral("no first day found");
        QTest::newRow("year without its start") << QVariant(1) << none << none << noDays << none << none << QStringLiteral("invalid from or to date");
        QTest::newRow("custom range without its end") << QVariant(5) << utc(2012, 3, 7) << none << noDays << none << none
                                                      << QStringLiteral("invalid from or to date");
        QTest::newRow("type 2") << QVariant(2) << utc(2012, 3, 7) << utc(2012, 4, 2) << noDays << none << none << QStringLiteral("invalid period type");
        QTest::newRow("span in units") << QVariant(6) << utc(2012, 3, 7) << utc(2012, 4, 2) << noDays << none << none << QStringLiteral("invalid period type");
        QTest::newRow("no period type") << QVariant() << utc(2012, 3, 7) << none << noDays << none << none << QStringLiteral("invalid diagram periodType");
    }

    void periodOfADiagram()
    {
        QFETCH(QVariant, periodType);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QList<QDateTime>, days);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, raised);

        for (const QDateTime& day : days)
            addDay(m_fixture->diary(), day);
        // Days of another diary in the same store are not this diagram's.
        Diary* other = Diary::insert(&m_fixture->context());
        addDay(other, utc(2001, 1, 1));
        addDay(other, utc(2030, 1, 1));
        Diagram* diagram = newDiagram(periodType.isValid() ? std::optional<qint64>(periodType.toLongLong()) : std::nullopt, start, end);

        QDateTime foundFrom;
        QDateTime foundTo;
        if (!raised.isEmpty())
            expectLogLine(raised);
        QCOMPARE(raisedBy([&] { DiagramPeriodCalculator::periodOfDiagram(diagram, &foundFrom, &foundTo); }), raised);
        QCOMPARE(foundFrom, from);
        QCOMPARE(foundTo, to);
    }

    void periodCaptions_data()
    {
        QTest::addColumn<QVariant>("periodType");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QString>("caption");

        const QString range = QStringLiteral("January 1, 2010 - December 31, 2010");
        QTest::newRow("whole diary") << QVariant(0) << utc(2010, 1, 1) << range;
        QTest::newRow("custom range") << QVariant(5) << utc(2010, 1, 1) << range;
        QTest::newRow("span in units") << QVariant(6) << utc(2010, 1, 1) << range;
        QTest::newRow("a year") << QVariant(1) << utc(2010, 1, 1) << QStringLiteral("2010");
        QTest::newRow("a month") << QVariant(3) << utc(2012, 2, 1) << QStringLiteral("February 2012");
        QTest::newRow("a day, late in the evening") << QVariant(4) << utc(2012, 2, 29, 23, 30) << QStringLiteral("February 29, 2012");
        QTest::newRow("type 2") << QVariant(2) << utc(2010, 1, 1) << QStringLiteral("raises: period type not implemented");
        QTest::newRow("no period type") << QVariant() << utc(2010, 1, 1) << QStringLiteral("raises: invalid diagram peroid type");
        QTest::newRow("no first date") << QVariant(1) << none << QStringLiteral("raises: invalid from");
    }

    void periodCaptions()
    {
        QFETCH(QVariant, periodType);
        QFETCH(QDateTime, from);
        QFETCH(QString, caption);

        Diagram* diagram = newDiagram(periodType.isValid() ? std::optional<qint64>(periodType.toLongLong()) : std::nullopt);
        QString shown;
        const QString raised = caption.startsWith(QStringLiteral("raises: ")) ? caption.mid(8) : QString();
        if (!raised.isEmpty())
            expectLogLine(raised);
        const QString raisedName = raisedBy([&] { shown = DiagramPeriodStrings::titlePeroidFromDate(from, utc(2010, 12, 31), diagram); });
        QCOMPARE(raisedName.isEmpty() ? shown : QStringLiteral("raises: ") + raisedName, caption);
    }

    void subPeriodLabels_data()
    {
        QTest::addColumn<qint64>("splitUnit");
        QTest::addColumn<qint64>("periodType");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("label");

        const QDateTime april = utc(2011, 4, 1);
        QTest::newRow("year") << qint64(0) << qint64(5) << april << QStringLiteral("2011");
        QTest::newRow("second quarter, custom range") << qint64(1) << qint64(5) << april << QStringLiteral("2 2011");
        QTest::newRow("second quarter, whole diary") << qint64(1) << qint64(0) << april << QStringLiteral("2 2011");
        QTest::newRow("second quarter, a year") << qint64(1) << qint64(1) << april << QStringLiteral("2");
        QTest::newRow("last quarter, a year") << qint64(1) << qint64(1) << utc(2011, 12, 1) << QStringLiteral("4");
        QTest::newRow("first quarter, a year") << qint64(1) << qint64(1) << utc(2011, 3, 31) << QStringLiteral("1");
        QTest::newRow("month, a year") << qint64(2) << qint64(1) << april << QStringLiteral("April");
        QTest::newRow("month, custom range") << qint64(2) << qint64(5) << april << QStringLiteral("April 1, 2011");
        QTest::newRow("week") << qint64(3) << qint64(1) << utc(2011, 1, 5) << QStringLiteral("01");
        QTest::newRow("day, a year") << qint64(4) << qint64(1) << april << QStringLiteral("01 April");
        QTest::newRow("day, a month") << qint64(4) << qint64(3) << april << QStringLiteral("01");
        QTest::newRow("day, a day") << qint64(4) << qint64(4) << april << QStringLiteral("April 1, 2011");
        QTest::newRow("unknown split unit") << qint64(9) << qint64(1) << april << QStringLiteral("April 1, 2011");
    }

    void subPeriodLabels()
    {
        QFETCH(qint64, splitUnit);
        QFETCH(qint64, periodType);
        QFETCH(QDateTime, start);
        QFETCH(QString, label);

        QCOMPARE(DiagramPeriodStrings::labelForDate(start, newDiagram(periodType, {}, {}, splitUnit)), label);
    }

    void aLabelNeedsASplitDiagram()
    {
        expectLogLine(QStringLiteral("invalid diagram peroid type"));
        QCOMPARE(raisedBy([&] { DiagramPeriodStrings::labelForDate(utc(2011, 4, 1), newDiagram(1)); }), QStringLiteral("invalid diagram peroid type"));
        expectLogLine(QStringLiteral("invalid diagram"));
        QCOMPARE(raisedBy([&] { DiagramPeriodStrings::labelForDate(utc(2011, 4, 1), nullptr); }), QStringLiteral("invalid diagram"));
    }

    void thePeriodKeepsWholeDaysAndTheDataRangeFallsBackToIt()
    {
        StubDiagramController controller;
        controller.setPeriodFrom(utc(2010, 3, 4, 17, 45));
        controller.setPeriodTo(utc(2010, 3, 9, 0, 0, 1));
        QCOMPARE(controller.periodFrom(), utc(2010, 3, 4));
        QCOMPARE(controller.periodTo(), utc(2010, 3, 9));
        QCOMPARE(controller.dataFrom(), utc(2010, 3, 4));
        QCOMPARE(controller.dataTo(), utc(2010, 3, 9));
        controller.setDataFrom(utc(2010, 3, 5));
        QCOMPARE(controller.dataFrom(), utc(2010, 3, 5));
        QCOMPARE(controller.dataTo(), utc(2010, 3, 9));
    }

    void onceBuiltTheSettingsAreFrozen_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("raised");
        QTest::newRow("diagram") << QStringLiteral("diagram") << QStringLiteral("unable to reset diagram object because the layer is already created");
        QTest::newRow("periodFrom") << QStringLiteral("periodFrom") << QStringLiteral("unable to reset periodFrom because the layer is already created");
        QTest::newRow("periodTo") << QStringLiteral("periodTo") << QStringLiteral("unable to reset periodTo because the layer is already created");
        QTest::newRow("printing") << QStringLiteral("printing") << QStringLiteral("unable to reset printing because the layer is already created");
        QTest::newRow("dataFrom") << QStringLiteral("dataFrom") << QString();
    }

    void onceBuiltTheSettingsAreFrozen()
    {
        QFETCH(QString, setting);
        QFETCH(QString, raised);

        std::unique_ptr<StubDiagramController> controller = preparedController();
        QVERIFY(controller->layer());
        const QHash<QString, std::function<void()>> setters{
            {QStringLiteral("diagram"), [&] { controller->setDiagram(newDiagram(1, utc(2011, 1, 1))); }},
            {QStringLiteral("periodFrom"), [&] { controller->setPeriodFrom(utc(2011, 1, 1)); }},
            {QStringLiteral("periodTo"), [&] { controller->setPeriodTo(utc(2011, 1, 1)); }},
            {QStringLiteral("printing"), [&] { controller->setPrinting(true); }},
            {QStringLiteral("dataFrom"), [&] { controller->setDataFrom(utc(2010, 2, 1)); }},
        };
        if (!raised.isEmpty())
            expectLogLine(raised);
        QCOMPARE(raisedBy(setters.value(setting)), raised);
        QCOMPARE(controller->periodFrom(), utc(2010, 1, 1));
        QVERIFY(!controller->printing());
    }

    void theLayerIsBuiltAtMostOnce_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("logged");
        QTest::newRow("built") << Build::Layer << QString();
        QTest::newRow("nothing built") << Build::Nothing << QStringLiteral("'createLayer' returns nil layer");
        QTest::newRow("build raised") << Build::Raise << QStringLiteral("unable to create a diagram layer: no data for this diagram");
    }

    void theLayerIsBuiltAtMostOnce()
    {
        QFETCH(Build, build);
        QFETCH(QString, logged);

        std::unique_ptr<StubDiagramController> controller = preparedController(build);
        controller->setPrinting(true);
        if (!logged.isEmpty())
            expectLogLine(logged);
        DiagramLayer* first = controller->layer();
        DiagramLayer* second = controller->layer();
        QCOMPARE(controller->builds, 1);
        QCOMPARE(second, first);
        QCOMPARE(first != nullptr, build == Build::Layer);
        if (first)
            QVERIFY(first->printing());
    }

    void aLayerNeedsDiagramAndPeriodButTheirLackFreezesNothing_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("logged");
        QTest::newRow("diagram") << QStringLiteral("diagram") << QStringLiteral("unable to create a diagram layer without a diagram object");
        QTest::newRow("periodFrom") << QStringLiteral("periodFrom") << QStringLiteral("unable to create a diagram layer without a _peroidFrom");
        QTest::newRow("periodTo") << QStringLiteral("periodTo") << QStringLiteral("unable to create a diagram layer without a _periodTo");
    }

    void aLayerNeedsDiagramAndPeriodButTheirLackFreezesNothing()
    {
        QFETCH(QString, missing);
        QFETCH(QString, logged);

        StubDiagramController controller;
        if (missing != QStringLiteral("diagram"))
            controller.setDiagram(newDiagram(1, utc(2010, 1, 1)));
        if (missing != QStringLiteral("periodFrom"))
            controller.setPeriodFrom(utc(2010, 1, 1));
        if (missing != QStringLiteral("periodTo"))
            controller.setPeriodTo(utc(2010, 12, 31));
        expectLogLine(logged);
        QVERIFY(!controller.layer());
        QCOMPARE(controller.builds, 0);

        controller.setDiagram(newDiagram(1, utc(2010, 1, 1)));
        controller.setPeriodFrom(utc(2010, 1, 1));
        controller.setPeriodTo(utc(2010, 12, 31));
        QVERIFY(controller.layer());
    }

    void printabilityFollowsTheKindOfController()
    {
        QVERIFY(!PlainDiagramController().isPrintable());
        QVERIFY(StubDiagramController().isPrintable());
    }

    void disposingTakesTheLayerOutOfItsTree()
    {
        std::unique_ptr<StubDiagramController> controller = preparedController();
        appkit::Layer page;
        QPointer<DiagramLayer> layer = controller->layer();
        page.addSublayer(layer);
        controller->dispose();
        QVERIFY(page.sublayers().isEmpty());
        controller.reset();
        QTRY_VERIFY(layer.isNull());
    }

    void theFactoryMakesTheControllerOfTheType()
    {
        DiagramController::registerControllerMaker(Diagram::Pie, [] { return std::make_unique<StubDiagramController>(); });
        Diagram* diagram = newDiagram(3, utc(2012, 2, 1));
        diagram->setType(Diagram::Pie);
        std::unique_ptr<DiagramController> controller = DiagramController::controllerForDiagram(diagram);
        QVERIFY(qobject_cast<LayerDiagramController*>(controller.get()));
        QCOMPARE(controller->diagram(), diagram);
        QCOMPARE(controller->periodFrom(), utc(2012, 2, 1));
        QCOMPARE(controller->periodTo(), utc(2012, 2, 29));
        QVERIFY(!controller->printing());
    }

    void theFactoryAnswersNothingForATypeWithoutController()
    {
        Diagram* diagram = newDiagram(1, utc(2010, 1, 1));
        diagram->setType(Diagram::Timeline);
        expectLogLine(QStringLiteral("no controller for diagram type '%1' in this program").arg(Diagram::stringForType(Diagram::Timeline)));
        QVERIFY(!DiagramController::controllerForDiagram(diagram));
    }

    void theFactoryRaisesForUnknownTypesAndPeriods()
    {
        Diagram* unknownType = newDiagram(1, utc(2010, 1, 1));
        unknownType->setType(9);
        const QString notImplemented = QStringLiteral("diagram type 'unknown diagram type' not implemented");
        expectLogLine(notImplemented);
        QCOMPARE(raisedBy([&] { DiagramController::controllerForDiagram(unknownType); }), notImplemented);

        expectLogLine(QStringLiteral("invalid period type"));
        QCOMPARE(raisedBy([&] { DiagramController::controllerForDiagram(newDiagram(2, utc(2010, 1, 1))); }), QStringLiteral("invalid period type"));
    }
};

LORVENDALE_TEST_MAIN(DiagramControllersTest)
#include "tst_diagramcontrollers.moc"
