#include "DiagramDiary.h"

#include "support/LogWatch.h"
#include "support/PixelComparison.h"
#include "support/TestEnvironment.h"

#include "MacOS/diagrams/controllers/PieDiagramController.h"
#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "MacOS/diagrams/pie/PieDiagramLayer.h"
#include "MacOS/diagrams/pie/PieLabelLayer.h"
#include "MacOS/diagrams/pie/PiePieceLayer.h"

#include "Core/model/Diagram.h"
#include "Core/model/WeatherElement.h"
#include "platform/appkit/layers/LayerRenderer.h"
#include "platform/appkit/layers/TextLayer.h"

#include <QApplication>
#include <QtTest>

#include <cmath>
#include <numbers>

using diagramtest::DiagramDiary;
using diarytest::utc;

Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

const QDateTime march1 = utc(2012, 3, 1);
const QDateTime march31 = utc(2012, 3, 31);

// A pie laid out in a layer of the size.
std::unique_ptr<PieDiagramLayer> laidOutPie(const QList<double>& values, const QSizeF& size)
{
    auto pie = std::make_unique<PieDiagramLayer>();
    QStringList labels;
    for (qsizetype i = 0; i < values.size(); ++i)
        labels.append(QStringLiteral("Piece number %1").arg(i));
    pie->setPieceLabels(labels);
    pie->setPieceValues(values);
    pie->setPieceColors(PieDiagramController::generatedColors(values.size()));
    pie->setBounds(QRectF(QPointF(0, 0), size));
    pie->layoutIfNeeded();
    return pie;
}

QList<double> descending(int count)
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(double(count - i) * (count - i));
    return values;
}

} // namespace

class DiagramPieTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DiagramDiary> m_diary;

    // The root layer the pie controller builds for the diagram, in the printing mode.
    DiagramLayer* layerOf(Diagram* diagram, std::unique_ptr<DiagramController>& controller, bool printing = false)
    {
        controller = DiagramController::controllerForDiagram(diagram);
        auto* pieController = dynamic_cast<PieDiagramController*>(controller.get());
        if (!pieController)
            return nullptr;
        pieController->setPrinting(printing);
        return pieController->layer();
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { m_diary = std::make_unique<DiagramDiary>(); }
    void cleanup()
    {
        // Layers taken out of their tree go at the next turns of the event loop.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_diary.reset();
    }

    void tinyTrailingPiecesAreCountedForMerging_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("merged");
        QTest::newRow("four tiny after a large one") << QList<double>{1000, 5, 4, 3, 2} << 4;
        QTest::newRow("three tiny are not enough") << QList<double>{1000, 5, 4, 3} << 0;
        QTest::newRow("ones after 200") << QList<double>{200, 1, 1, 1, 1} << 4;
        QTest::newRow("three ones after 200") << QList<double>{200, 1, 1, 1} << 0;
        QTest::newRow("exactly one percent is not tiny") << QList<double>{100, 1, 0.5, 0.5, 0.5, 0.5} << 4;
        QTest::newRow("unused applications after a used one") << QList<double>{3600, 0, 0, 0, 0} << 4;
        QTest::newRow("the first is never merged") << QList<double>{0, 0, 0, 0, 0} << 0;
        QTest::newRow("nothing") << QList<double>{} << 0;
    }
    void tinyTrailingPiecesAreCountedForMerging()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, merged);
        QCOMPARE(PieDiagramController::calculateNumberOfItemsToGroup(values), merged);
    }

    void generatedHuesJumpAroundTheCircle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<double>>("hues");
        QTest::newRow("one") << 1 << QList<double>{0};
        QTest::newRow("three") << 3 << QList<double>{0, 1.0 / 3, 2.0 / 3};
        QTest::newRow("four in two columns") << 4 << QList<double>{0, 0.5, 0.25, 0.75};
        QTest::newRow("nine in three columns")
            << 9 << QList<double>{0, 1.0 / 3, 2.0 / 3, 1.0 / 9, 1.0 / 3 + 1.0 / 9, 2.0 / 3 + 1.0 / 9, 2.0 / 9, 1.0 / 3 + 2.0 / 9, 2.0 / 3 + 2.0 / 9};
    }
    void generatedHuesJumpAroundTheCircle()
    {
        QFETCH(int, count);
        QFETCH(QList<double>, hues);
        const QList<QColor> colours = PieDiagramController::generatedColors(count);
        QCOMPARE(colours.size(), hues.size());
        for (qsizetype i = 0; i < hues.size(); ++i) {
            QVERIFY2(std::abs(colours[i].hsvHueF() - hues[i]) < 0.002, qPrintable(QStringLiteral("piece %1: %2").arg(i).arg(colours[i].hsvHueF())));
            QCOMPARE(colours[i].hsvSaturationF(), 1.0f);
            QCOMPARE(colours[i].valueF(), 1.0f);
        }
        QVERIFY(PieDiagramController::generatedColors(0).isEmpty());
    }

    void percentagesAndAngles_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<double>>("stopAngles");
        QTest::newRow("thirds") << QList<double>{1, 1, 1} << QStringList{"33.3 %", "33.3 %", "33.3 %"} << QList<double>{120, 240, 360};
        QTest::newRow("halves") << QList<double>{5, 5} << QStringList{"50 %", "50 %"} << QList<double>{180, 360};
        QTest::newRow("one piece") << QList<double>{7} << QStringList{"100 %"} << QList<double>{360};
        QTest::newRow("all zero") << QList<double>{0, 0} << QStringList{"0 %", "0 %"} << QList<double>{0, 0};
    }
    void percentagesAndAngles()
    {
        QFETCH(QList<double>, values);
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, stopAngles);
        const auto pie = laidOutPie(values, QSizeF(600, 400));
        QCOMPARE(pie->pieceValueLabels(), texts);
        QCOMPARE(pie->pieceLayers().size(), values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            QVERIFY(qFuzzyCompare(1 + pie->pieceLayers()[i]->stopAngle(), 1 + float(stopAngles[i])));
    }

    void onePieceSitsLeftAtTheCentresHeight()
    {
        const auto pie = laidOutPie({3}, QSizeF(600, 400));
        const PieLabelLayer* label = pie->labelLayers().first();
        const PiePieceLayer* piece = label->piePieceLayer();
        QVERIFY(piece->isMainlyOnLeftSide());
        QVERIFY(!piece->isMainlyOnTopSide());
        QVERIFY(label->frame().right() < piece->center().x() - piece->radius());
        QCOMPARE(label->frame().center().y(), piece->center().y());
        // Two equal pieces: their middles at 90 and 270 count as right of the pie.
        const auto halves = laidOutPie({1, 1}, QSizeF(600, 400));
        for (const PieLabelLayer* half : halves->labelLayers()) {
            QVERIFY(!half->piePieceLayer()->isMainlyOnLeftSide());
            QVERIFY(half->frame().left() > half->piePieceLayer()->center().x());
        }
        QVERIFY(halves->pieceLayers()[0]->isMainlyOnTopSide());
        QVERIFY(!halves->pieceLayers()[1]->isMainlyOnTopSide());
    }

    // However crowded, the labels that show never overlap, stay inside the layer and are
    // joined to their piece's circle point; those that go are of the smallest pieces.
    void crowdedLabelsNeverOverlap_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<QSizeF>("size");
        // Too little room for a pie of 200 points beside the labels leaves it without any.
        QTest::addColumn<bool>("someShown");
        QTest::newRow("a dozen in a page") << 12 << QSizeF(900, 600) << true;
        QTest::newRow("forty in a page") << 40 << QSizeF(900, 600) << true;
        QTest::newRow("forty in a small page") << 40 << QSizeF(700, 400) << true;
        QTest::newRow("forty in a narrow layer") << 40 << QSizeF(420, 300) << false;
        QTest::newRow("fifty in a tiny layer") << 50 << QSizeF(150, 150) << false;
        QTest::newRow("a wide strip") << 20 << QSizeF(1200, 220) << true;
    }
    void crowdedLabelsNeverOverlap()
    {
        QFETCH(int, pieces);
        QFETCH(QSizeF, size);
        QFETCH(bool, someShown);
        const auto pie = laidOutPie(descending(pieces), size);
        const QRectF bounds = pie->bounds();
        QList<const PieLabelLayer*> shown;
        float largestHidden = -1;
        float smallestShown = 1000;
        for (const PieLabelLayer* label : pie->labelLayers()) {
            const float angle = label->piePieceLayer()->stopAngle() - label->piePieceLayer()->startAngle();
            if (label->isHidden()) {
                largestHidden = std::max(largestHidden, angle);
                QVERIFY(!label->horizontalLineToLayer());
                continue;
            }
            smallestShown = std::min(smallestShown, angle);
            shown.append(label);
            QVERIFY2(bounds.adjusted(-1, -1, 1, 1).contains(label->frame()), qPrintable(QStringLiteral("outside: %1").arg(label->label())));
            QVERIFY(label->frame().width() <= PieLabelLayer::maximumWidth);
            QVERIFY(label->horizontalLineToLayer());
        }
        for (qsizetype a = 0; a < shown.size(); ++a) {
            for (qsizetype b = a + 1; b < shown.size(); ++b)
                QVERIFY2(!shown[a]->frame().intersects(shown[b]->frame()), qPrintable(shown[a]->label() + QStringLiteral(" / ") + shown[b]->label()));
        }
        QCOMPARE(!shown.isEmpty(), someShown);
        QVERIFY(largestHidden <= smallestShown);
        QVERIFY(pie->pieceLayers().first()->radius() > 0);
        // A resize lays the same layers out again.
        const PieLabelLayer* first = pie->labelLayers().first();
        pie->setBounds(QRectF(QPointF(0, 0), size * 1.5));
        pie->layoutIfNeeded();
        QCOMPARE(pie->labelLayers().first(), first);
    }

    void setAfterLayoutRebuilds()
    {
        const auto pie = laidOutPie({1, 2, 3}, QSizeF(600, 400));
        const PiePieceLayer* before = pie->pieceLayers().first();
        pie->setPieceColors({Qt::red, Qt::green, Qt::blue});
        pie->layoutIfNeeded();
        QVERIFY(pie->pieceLayers().first() != before);
        QCOMPARE(pie->pieceLayers().first()->color(), QColor(Qt::red));
    }

    void piesOfTheDataKinds()
    {
        m_diary->topics(march1, {QStringLiteral("work"), QStringLiteral("sport")});
        m_diary->topics(utc(2012, 3, 2), {QStringLiteral("work")});
        m_diary->topics(utc(2012, 3, 3), {QStringLiteral("work"), QStringLiteral("music")});
        m_diary->topics(utc(2012, 4, 3), {QStringLiteral("music")});
        for (int day = 1; day <= 3; ++day)
            m_diary->feeling(utc(2012, 3, day), 1);
        m_diary->weather(utc(2012, 3, 1), 1, 10);
        m_diary->weather(utc(2012, 3, 2), 1, 12);
        m_diary->weather(utc(2012, 3, 5), 12, 8);
        QVERIFY(m_diary->save());

        std::unique_ptr<DiagramController> controller;
        auto* topics = qobject_cast<PieDiagramLayer*>(layerOf(m_diary->diagram(Diagram::Pie, Diagram::Topics, march1, march31), controller));
        QVERIFY(topics);
        QCOMPARE(topics->pieceLabels().first(), QStringLiteral("work"));
        QCOMPARE(topics->pieceValues().first(), 3.0);
        QCOMPARE(topics->pieceValues().size(), 3);
        QCOMPARE(topics->pieceColors()->size(), 3);

        // All feeling days had one value: one piece.
        auto* feeling = qobject_cast<PieDiagramLayer*>(layerOf(m_diary->wholeDiaryDiagram(Diagram::Pie, Diagram::Feeling), controller));
        QVERIFY(feeling);
        QCOMPARE(feeling->pieceValues(), QList<double>{3});

        // Weather types in their own colours, the most frequent first.
        auto* weather = qobject_cast<PieDiagramLayer*>(layerOf(m_diary->wholeDiaryDiagram(Diagram::Pie, Diagram::WeatherType), controller));
        QVERIFY(weather);
        QCOMPARE(weather->pieceValues(), (QList<double>{2, 1}));
        QCOMPARE(weather->pieceColors()->first(), WeatherElement::colorForWeatherType(1));
    }

    void tinyPiecesMergeIntoOneLastPiece()
    {
        for (int day = 1; day <= 28; ++day)
            m_diary->places(utc(2012, 2, day), {QStringLiteral("Home")});
        // Four places of one day each, each under 1 % of the 128 days at home.
        for (int day = 0; day < 100; ++day)
            m_diary->places(utc(2011, 1, 1).addDays(day), {QStringLiteral("Home")});
        for (const QString& place : {QStringLiteral("Oslo"), QStringLiteral("Rome"), QStringLiteral("Kyiv"), QStringLiteral("Lima")})
            m_diary->places(utc(2012, 2, 10), {place});
        QVERIFY(m_diary->save());

        std::unique_ptr<DiagramController> controller;
        auto* places = qobject_cast<PieDiagramLayer*>(layerOf(m_diary->wholeDiaryDiagram(Diagram::Pie, Diagram::Places), controller));
        QVERIFY(places);
        QCOMPARE(places->pieceLabels(), (QStringList{"Home", "Others"}));
        QCOMPARE(places->pieceValues(), (QList<double>{128, 4}));
        QCOMPARE(controller->dataFrom(), utc(2011, 1, 1));
        QCOMPARE(controller->dataTo(), utc(2012, 2, 28));
    }

    void unusedApplicationsTakePartAsZero()
    {
        m_diary->applicationUsage(march1, QStringLiteral("org.example.editor"), 7200);
        for (const char* unused : {"org.example.a", "org.example.b", "org.example.c", "org.example.d"})
            m_diary->application(QString::fromLatin1(unused));
        QVERIFY(m_diary->save());
        std::unique_ptr<DiagramController> controller;
        auto* applications = qobject_cast<PieDiagramLayer*>(layerOf(m_diary->diagram(Diagram::Pie, Diagram::ApplicationUsage, march1, march31), controller));
        QVERIFY(applications);
        QCOMPARE(applications->pieceValues(), (QList<double>{7200, 0}));
        QCOMPARE(applications->pieceLabels().last(), QStringLiteral("Others"));
    }

    void nothingToDraw_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<bool>("wholeDiary");
        QTest::addColumn<bool>("feelingInMay2013");
        QTest::newRow("topics of an empty period") << qint64(Diagram::Topics) << false << true;
        QTest::newRow("whole-diary weather without weather") << qint64(Diagram::WeatherType) << true << true;
        QTest::newRow("whole-diary places without places") << qint64(Diagram::Places) << true << true;
        QTest::newRow("whole-diary feeling without feelings") << qint64(Diagram::Feeling) << true << false;
        QTest::newRow("feelings all outside the range") << qint64(Diagram::Feeling) << false << true;
    }
    void nothingToDraw()
    {
        QFETCH(qint64, data);
        QFETCH(bool, wholeDiary);
        QFETCH(bool, feelingInMay2013);
        m_diary->topics(utc(2013, 5, 5), {QStringLiteral("work")});
        if (feelingInMay2013)
            m_diary->feeling(utc(2013, 5, 5), 2);
        QVERIFY(m_diary->save());
        std::unique_ptr<DiagramController> controller;
        Diagram* diagram = wholeDiary ? m_diary->wholeDiaryDiagram(Diagram::Pie, data) : m_diary->diagram(Diagram::Pie, data, march1, march31);
        QVERIFY(qobject_cast<NotEnoughDataDiagramLayer*>(layerOf(diagram, controller)));
    }

    void refusedDiagramsBuildNoLayer_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<std::optional<qint64>>("splitUnit");
        QTest::addColumn<QString>("logged");
        QTest::newRow("split by year") << qint64(Diagram::Topics) << std::optional<qint64>(Diagram::SplitYear) << QStringLiteral("splitting data not allowed");
        QTest::newRow("computer usage") << qint64(Diagram::ComputerUsage) << std::optional<qint64>() << QStringLiteral("as key not implemented");
        QTest::newRow("temperature") << qint64(Diagram::Temperature) << std::optional<qint64>() << QStringLiteral("as key not implemented");
    }
    void refusedDiagramsBuildNoLayer()
    {
        QFETCH(qint64, data);
        QFETCH(std::optional<qint64>, splitUnit);
        QFETCH(QString, logged);
        const testsupport::LogWatch watch(logged);
        std::unique_ptr<DiagramController> controller;
        QVERIFY(!layerOf(m_diary->diagram(Diagram::Pie, data, march1, march31, splitUnit), controller));
        QVERIFY(watch.seen());
    }

    // Drawn for printing: wedges in their colours, names in black.
    void wedgesLookAsQtDrawsThem_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("pixelRatio");
        QTest::newRow("first of thirty") << 301.9 << 0.0 << 13.05 << 1.0 << 1.0;
        QTest::newRow("across the top") << 301.9 << 87.7 << 99.95 << 1.0 << 1.0;
        QTest::newRow("a quarter") << 120.3 << 90.0 << 180.0 << 1.0 << 1.0;
        QTest::newRow("more than half") << 150.0 << 10.0 << 250.0 << 1.0 << 1.0;
        QTest::newRow("all but a sliver") << 80.0 << 0.5 << 359.0 << 1.0 << 1.0;
        QTest::newRow("the whole pie") << 60.5 << 0.0 << 360.0 << 1.0 << 1.0;
        QTest::newRow("a sliver") << 200.0 << 200.0 << 200.7 << 1.0 << 1.0;
        QTest::newRow("tiny") << 2.5 << 30.0 << 100.0 << 1.0 << 1.0;
        QTest::newRow("printed larger") << 90.0 << 300.0 << 340.0 << 2.5 << 1.0;
        QTest::newRow("on a sharp screen") << 90.0 << 120.0 << 200.0 << 1.0 << 2.0;
    }

    void wedgesLookAsQtDrawsThem()
    {
        QFETCH(double, radius);
        QFETCH(double, start);
        QFETCH(double, stop);
        QFETCH(double, scale);
        QFETCH(double, pixelRatio);
        PiePieceLayer piece;
        piece.setColor(QColor::fromHsvF(0.6f, 0.8f, 0.9f));
        piece.setCenter(QPointF(400.3, 300.6));
        piece.setRadius(float(radius));
        piece.setStartAngle(float(start));
        piece.setStopAngle(float(stop));
        piece.calculateAndSetRequiredLayerFrame();
        const QRectF bounds = piece.bounds();
        const QSize size(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)));
        // As the layer's picture is drawn: y pointing up from the bottom edge.
        const QTransform upward = QTransform::fromTranslate(-bounds.x(), -bounds.y()) * QTransform::fromScale(scale, -scale)
                                  * QTransform::fromTranslate(0, size.height());
        const auto drawing = [&](QPainter& painter) { piece.drawInContext(painter); };
        const QImage ours = pixelcomparison::drawnOnImage(size, pixelRatio, upward, drawing);
        const QImage qt = pixelcomparison::drawnByQt(size, pixelRatio, upward, drawing);

        // Inside, the colours agree to a step or two; along the edges the coverage may differ by a
        // little, as Qt's rasterizer counts it on a grid of its own.
        const pixelcomparison::Difference difference = pixelcomparison::compare(ours, qt, 3);
        const double edgePixels = (2 + std::numbers::pi * (stop - start) / 180) * radius * scale * pixelRatio + 8;
        const QString summary = QStringLiteral("largest difference %1, %2 pixels beyond 3, mean %3").arg(difference.largest).arg(difference.pixelsBeyond).arg(difference.mean);
        QVERIFY2(difference.largest <= 16, qPrintable(summary));
        QVERIFY2(double(difference.pixelsBeyond) <= edgePixels, qPrintable(summary));
        QVERIFY2(difference.mean < 1, qPrintable(summary));
    }

    void rendersToPng()
    {
        for (int i = 0; i < 9; ++i) {
            for (int day = 0; day <= i; ++day)
                m_diary->topics(utc(2012, 3, 1 + day), {QStringLiteral("Topic %1").arg(i)});
        }
        QVERIFY(m_diary->save());
        std::unique_ptr<DiagramController> controller;
        DiagramLayer* layer = layerOf(m_diary->diagram(Diagram::Pie, Diagram::Topics, march1, march31), controller, true);
        auto* pie = qobject_cast<PieDiagramLayer*>(layer);
        QVERIFY(pie);
        pie->setFrame(QRectF(0, 0, 800, 500));
        const QImage image = appkit::LayerRenderer::renderToImage(*pie, QSize(800, 500), 1, 0);
        QVERIFY(image.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/pie-printing.png")));

        // The first wedge holds the ray at its middle angle; its colour shows there.
        const PiePieceLayer* first = pie->pieceLayers().first();
        const QPointF inside = first->center() + (first->pointOnCircle(first->centerAngle()) - first->center()) * 0.8;
        const QColor shown = image.pixelColor(int(inside.x()), int(500 - inside.y()));
        QCOMPARE(shown.hsvHue(), pie->pieceColors()->first().hsvHue());
        // Some label text is drawn in dark ink, none in white.
        const PieLabelLayer* label = pie->labelLayers().first();
        const QRect area = QRect(int(label->frame().x()), int(500 - label->frame().bottom()), int(label->frame().width()), int(label->frame().height()));
        int dark = 0;
        int white = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                dark += pixel.alpha() > 128 && pixel.lightness() < 60;
                white += pixel.alpha() > 128 && pixel.lightness() > 230;
            }
        }
        QVERIFY(dark > 10);
        QCOMPARE(white, 0);
    }
};

LORVENDALE_TEST_MAIN(DiagramPieTest)
#include "tst_diagrampie.moc"
