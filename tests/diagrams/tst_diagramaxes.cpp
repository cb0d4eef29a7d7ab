#include "DiagramDiary.h"

#include "support/TestEnvironment.h"

#include "MacOS/diagrams/axes/AxesDiagramController.h"
#include "MacOS/diagrams/axes/AxesRuler.h"
#include "MacOS/diagrams/axes/BarDiagramLayer.h"
#include "MacOS/diagrams/axes/LineDiagramLayer.h"
#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "MacOS/diagrams/layers/ShadowTextLayer.h"
#include "platform/appkit/layers/TextLayer.h"

#include "Core/elementsettings/WeatherElementConfigurationNode.h"
#include "Core/model/Diagram.h"
#include "Core/model/WeatherElement.h"
#include "Core/registry/ElementInfo.h"
#include "platform/appkit/layers/LayerRenderer.h"

#include <QApplication>
#include <QtTest>

#include <cmath>

using diagramtest::DiagramDiary;
using diarytest::utc;
using Values = QList<double>;

namespace {

constexpr double hour = 3600;
constexpr double day = 24 * hour;

WeatherElementConfigurationNode* weatherSettings()
{
    return qobject_cast<WeatherElementConfigurationNode*>(ElementInfo::elementInfoForElementClass(&WeatherElement::staticEntityClass())->configuration());
}

// An axes layer of the size, laid out once.
template <class AxesLayer>
std::unique_ptr<AxesLayer> laidOut(const Values& horizontal, const QStringList& labels, const Values& ruler, const QSizeF& size = {600, 400},
                                   bool printing = false)
{
    auto layer = std::make_unique<AxesLayer>();
    layer->setPrinting(printing);
    layer->setHorizontalValues(horizontal);
    layer->setHorizontalLabels(labels);
    layer->setVerticalValues(ruler);
    layer->setVerticalLabels(AxesRuler::labelsForIntegerValues(ruler));
    layer->setFrame(QRectF(QPointF(0, 0), size));
    layer->layoutIfNeeded();
    return layer;
}

QList<qsizetype> shownIndices(const QList<ShadowTextLayer*>& labels)
{
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (!labels.at(i)->isHidden())
            shown.append(i);
    }
    return shown;
}

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) && std::isfinite(rect.height());
}

// A pixel of the image at a point of the layer's coordinates (y up).
QColor pixelAt(const QImage& image, const QPointF& point)
{
    return image.pixelColor(int(point.x()), image.height() - 1 - int(point.y()));
}

} // namespace

class DiagramAxesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DiagramDiary> m_diary;

    // The controller's layer, built over the diagram.
    struct Built {
        std::unique_ptr<AxesDiagramController> controller;
        DiagramLayer* layer = nullptr;
        AxesDiagramLayer* axes() const { return qobject_cast<AxesDiagramLayer*>(layer); }
    };
    Built build(Diagram* diagram)
    {
        std::unique_ptr<DiagramController> made = DiagramController::controllerForDiagram(diagram);
        Built built;
        built.controller.reset(qobject_cast<AxesDiagramController*>(made.release()));
        if (built.controller)
            built.layer = built.controller->layer();
        return built;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        weatherSettings()->setDegreeUnit(WeatherElementConfigurationNode::Celsius);
    }
    void init() { m_diary = std::make_unique<DiagramDiary>(); }
    void cleanup()
    {
        m_diary.reset();
        DiagramDiary::setHideList(QVariant());
        // Layers a rebuild let go of are released on the next turn of the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void integerRuler_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("zeroBased");
        QTest::addColumn<Values>("ruler");
        QTest::newRow("3 and 7") << Values{3, 7} << true << Values{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("up to 10 keeps steps of one") << Values{10} << true << Values{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("up to 11") << Values{11} << true << Values{0, 10, 20};
        QTest::newRow("up to 37") << Values{37, 2} << true << Values{0, 10, 20, 30, 40};
        QTest::newRow("below zero") << Values{-15, 4} << true << Values{-20, -10, 0, 10};
        QTest::newRow("cut towards zero") << Values{2.9, -0.9} << true << Values{0, 1, 2};
        QTest::newRow("only zeros") << Values{0, 0} << true << Values{0};
        QTest::newRow("none") << Values{} << true << Values{0};
        QTest::newRow("not zero-based still reaches zero") << Values{5, 7} << false << Values{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("hundreds") << Values{120, 999} << true << Values{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
        QTest::newRow("no number") << Values{qQNaN(), qInf()} << true << Values{0};
    }
    void integerRuler()
    {
        QFETCH(Values, values);
        QFETCH(bool, zeroBased);
        QFETCH(Values, ruler);
        QCOMPARE(AxesRuler::integerRulerValuesForValues(values, zeroBased), ruler);
    }

    void timeIntervalRuler_data()
    {
        QTest::addColumn<Values>("seconds");
        QTest::addColumn<Values>("ruler");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("three hours") << Values{10800, 20} << Values{0, 3600, 7200, 10800}
                                     << QStringList{"0 Hours", "1 Hours", "2 Hours", "3 Hours"};
        QTest::newRow("an hour and a half") << Values{5400} << Values{0, 1800, 3600, 5400}
                                            << QStringList{"0 Minutes", "30 Minutes", "60 Minutes", "90 Minutes"};
        QTest::newRow("three days and a second") << Values{3 * day + 1} << Values{0, day, 2 * day, 3 * day, 4 * day}
                                                 << QStringList{"0 Days", "1 Days", "2 Days", "3 Days", "4 Days"};
        QTest::newRow("half an hour") << Values{1800} << Values{0, 600, 1200, 1800}
                                      << QStringList{"0 Minutes", "10 Minutes", "20 Minutes", "30 Minutes"};
        QTest::newRow("five minutes") << Values{300} << Values{0, 60, 120, 180, 240, 300}
                                      << QStringList{"0 Minutes", "1 Minutes", "2 Minutes", "3 Minutes", "4 Minutes", "5 Minutes"};
        QTest::newRow("half a minute") << Values{25} << Values{0, 10, 20, 30} << QStringList{"0 Seconds", "10 Seconds", "20 Seconds", "30 Seconds"};
        QTest::newRow("only zeros") << Values{0, 0} << Values{0} << QStringList{"0 Seconds"};
        QTest::newRow("none") << Values{} << Values{0} << QStringList{QString()};
    }
    void timeIntervalRuler()
    {
        QFETCH(Values, seconds);
        QFETCH(Values, ruler);
        QFETCH(QStringList, labels);
        AxesDiagramController controller;
        Values values;
        QStringList texts;
        AxesRuler::timeIntervalRulerValues(&values, &texts, seconds, &controller);
        QCOMPARE(values, ruler);
        QCOMPARE(texts, labels);
    }

    // Uses that add up to centuries (a clock gone wrong) still give a short ruler.
    void timeIntervalRulerStaysShort()
    {
        AxesDiagramController controller;
        Values values;
        AxesRuler::timeIntervalRulerValues(&values, nullptr, {1e12}, &controller);
        QVERIFY(values.size() <= AxesRuler::maximumValueCount);
        QVERIFY(values.last() >= 1e12);
    }

    void columnLabelsTurnWhenOneIsWide_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("turned");
        QTest::newRow("seven short") << QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"} << false;
        QTest::newRow("one wide") << QStringList{"Mo", "A rather long column label", "We"} << true;
    }
    void columnLabelsTurnWhenOneIsWide()
    {
        QFETCH(QStringList, labels);
        QFETCH(bool, turned);
        const auto layer = laidOut<BarDiagramLayer>(Values(labels.size(), 1), labels, {0, 1});
        const QList<ShadowTextLayer*>& built = layer->horizontalLabelLayers();
        QCOMPARE(built.size(), labels.size());
        double widest = 0;
        for (ShadowTextLayer* label : built)
            widest = std::max(widest, label->bounds().width());
        QCOMPARE(widest > AxesDiagramLayer::uprightLabelWidth, turned);
        for (ShadowTextLayer* label : built) {
            QCOMPARE(label->anchorPoint(), turned ? QPointF(1.0, 0.5) : QPointF(0.5, 1.0));
            QCOMPARE(label->transform().isIdentity(), !turned);
            // Every label hangs below the value area.
            QVERIFY(label->frame().top() <= 0);
            // Its whole text fits, descenders included.
            const QFontMetricsF metrics(label->font());
            QVERIFY(label->bounds().height() >= metrics.ascent() + metrics.descent());
        }
    }

    void gridLabelsThinnedFromTheLowest()
    {
        Values ruler;
        for (int i = 0; i < 20; ++i)
            ruler.append(i);
        const auto low = laidOut<BarDiagramLayer>({5}, {"x"}, ruler, {600, 200});
        const QList<qsizetype> shown = shownIndices(low->verticalLabelLayers());
        QVERIFY(shown.size() > 1 && shown.size() < 20);
        const qsizetype step = shown.at(1);
        QVERIFY(step >= 2);
        for (qsizetype i = 0; i < shown.size(); ++i)
            QCOMPARE(shown.at(i), i * step);
        // The shown labels fit: no two overlap.
        const double labelHeight = low->verticalLabelLayers().first()->bounds().height();
        const QList<appkit::Layer*>& lines = low->gridLines();
        QVERIFY(lines.at(step)->frame().center().y() - lines.at(0)->frame().center().y() >= labelHeight);

        const auto tall = laidOut<BarDiagramLayer>({5}, {"x"}, ruler, {600, 1200});
        QCOMPARE(shownIndices(tall->verticalLabelLayers()).size(), 20);
    }

    void negativeBarsHangFromTheZeroLine()
    {
        const auto layer = laidOut<BarDiagramLayer>({1.5, -1}, {"a", "b"}, {-2, -1, 0, 1, 2});
        const QList<appkit::Layer*>& lines = layer->gridLines();
        const double available = layer->valuesLayer()->bounds().height();
        QVERIFY(available > 0);
        QCOMPARE(layer->zeroY(), available / 2);
        // The zero line is the middle grid line.
        QCOMPARE(lines.at(2)->frame().center().y(), layer->valuesLayer()->position().y() + available / 2);
        const QList<appkit::Layer*>& bars = layer->bars();
        QCOMPARE(bars.size(), 2);
        QCOMPARE(bars.at(0)->anchorPoint(), QPointF(0.5, 0.0));
        QCOMPARE(bars.at(1)->anchorPoint(), QPointF(0.5, 1.0));
        QCOMPARE(bars.at(0)->frame().bottom(), available / 2 + available * 0.375);
        QCOMPARE(bars.at(1)->frame().top(), available / 4);
        QCOMPARE(bars.at(1)->frame().bottom(), available / 2);
        // Columns share the width; bars fill 70 % of theirs.
        const double column = layer->valuesLayer()->bounds().width() / 2;
        QCOMPARE(bars.at(0)->position().x(), column / 2);
        QCOMPARE(bars.at(1)->position().x(), column * 1.5);
        QCOMPARE(float(bars.at(1)->bounds().width()), float(column * BarDiagramLayer::barWidthShare));
    }

    void noColumnsWithoutLabels()
    {
        const auto bars = laidOut<BarDiagramLayer>({}, {}, {0, 1});
        QCOMPARE(bars->valuesLayer()->bounds().width(), 0.0);
        QVERIFY(bars->bars().isEmpty());
        const auto lines = laidOut<LineDiagramLayer>({}, {}, {0, 1});
        QCOMPARE(lines->valuesLayer()->bounds().width(), 0.0);
        QVERIFY(lines->points().isEmpty());
    }

    // A ruler of one value (only zeros) would divide by zero: everything stays on its one line.
    void singleValueRulerKeepsFiniteGeometry()
    {
        const auto bars = laidOut<BarDiagramLayer>({0, 0}, {"a", "b"}, {0});
        QCOMPARE(bars->gridLines().size(), 1);
        QVERIFY(isFinite(bars->gridLines().first()->frame()));
        QCOMPARE(bars->gridLines().first()->frame().center().y(), bars->valuesLayer()->position().y());
        for (appkit::Layer* bar : bars->bars()) {
            QVERIFY(isFinite(bar->frame()));
            QCOMPARE(bar->bounds().height(), 0.0);
        }
        const auto lines = laidOut<LineDiagramLayer>({0, 0}, {"a", "b"}, {0});
        for (const QPointF& position : lines->positions())
            QVERIFY(std::isfinite(position.x()) && position.y() == 0);
    }

    // Setting an input again throws the old sublayers away and builds new ones at the next layout.
    void newValuesRebuild()
    {
        const auto layer = laidOut<BarDiagramLayer>({1, 2}, {"a", "b"}, {0, 1, 2});
        QCOMPARE(layer->bars().size(), 2);
        layer->setHorizontalValues({1, 2, 3});
        layer->setHorizontalLabels({"a", "b", "c"});
        QVERIFY(layer->sublayers().isEmpty());
        layer->layoutIfNeeded();
        QCOMPARE(layer->bars().size(), 3);
        QCOMPARE(layer->gridLines().size(), 3);
    }

    void barsDrawnAtTheirHeights()
    {
        const auto layer = laidOut<BarDiagramLayer>({1, 3}, {"a", "b"}, {0, 1, 2, 3}, {400, 300});
        const QImage image = appkit::LayerRenderer::renderToImage(*layer, QSize(400, 300), 1, 0);
        image.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/axes-bars.png"));
        const QPointF origin = layer->valuesLayer()->position();
        const double available = layer->valuesLayer()->bounds().height();
        const QRectF tall = layer->bars().at(1)->frame().translated(origin);
        const QRectF low = layer->bars().at(0)->frame().translated(origin);
        // Inside the tall bar near its top and near its foot: its blue.
        for (const double y : {tall.bottom() - 8, tall.top() + 8}) {
            const QColor inside = pixelAt(image, QPointF(tall.center().x(), y));
            QVERIFY2(inside.blue() > 150 && inside.blue() > inside.red() + 40, qPrintable(inside.name(QColor::HexArgb)));
        }
        // Above the low bar, between two grid lines: nothing drawn.
        const QColor above = pixelAt(image, QPointF(low.center().x(), origin.y() + available * 0.5));
        QCOMPARE(above.alpha(), 0);
        // On the top grid line: white on screen.
        // The one-point line may fall on two rows of pixels.
        int lineAlpha = 0;
        for (const double dy : {-1.0, 0.0, 1.0}) {
            const QColor line = pixelAt(image, QPointF((low.right() + tall.left()) / 2, origin.y() + available + dy));
            QVERIFY(line.alpha() == 0 || line.red() > 200);
            lineAlpha += line.alpha();
        }
        QVERIFY2(lineAlpha > 150, qPrintable(QString::number(lineAlpha)));
    }

    void printingDrawsBlack()
    {
        const auto layer = laidOut<LineDiagramLayer>({0, 3}, {"a", "b"}, {0, 1, 2, 3}, {400, 300}, true);
        for (appkit::Layer* line : layer->gridLines())
            QCOMPARE(line->backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.7));
        for (ShadowTextLayer* label : layer->verticalLabelLayers())
            QCOMPARE(label->color(), QColor(Qt::black));
        for (ShadowTextLayer* label : layer->horizontalLabelLayers())
            QCOMPARE(label->color(), QColor(Qt::black));
        QCOMPARE(layer->valuesLayer()->backgroundColor(), QColor::fromRgbF(1, 1, 1, 0.1));

        const QImage image = appkit::LayerRenderer::renderToImage(*layer, QSize(400, 300), 1, 0);
        image.save(QStringLiteral(LORVENDALE_TEST_OUTPUT "/axes-lines-printing.png"));
        // Halfway along the polyline from the first point to the second: black.
        const QPointF origin = layer->valuesLayer()->position();
        const QPointF middle = (layer->positions().at(0) + layer->positions().at(1)) / 2 + origin;
        const QColor stroke = pixelAt(image, middle);
        QVERIFY2(stroke.alpha() > 200 && stroke.lightness() < 60, qPrintable(stroke.name(QColor::HexArgb)));
    }

    void countsWithoutSplit_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<Values>("values");
        QTest::newRow("topics") << qint64(Diagram::Topics) << QStringList{"Work", "Garden"} << Values{3, 1};
        QTest::newRow("places") << qint64(Diagram::Places) << QStringList{"Home", "Office"} << Values{2, 1};
        QTest::newRow("feeling") << qint64(Diagram::Feeling) << QStringList{"Very Bad", "Bad", "Normal", "Good", "Very Good"} << Values{0, 1, 0, 0, 2};
    }
    void countsWithoutSplit()
    {
        QFETCH(qint64, data);
        QFETCH(QStringList, labels);
        QFETCH(Values, values);
        m_diary->topics(utc(2012, 3, 1), {"Work", "Garden"});
        m_diary->topics(utc(2012, 3, 2), {"Work"});
        m_diary->topics(utc(2012, 3, 3), {"Work"});
        m_diary->places(utc(2012, 3, 1), {"Home", "Office"});
        m_diary->places(utc(2012, 3, 4), {"Home"});
        m_diary->feeling(utc(2012, 3, 1), 2);
        m_diary->feeling(utc(2012, 3, 2), 2);
        m_diary->feeling(utc(2012, 3, 3), -1);
        m_diary->feeling(utc(2012, 3, 4), 3);
        // Outside the period.
        m_diary->topics(utc(2012, 4, 1), {"Garden"});
        m_diary->feeling(utc(2012, 4, 1), 0);

        const Built built = build(m_diary->diagram(Diagram::Bar, data, utc(2012, 3, 1), utc(2012, 3, 31)));
        QVERIFY(built.axes());
        QCOMPARE(built.axes()->horizontalLabels(), labels);
        QCOMPARE(built.axes()->horizontalValues(), values);
        const Values ruler = AxesRuler::integerRulerValuesForValues(values, true);
        QCOMPARE(built.axes()->verticalValues(), ruler);
        QCOMPARE(built.axes()->verticalLabels().last(), QStringLiteral("%1 Days").arg(qint64(ruler.last())));
    }

    void mostFrequentContactsFirst()
    {
        // Person i is recorded on i + 1 days.
        for (int person = 0; person < 20; ++person) {
            for (int dayIndex = 0; dayIndex <= person; ++dayIndex)
                m_diary->persons(utc(2012, 3, 1).addDays(dayIndex), {QStringLiteral("Person %1").arg(person)});
        }
        const Built built = build(m_diary->diagram(Diagram::Bar, Diagram::Contacts, utc(2012, 3, 1), utc(2012, 3, 31)));
        QVERIFY(built.axes());
        QStringList names;
        Values counts;
        for (int person = 19; person >= 5; --person) {
            names.append(QStringLiteral("Person %1").arg(person));
            counts.append(person + 1);
        }
        QCOMPARE(built.axes()->horizontalLabels(), names);
        QCOMPARE(built.axes()->horizontalValues(), counts);
    }

    void mostUsedApplicationsLeastFirst()
    {
        for (int app = 0; app < 12; ++app)
            m_diary->applicationUsage(utc(2012, 3, 2), QStringLiteral("org.example.app%1").arg(app), (app + 1) * 600);
        const Built built = build(m_diary->diagram(Diagram::Bar, Diagram::ApplicationUsage, utc(2012, 3, 1), utc(2012, 3, 31)));
        QVERIFY(built.axes());
        Values seconds;
        for (int app = 4; app < 12; ++app)
            seconds.append((app + 1) * 600);
        QCOMPARE(built.axes()->horizontalValues(), seconds);
        QCOMPARE(built.axes()->horizontalLabels().size(), 8);
        // 2 hours at most: half-hour steps in minutes.
        QCOMPARE(built.axes()->verticalValues(), (Values{0, 1800, 3600, 5400, 7200}));
        QCOMPARE(built.axes()->verticalLabels().last(), QStringLiteral("120 Minutes"));
    }

    void temperatureHistogram()
    {
        m_diary->weather(utc(2012, 3, 1), 3, 10);
        m_diary->weather(utc(2012, 3, 2), 3, 11);
        m_diary->weather(utc(2012, 3, 3), 3, 12);
        m_diary->weather(utc(2012, 3, 4), 3, 30);
        m_diary->weather(utc(2012, 3, 5), 0, 50);
        const Built built = build(m_diary->diagram(Diagram::Bar, Diagram::Temperature, utc(2012, 3, 1), utc(2012, 3, 31)));
        QVERIFY(built.axes());
        const QStringList labels = built.axes()->horizontalLabels();
        QCOMPARE(labels.size(), 11);
        QCOMPARE(labels.first(), QStringLiteral("10 ... 12 \u00B0C"));
        QCOMPARE(labels.last(), QStringLiteral("30 ... 32 \u00B0C"));
        QCOMPARE(built.axes()->horizontalValues(), (Values{2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    }

    void temperatureWithoutWeatherIsOneEmptyColumn()
    {
        const Built built = build(m_diary->diagram(Diagram::Bar, Diagram::Temperature, utc(2012, 3, 1), utc(2012, 3, 31)));
        QVERIFY(built.axes());
        QCOMPARE(built.axes()->horizontalValues(), Values{0});
        QCOMPARE(built.axes()->horizontalLabels(), QStringList{QStringLiteral("0 ... 1 \u00B0C")});
    }

    void monthlyMeans_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<Values>("values");
        QTest::addColumn<Values>("ruler");
        // March 20 and 24, May 14: April lies halfway, February takes March's and June May's.
        QTest::newRow("temperature") << qint64(Diagram::Temperature) << Values{22, 22, 18, 14, 14} << Values{0, 10, 20, 30};
        QTest::newRow("feeling") << qint64(Diagram::Feeling) << Values{0, 1.5, 0, -1, 0} << Values{-2, -1, 0, 1, 2};
    }
    void monthlyMeans()
    {
        QFETCH(qint64, data);
        QFETCH(Values, values);
        QFETCH(Values, ruler);
        m_diary->weather(utc(2012, 3, 3), 2, 20);
        m_diary->weather(utc(2012, 3, 9), 2, 24);
        m_diary->weather(utc(2012, 5, 9), 2, 14);
        m_diary->feeling(utc(2012, 3, 3), 2);
        m_diary->feeling(utc(2012, 3, 4), 1);
        m_diary->feeling(utc(2012, 5, 4), -1);
        const Built built = build(m_diary->diagram(Diagram::Lines, data, utc(2012, 2, 1), utc(2012, 6, 30), Diagram::SplitMonth));
        QVERIFY(built.axes());
        QCOMPARE(built.axes()->horizontalValues(), values);
        QCOMPARE(built.axes()->horizontalLabels().size(), 5);
        QCOMPARE(built.axes()->verticalValues(), ruler);
        if (data == Diagram::Temperature)
            QCOMPARE(built.axes()->verticalLabels().last(), QStringLiteral("30 \u00B0C"));
        auto* lines = qobject_cast<LineDiagramLayer*>(built.layer);
        QVERIFY(lines);
        lines->setFrame(QRectF(0, 0, 800, 500));
        lines->layoutIfNeeded();
        QCOMPARE(lines->points().size(), 5);
    }

    void splitTemperatureWithoutWeatherHasNoColumns()
    {
        const Built built = build(m_diary->diagram(Diagram::Lines, Diagram::Temperature, utc(2012, 2, 1), utc(2012, 6, 30), Diagram::SplitMonth));
        QVERIFY(built.axes());
        QVERIFY(built.axes()->horizontalValues().isEmpty());
        QVERIFY(built.axes()->horizontalLabels().isEmpty());
    }

    void computerUsage()
    {
        m_diary->computerUsage(utc(2012, 3, 1, 9, 40), utc(2012, 3, 1, 11, 10));
        m_diary->computerUsage(utc(2012, 3, 2, 23, 30), utc(2012, 3, 3, 0, 30));
        const Built hourly = build(m_diary->diagram(Diagram::Bar, Diagram::ComputerUsage, utc(2012, 3, 1), utc(2012, 3, 4)));
        QVERIFY(hourly.axes());
        QCOMPARE(hourly.axes()->horizontalLabels().size(), 24);
        const Values sums = hourly.axes()->horizontalValues();
        QCOMPARE(sums.at(9), 1200.0);
        QCOMPARE(sums.at(10), 3600.0);
        QCOMPARE(sums.at(11), 600.0);
        QCOMPARE(sums.at(23), 1800.0);

        // Split by day, a use that runs past midnight counts in full on its first day.
        const Built daily = build(m_diary->diagram(Diagram::Bar, Diagram::ComputerUsage, utc(2012, 3, 1), utc(2012, 3, 4), Diagram::SplitDay));
        QVERIFY(daily.axes());
        QCOMPARE(daily.axes()->horizontalValues(), (Values{5400, 3600, 0, 0}));
        QCOMPARE(daily.axes()->horizontalLabels().size(), 4);
        QCOMPARE(daily.axes()->verticalValues(), (Values{0, 1800, 3600, 5400}));
    }

    void wholeDiaryComputerUsageStartsWithItsFirstUse()
    {
        m_diary->feeling(utc(2012, 1, 1), 1);
        m_diary->computerUsage(utc(2012, 3, 1, 9, 0), utc(2012, 3, 1, 10, 0));
        m_diary->computerUsage(utc(2012, 3, 3, 9, 0), utc(2012, 3, 3, 9, 30));
        const Built built = build(m_diary->wholeDiaryDiagram(Diagram::Bar, Diagram::ComputerUsage, Diagram::SplitDay));
        QVERIFY(built.axes());
        QCOMPARE(built.axes()->horizontalValues(), (Values{3600, 0, 1800}));
    }

    void notEnoughData_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<bool>("wholeDiary");
        QTest::addColumn<std::optional<qint64>>("split");
        QTest::newRow("feeling of the whole diary without feelings") << qint64(Diagram::Feeling) << true << std::optional<qint64>(Diagram::SplitMonth);
        QTest::newRow("temperature of the whole diary without weather") << qint64(Diagram::Temperature) << true << std::optional<qint64>();
        QTest::newRow("contacts of the whole diary without persons") << qint64(Diagram::Contacts) << true << std::optional<qint64>();
        QTest::newRow("no person in the range") << qint64(Diagram::Contacts) << false << std::optional<qint64>();
        QTest::newRow("no topic in the range") << qint64(Diagram::Topics) << false << std::optional<qint64>();
        QTest::newRow("no place in the range") << qint64(Diagram::Places) << false << std::optional<qint64>();
        QTest::newRow("only unknown feelings") << qint64(Diagram::Feeling) << false << std::optional<qint64>();
    }
    void notEnoughData()
    {
        QFETCH(qint64, data);
        QFETCH(bool, wholeDiary);
        QFETCH(std::optional<qint64>, split);
        m_diary->feeling(utc(2012, 4, 2), 7);
        m_diary->topics(utc(2012, 4, 2), {"Work"});
        Diagram* diagram = wholeDiary && data != Diagram::Feeling
                               ? m_diary->wholeDiaryDiagram(Diagram::Bar, data, split)
                               : m_diary->diagram(Diagram::Bar, data, utc(2012, 3, 1), utc(2012, 3, 31), split);
        if (wholeDiary && data == Diagram::Feeling) {
            m_diary.reset();
            m_diary = std::make_unique<DiagramDiary>();
            m_diary->topics(utc(2012, 4, 2), {"Work"});
            diagram = m_diary->wholeDiaryDiagram(Diagram::Lines, data, split);
        }
        const Built built = build(diagram);
        QVERIFY(qobject_cast<NotEnoughDataDiagramLayer*>(built.layer));
    }

    void refusedWithoutLayer_data()
    {
        QTest::addColumn<qint64>("data");
        QTest::addColumn<std::optional<qint64>>("split");
        QTest::newRow("split topics") << qint64(Diagram::Topics) << std::optional<qint64>(Diagram::SplitMonth);
        QTest::newRow("split applications") << qint64(Diagram::ApplicationUsage) << std::optional<qint64>(Diagram::SplitWeek);
        QTest::newRow("weather types") << qint64(Diagram::WeatherType) << std::optional<qint64>();
        QTest::newRow("events") << qint64(Diagram::Events) << std::optional<qint64>();
    }
    void refusedWithoutLayer()
    {
        QFETCH(qint64, data);
        QFETCH(std::optional<qint64>, split);
        m_diary->topics(utc(2012, 3, 2), {"Work"});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        const Built built = build(m_diary->diagram(Diagram::Bar, data, utc(2012, 3, 1), utc(2012, 3, 31), split));
        QVERIFY(built.controller);
        QVERIFY(!built.layer);
    }

    void typesMakeTheirLayer()
    {
        m_diary->feeling(utc(2012, 3, 2), 1);
        const Built bars = build(m_diary->diagram(Diagram::Bar, Diagram::Feeling, utc(2012, 3, 1), utc(2012, 3, 31)));
        QVERIFY(qobject_cast<BarDiagramLayer*>(bars.layer));
        const Built lines = build(m_diary->diagram(Diagram::Lines, Diagram::Feeling, utc(2012, 3, 1), utc(2012, 3, 31), Diagram::SplitWeek));
        QVERIFY(qobject_cast<LineDiagramLayer*>(lines.layer));
        QVERIFY(lines.controller->isPrintable());
    }
};

LORVENDALE_TEST_MAIN(DiagramAxesTest)
#include "tst_diagramaxes.moc"
