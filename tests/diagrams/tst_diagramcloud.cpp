#include "DiagramDiary.h"

#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "MacOS/diagrams/cloud/CloudDiagramLayer.h"
#include "MacOS/diagrams/cloud/CloudPlacementRandom.h"
#include "MacOS/diagrams/controllers/CloudDiagramController.h"
#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"

#include "Core/model/Day.h"
#include "Core/model/Diagram.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/layers/LayerRenderer.h"

#include <QApplication>
#include <QtTest>

using diagramtest::DiagramDiary;
using diarytest::utc;

namespace {

const QDateTime march1 = utc(2012, 3, 1);
const QDateTime march31 = utc(2012, 3, 31);

QStringList namesCounted(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("name%1").arg(i));
    return names;
}

// Values in no order, from 1 up to the count, some equal.
QList<double> scrambledValues(int count)
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(double((i * 37) % count / 2 + 1));
    return values;
}

std::unique_ptr<CloudDiagramLayer> builtCloud(const QStringList& tags, const QList<double>& values, const QSizeF& size = QSizeF(800, 600))
{
    auto cloud = std::make_unique<CloudDiagramLayer>();
    cloud->setTags(tags);
    cloud->setValues(values);
    cloud->setFrame(QRectF(QPointF(0, 0), size));
    cloud->layoutIfNeeded();
    return cloud;
}

QList<QRectF> framesOf(const CloudDiagramLayer& cloud)
{
    QList<QRectF> frames;
    for (const CloudDiagramLabelLayer* label : cloud.labelLayers())
        frames.append(label->frame());
    return frames;
}

// Answers the details of every name with the same days.
class FixedDetails : public QObject, public CloudDetailsSource {
public:
    std::optional<CloudDetails> cloudDetails(CloudDiagramLayer&, int tagIndex) override
    {
        asked.append(tagIndex);
        return CloudDetails{{utc(2012, 3, 5)}, std::nullopt, march1, march31};
    }
    QList<int> asked;
};

} // namespace

class DiagramCloudTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DiagramDiary> m_diary;

    DiagramLayer* layerOf(Diagram* diagram, std::unique_ptr<DiagramController>& controller, bool printing = false)
    {
        controller = DiagramController::controllerForDiagram(diagram);
        auto* cloudController = dynamic_cast<CloudDiagramController*>(controller.get());
        if (!cloudController)
            return nullptr;
        cloudController->setPrinting(printing);
        DiagramLayer* layer = cloudController->layer();
        // Names are placed at the first layout.
        if (layer) {
            layer->setFrame(QRectF(0, 0, 800, 500));
            layer->layoutIfNeeded();
        }
        return layer;
    }

    static CloudDiagramLabelLayer* labelNamed(const CloudDiagramLayer& cloud, const QString& name)
    {
        for (CloudDiagramLabelLayer* label : cloud.labelLayers()) {
            if (label->string() == name)
                return label;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { m_diary = std::make_unique<DiagramDiary>(); }
    void cleanup()
    {
        // Layers taken out of their tree go at the next turns of the event loop.
        QCoreApplication::sendPostedEvents();
        appkit::setBeepHandler({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_diary.reset();
    }

    // The largest name sits at the centre at the largest size, a name of half its value at
    // 50 points, and no two names come nearer than 30 points; of many names the 100 largest.
    void firstNameAtTheCentreAndNoNamesOverlap_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
        QTest::newRow("thirty") << 30;
        QTest::newRow("a hundred and fifty") << 150;
    }
    void firstNameAtTheCentreAndNoNamesOverlap()
    {
        QFETCH(int, count);
        const QStringList tags = namesCounted(count);
        QList<double> values = scrambledValues(count);
        values[count / 2] = 200;
        if (count > 2)
            values[count - 1] = 100;
        const auto cloud = builtCloud(tags, values);

        QCOMPARE(cloud->labelLayers().size(), std::min(count, CloudDiagramLayer::maximumNames));
        const CloudDiagramLabelLayer* first = cloud->labelLayers().first();
        QCOMPARE(first->index(), count / 2);
        QCOMPARE(first->position(), QPointF(0, 0));
        QCOMPARE(first->fontSize(), 80.0);
        if (count > 2)
            QCOMPARE(labelNamed(*cloud, tags.last())->fontSize(), 50.0);
        double smallestKept = 1e9;
        for (const CloudDiagramLabelLayer* label : cloud->labelLayers()) {
            QCOMPARE(label->string(), tags[label->index()]);
            smallestKept = std::min(smallestKept, values[label->index()]);
        }
        // Nothing left out is larger than what was kept.
        QList<int> kept = cloud->sortedIndexes();
        std::sort(kept.begin(), kept.end());
        for (int i = 0; i < count; ++i) {
            if (!std::binary_search(kept.cbegin(), kept.cend(), i))
                QVERIFY(values[i] <= smallestKept);
        }
        const QList<QRectF> frames = framesOf(*cloud);
        const double gap = CloudDiagramLayer::nameGap - 0.01;
        for (qsizetype a = 0; a < frames.size(); ++a) {
            QVERIFY(cloud->tagContainerLayer()->bounds().contains(frames[a]));
            for (qsizetype b = a + 1; b < frames.size(); ++b)
                QVERIFY2(!frames[a].adjusted(-gap, -gap, gap, gap).intersects(frames[b]), qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
        }
    }

    void theFirstArrangementAfterLaunchRepeats()
    {
        const QStringList tags = namesCounted(40);
        const QList<double> values = scrambledValues(40);
        CloudPlacementRandom::restart();
        const QList<QRectF> first = framesOf(*builtCloud(tags, values));
        const QList<QRectF> second = framesOf(*builtCloud(tags, values));
        CloudPlacementRandom::restart();
        QCOMPARE(framesOf(*builtCloud(tags, values)), first);
        QVERIFY(second != first);
    }

    void theCloudIsOnlyEverScaledDown_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("small layer") << QSizeF(200, 150);
        QTest::newRow("narrow layer") << QSizeF(120, 900);
        QTest::newRow("large layer") << QSizeF(5000, 4000);
    }
    void theCloudIsOnlyEverScaledDown()
    {
        QFETCH(QSizeF, size);
        const auto cloud = builtCloud(namesCounted(30), scrambledValues(30), size);
        const QRectF area = cloud->tagContainerLayer()->bounds();
        const double expected = std::min({1.0, size.height() / area.height(), size.width() / area.width()});
        const QRectF shown = cloud->tagContainerLayer()->frame();
        QVERIFY2(std::abs(shown.width() - area.width() * expected) < 0.5, qPrintable(QString::number(shown.width())));
        QVERIFY(std::abs(shown.height() - area.height() * expected) < 0.5);
        QCOMPARE(cloud->tagContainerLayer()->position(), QPointF(size.width() / 2, size.height() / 2));
        QVERIFY(shown.width() <= size.width() + 0.5 && shown.height() <= size.height() + 0.5);
    }

    void namesFadeInOneAfterTheOther()
    {
        const auto cloud = builtCloud(namesCounted(5), scrambledValues(5));
        for (const CloudDiagramLabelLayer* label : cloud->labelLayers())
            QCOMPARE(label->opacity(), 0.0);
        QTRY_COMPARE(cloud->labelLayers().last()->opacity(), 1.0);
        // When printing they show at once, in black.
        auto printed = std::make_unique<CloudDiagramLayer>();
        printed->setPrinting(true);
        printed->setTags(namesCounted(5));
        printed->setValues(scrambledValues(5));
        printed->setFrame(QRectF(0, 0, 800, 600));
        printed->layoutIfNeeded();
        for (const CloudDiagramLabelLayer* label : printed->labelLayers()) {
            QCOMPARE(label->opacity(), 1.0);
            QCOMPARE(label->foregroundColor(), QColor(Qt::black));
        }
    }

    void clickingANameOpensItsDetailsAndElsewhereClosesThem()
    {
        const auto cloud = builtCloud(namesCounted(6), scrambledValues(6));
        FixedDetails source;
        cloud->setDetailsSource(&source);
        // The cloud's empty area is the cloud's own, where a click closes the panel.
        const QRectF area = cloud->tagContainerLayer()->bounds();
        const QList<QRectF> frames = framesOf(*cloud);
        QPointF empty = area.topLeft();
        while (std::any_of(frames.cbegin(), frames.cend(), [&empty](const QRectF& frame) { return frame.contains(empty); }))
            empty += QPointF(3, 1);
        QCOMPARE(cloud->hitTest(cloud->convertPointFromLayer(empty, cloud->tagContainerLayer())), cloud.get());
        CloudDiagramLabelLayer* name = cloud->labelLayers().at(2);
        QVERIFY(name->mouseDown());
        const CloudDiagramDetailsLayer* panel = cloud->detailsLayer();
        QVERIFY(panel);
        QCOMPARE(source.asked, QList<int>{name->index()});
        QCOMPARE(panel->title(), name->string());
        QCOMPARE(panel->from(), march1);
        QCOMPARE(panel->to(), march31);
        QCOMPARE(panel->superlayer(), cloud.get());
        cloud->layoutIfNeeded();
        QCOMPARE(panel->position(), QPointF(400, 300));
        // Another name replaces the panel.
        QVERIFY(cloud->labelLayers().at(3)->mouseDown());
        QVERIFY(cloud->detailsLayer() && cloud->detailsLayer() != panel);
        // The panel passes clicks on to the cloud, which closes it.
        QVERIFY(!cloud->detailsLayer()->mouseDown());
        QVERIFY(cloud->mouseDown());
        QVERIFY(!cloud->detailsLayer());
        // Without anyone to ask, a click only beeps.
        int beeps = 0;
        appkit::setBeepHandler([&beeps] { ++beeps; });
        cloud->setDetailsSource(nullptr);
        cloud->labelLayers().first()->mouseDown();
        QCOMPARE(beeps, 1);
        QVERIFY(!cloud->detailsLayer());
    }

    void theTimelineHasABarForEveryDay_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QList<QDateTime>>("days");
        QTest::addColumn<double>("barWidth");
        QTest::newRow("one day: as wide as the timeline") << march1 << march1 << QList<QDateTime>{march1} << 360.0;
        QTest::newRow("thirty days of 12 points") << march1 << utc(2012, 3, 30) << QList<QDateTime>{utc(2012, 3, 30), march1} << 12.0;
        QTest::newRow("ten years: one point at least") << utc(2002, 1, 1) << utc(2011, 12, 31) << QList<QDateTime>{utc(2005, 6, 1)} << 1.0;
    }
    void theTimelineHasABarForEveryDay()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QList<QDateTime>, days);
        QFETCH(double, barWidth);
        CloudDiagramDetailsLayer panel;
        panel.setFrom(from);
        panel.setTo(to);
        panel.setOccurrences(days);
        panel.layoutIfNeeded();
        const CloudDiagramDetailsTimelineLayer* timeline = panel.timelineLayer();
        QCOMPARE(timeline->bounds().width(), 360.0);
        const QList<CloudDiagramDetailsTimelineLayer::Bar> bars = timeline->bars();
        QCOMPARE(bars.size(), days.size());
        for (const CloudDiagramDetailsTimelineLayer::Bar& bar : bars) {
            QVERIFY2(std::abs(bar.rect.width() - barWidth) < 0.01, qPrintable(QString::number(bar.rect.width())));
            QCOMPARE(bar.color, QColor(Qt::gray));
        }
        QCOMPARE(bars.first().rect.x(), double(from.secsTo(*std::min_element(days.cbegin(), days.cend()))) / from.secsTo(to.addDays(1)) * 360);
    }

    void topicDetailsAreColouredByTheItemsTypes()
    {
        m_diary->topics(utc(2012, 3, 9), {QStringLiteral("work")});
        m_diary->topics(utc(2012, 3, 2), {QStringLiteral("work")});
        m_diary->topics(utc(2012, 3, 20), {QStringLiteral("work")});
        m_diary->topics(utc(2012, 4, 20), {QStringLiteral("work")});
        QVERIFY(m_diary->save());
        const QMap<QDateTime, qint64> types{{utc(2012, 3, 2), 2}, {utc(2012, 3, 9), 1}, {utc(2012, 3, 20), 0}};
        for (auto it = types.cbegin(); it != types.cend(); ++it)
            static_cast<TopicElementItem*>(m_diary->day(it.key())->topicElement()->itemObjects().first())->setType(it.value());
        QVERIFY(m_diary->save());

        std::unique_ptr<DiagramController> controller;
        auto* cloud = qobject_cast<CloudDiagramLayer*>(layerOf(m_diary->diagram(Diagram::Cloud, Diagram::Topics, march1, march31), controller));
        QVERIFY(cloud);
        QVERIFY(cloud->labelLayers().first()->mouseDown());
        const CloudDiagramDetailsLayer* panel = cloud->detailsLayer();
        QVERIFY(panel);
        QCOMPARE(panel->occurrences(), (QList<QDateTime>{utc(2012, 3, 2), utc(2012, 3, 9), utc(2012, 3, 20)}));
        QCOMPARE(*panel->colors(), (QList<QColor>{QColor::fromRgbF(1, 0, 0), QColor::fromRgbF(0, 1, 0), QColor::fromRgbF(0.5, 0.5, 0.5)}));
    }

    // Two topics of one name are two names of the cloud with their own sizes; the details of
    // either show the days of one of them, never both mixed.
    void theDetailsOfANameSharedByTwoTopics()
    {
        m_diary->topics(utc(2012, 3, 2), {QStringLiteral("sport")});
        m_diary->topics(utc(2012, 3, 3), {QStringLiteral("sport")});
        m_diary->topics(utc(2012, 3, 4), {QStringLiteral("sport")});
        QVERIFY(m_diary->save());
        auto* twin = Topic::insert(&m_diary->context());
        twin->setName(QStringLiteral("sport"));
        twin->setDiary(m_diary->diary());
        auto* item = TopicElementItem::insert(&m_diary->context());
        item->setTopic(twin);
        item->setElement(m_diary->day(utc(2012, 3, 9))->topicElement());
        QVERIFY(m_diary->save());

        std::unique_ptr<DiagramController> controller;
        auto* cloud = qobject_cast<CloudDiagramLayer*>(layerOf(m_diary->diagram(Diagram::Cloud, Diagram::Topics, march1, march31), controller));
        QVERIFY(cloud);
        QCOMPARE(cloud->tags(), (QStringList{"sport", "sport"}));
        QCOMPARE(cloud->values(), (QList<double>{3, 1}));
        const QList<QDateTime> three{utc(2012, 3, 2), utc(2012, 3, 3), utc(2012, 3, 4)};
        const QList<QDateTime> one{utc(2012, 3, 9)};
        QList<QDateTime> shown;
        for (CloudDiagramLabelLayer* label : cloud->labelLayers()) {
            label->mouseDown();
            QVERIFY(cloud->detailsLayer());
            const QList<QDateTime> days = cloud->detailsLayer()->occurrences();
            QVERIFY2(days == three || days == one, qPrintable(QString::number(days.size())));
            // Both names ask for the same topic.
            if (!shown.isEmpty())
                QCOMPARE(days, shown);
            shown = days;
        }
    }

    void vanishedNames_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a topic raises: no panel") << qint64(Diagram::Topics) << false;
        QTest::newRow("a place: an empty timeline") << qint64(Diagram::Places) << true;
        QTest::newRow("a person: an empty timeline") << qint64(Diagram::Contacts) << true;
    }
    void vanishedNames()
    {
        QFETCH(qint64, data);
        QFETCH(bool, opens);
        m_diary->topics(march1, {QStringLiteral("gone")});
        m_diary->places(march1, {QStringLiteral("gone")});
        m_diary->persons(march1, {QStringLiteral("gone")});
        QVERIFY(m_diary->save());
        std::unique_ptr<DiagramController> controller;
        auto* cloud = qobject_cast<CloudDiagramLayer*>(layerOf(m_diary->diagram(Diagram::Cloud, data, march1, march31), controller));
        QVERIFY(cloud);
        const QStringList renamed{QStringLiteral("renamed")};
        Day* day = m_diary->day(march1);
        for (store::ManagedObject* item : day->topicElement()->itemObjects())
            item->toOne(QStringLiteral("topic"))->setValue(QStringLiteral("name"), renamed.first());
        for (store::ManagedObject* item : day->placesElement()->itemObjects())
            item->toOne(QStringLiteral("place"))->setValue(QStringLiteral("name"), renamed.first());
        for (store::ManagedObject* item : day->personsElement()->itemObjects())
            item->toOne(QStringLiteral("person"))->setValue(QStringLiteral("name"), renamed.first());
        QVERIFY(m_diary->save());

        cloud->labelLayers().first()->mouseDown();
        QCOMPARE(bool(cloud->detailsLayer()), opens);
        if (opens)
            QVERIFY(cloud->detailsLayer()->occurrences().isEmpty());
    }

    void wholeDiaryRanges()
    {
        m_diary->places(utc(2011, 7, 7), {QStringLiteral("Oslo"), QStringLiteral("Rome")});
        m_diary->topics(utc(2010, 1, 1), {QStringLiteral("work")});
        m_diary->topics(utc(2012, 12, 31), {QStringLiteral("play")});
        QVERIFY(m_diary->save());
        std::unique_ptr<DiagramController> controller;
        auto* places = qobject_cast<CloudDiagramLayer*>(layerOf(m_diary->wholeDiaryDiagram(Diagram::Cloud, Diagram::Places), controller));
        QVERIFY(places);
        QCOMPARE(controller->dataFrom(), utc(2011, 7, 7));
        QCOMPARE(controller->dataTo(), utc(2011, 7, 7));
        QCOMPARE(places->labelLayers().size(), 2);
        auto* topics = qobject_cast<CloudDiagramLayer*>(layerOf(m_diary->wholeDiaryDiagram(Diagram::Cloud, Diagram::Topics), controller));
        QVERIFY(topics);
        QCOMPARE(controller->dataFrom(), utc(2010, 1, 1));
        QCOMPARE(controller->dataTo(), utc(2012, 12, 31));
    }

    void nothingOrNothingDrawable_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<bool>("layer");
        QTest::newRow("topics of an empty period") << qint64(Diagram::Topics) << true;
        QTest::newRow("persons of an empty period") << qint64(Diagram::Contacts) << true;
        QTest::newRow("feelings are no cloud") << qint64(Diagram::Feeling) << false;
    }
    void nothingOrNothingDrawable()
    {
        QFETCH(qint64, data);
        QFETCH(bool, layer);
        m_diary->topics(utc(2013, 1, 1), {QStringLiteral("work")});
        QVERIFY(m_diary->save());
        const testsupport::LogWatch watch(QStringLiteral("as key not implemented"));
        std::unique_ptr<DiagramController> controller;
        DiagramLayer* built = layerOf(m_diary->diagram(Diagram::Cloud, data, march1, march31), controller);
        QCOMPARE(bool(qobject_cast<NotEnoughDataDiagramLayer*>(built)), layer);
        QCOMPARE(watch.seen(), !layer);
    }

    // Drawn for printing: the names in black on a transparent page, the largest in the middle.
    void rendersToPng()
    {
        for (int i = 0; i < 30; ++i) {
            for (int day = 0; day <= i % 10; ++day)
                m_diary->topics(utc(2012, 3, 1 + day), {QStringLiteral("topic %1").arg(i)});
        }
        QVERIFY(m_diary->save());
        std::unique_ptr<DiagramController> controller;
        auto* cloud = qobject_cast<CloudDiagramLayer*>(layerOf(m_diary->diagram(Diagram::Cloud, Diagram::Topics, march1, march31), controller, true));
        QVERIFY(cloud);
        const QImage image = appkit::LayerRenderer::renderToImage(*cloud, QSize(800, 500), 1, 0);
        QVERIFY(image.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/cloud-printing.png")));
        int dark = 0;
        int light = 0;
        for (int y = 230; y < 270; ++y) {
            for (int x = 300; x < 500; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                dark += pixel.alpha() > 128 && pixel.lightness() < 60;
                light += pixel.alpha() > 128 && pixel.lightness() > 200;
            }
        }
        QVERIFY(dark > 50);
        QCOMPARE(light, 0);
    }
};

LORVENDALE_TEST_MAIN(DiagramCloudTest)
#include "tst_diagramcloud.moc"
