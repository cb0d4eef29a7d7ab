// Drawing a layer tree of 2,000 layers, the size of a ten-year timeline, into an image, beside
// the same rectangles, gradients and texts drawn straight with QPainter (the floor).

#include "BenchEnvironment.h"

#include "platform/appkit/layers/Layer.h"
#include "platform/appkit/layers/LayerRenderer.h"
#include "platform/appkit/layers/TextLayer.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

namespace {

constexpr int columns = 10;
constexpr int rows = 25;
constexpr QSize imageSize(1600, 1000);
constexpr double cellWidth = 160;
constexpr double cellHeight = 40;
constexpr int entriesPerDay = 4;

QColor dayColour(int day)
{
    return QColor::fromHsv((day * 37) % 360, 90, 230);
}

QString dayTitle(int day)
{
    return QStringLiteral("Day %1").arg(day + 1);
}

QLinearGradient bandGradient(const QRectF& rect, const QColor& colour)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, colour.lighter(130));
    gradient.setColorAt(1, colour.darker(120));
    return gradient;
}

// The title band of a day, drawn with a gradient.
class BandLayer : public appkit::Layer {
public:
    explicit BandLayer(const QColor& colour) : m_colour(colour) { setNeedsDisplay(); }
    void drawInContext(QPainter& painter) override { painter.fillRect(bounds(), bandGradient(bounds(), m_colour)); }

private:
    QColor m_colour;
};

QRectF cellOf(int day)
{
    return QRectF((day % columns) * cellWidth, (day / columns) * cellHeight, cellWidth, cellHeight);
}

// 250 days of 8 layers each: the day, its gradient band, its title, four entry marks and an
// entry text. Shadows, when asked for, fall from the titles.
struct Timeline {
    appkit::Layer root;
    QList<appkit::Layer*> drawnLayers;

    explicit Timeline(bool shadows)
    {
        root.setFrame(QRectF(QPointF(0, 0), QSizeF(imageSize)));
        root.setBackgroundColor(Qt::white);
        QFont font;
        for (int day = 0; day < columns * rows; ++day) {
            const QRectF cell = cellOf(day);
            auto* dayLayer = new appkit::Layer;
            // Rows run downwards on the page; layer coordinates run upwards.
            dayLayer->setFrame(QRectF(cell.x(), imageSize.height() - cell.bottom(), cell.width() - 2, cell.height() - 2));
            dayLayer->setBackgroundColor(dayColour(day).lighter(160));
            dayLayer->setCornerRadius(3);
            root.addSublayer(dayLayer);
            auto* band = new BandLayer(dayColour(day));
            band->setFrame(QRectF(0, 24, cell.width() - 2, 14));
            dayLayer->addSublayer(band);
            auto* title = new appkit::TextLayer;
            title->setFrame(QRectF(4, 24, 100, 14));
            title->setFont(font);
            title->setFontSize(11);
            title->setForegroundColor(Qt::black);
            title->setString(dayTitle(day));
            if (shadows) {
                title->setShadowOpacity(0.5);
                title->setShadowOffset(QSizeF(1, -1));
                title->setShadowRadius(2);
            }
            dayLayer->addSublayer(title);
            for (int entry = 0; entry < entriesPerDay; ++entry) {
                auto* mark = new appkit::Layer;
                mark->setFrame(QRectF(4 + entry * 12, 4, 10, 10));
                mark->setBackgroundColor(dayColour(day + entry).darker(130));
                dayLayer->addSublayer(mark);
            }
            auto* entryText = new appkit::TextLayer;
            entryText->setFrame(QRectF(56, 2, 96, 14));
            entryText->setFont(font);
            entryText->setFontSize(10);
            entryText->setForegroundColor(Qt::darkGray);
            entryText->setString(QStringLiteral("09:30 Meeting"));
            dayLayer->addSublayer(entryText);
            drawnLayers << band << title << entryText;
        }
    }

    int layerCount() const
    {
        int count = 1;
        for (const appkit::Layer* day : root.sublayers())
            count += 1 + int(day->sublayers().size());
        return count;
    }
};

QImage blankImage()
{
    QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Frames after the first: drawn contents are kept between frames.
void renderTimeline(benchmark::State& state)
{
    Timeline timeline(state.range(0) != 0);
    QImage image = blankImage();
    for (auto _ : state) {
        QPainter painter(&image);
        appkit::LayerRenderer(0).render(timeline.root, painter, imageSize.height());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["layers"] = timeline.layerCount();
}

// Every frame draws every content again, as after a change of all of them.
void renderTimelineRedrawingContents(benchmark::State& state)
{
    Timeline timeline(false);
    QImage image = blankImage();
    for (auto _ : state) {
        for (appkit::Layer* layer : std::as_const(timeline.drawnLayers))
            layer->setNeedsDisplay();
        QPainter painter(&image);
        appkit::LayerRenderer(0).render(timeline.root, painter, imageSize.height());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["layers"] = timeline.layerCount();
}

// The floor: the same primitives straight onto the image.
void paintDirectly(benchmark::State& state)
{
    QImage image = blankImage();
    QFont titleFont;
    titleFont.setPixelSize(11);
    QFont entryFont;
    entryFont.setPixelSize(10);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.fillRect(image.rect(), Qt::white);
        for (int day = 0; day < columns * rows; ++day) {
            const QRectF cell = cellOf(day);
            const QRectF box(cell.x(), cell.y() + 2, cell.width() - 2, cell.height() - 2);
            QPainterPath rounded;
            rounded.addRoundedRect(box, 3, 3);
            painter.fillPath(rounded, dayColour(day).lighter(160));
            const QRectF band(box.x(), box.y(), box.width(), 14);
            painter.fillRect(band, bandGradient(band, dayColour(day)));
            painter.setFont(titleFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(box.x() + 4, box.y(), 100, 14), Qt::AlignTop | Qt::AlignLeft, dayTitle(day));
            for (int entry = 0; entry < entriesPerDay; ++entry)
                painter.fillRect(QRectF(box.x() + 4 + entry * 12, box.bottom() - 14, 10, 10), dayColour(day + entry).darker(130));
            painter.setFont(entryFont);
            painter.setPen(Qt::darkGray);
            painter.drawText(QRectF(box.x() + 56, box.bottom() - 16, 96, 14), Qt::AlignTop | Qt::AlignLeft, QStringLiteral("09:30 Meeting"));
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK(paintDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(renderTimeline)->ArgName("shadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(renderTimelineRedrawingContents)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const BenchEnvironment environment;
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
