#include "support/PixelComparison.h"
#include "support/TestEnvironment.h"

#include "platform/appkit/Gradient.h"
#include "platform/appkit/GradientRamp.h"
#include "platform/appkit/layers/LayerDrawing.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace appkit;

namespace {

// Qt blends colours and edge coverages in steps of its own: ours come within a step or two.
constexpr int tolerance = 3;

QGradientStops barBody(double height)
{
    return {{0.0, QColor::fromRgbF(0.7f, 0.75f, 1.0f)}, {4 / height, QColor::fromRgbF(0.52f, 0.6f, 1.0f)}, {1.0, QColor::fromRgbF(0.28f, 0.35f, 0.7f)}};
}

QGradientStops barEdges(double width)
{
    return {{0.0, QColor::fromRgbF(1, 1, 1, 0.3f)}, {4 / width, QColor::fromRgbF(1, 1, 1, 0.1f)}, {1 - 4 / width, QColor::fromRgbF(0, 0, 0, 0.1f)},
            {1.0, QColor::fromRgbF(0, 0, 0, 0.3f)}};
}

// The y axis pointing up from the image's bottom edge, as inside layers.
QTransform upward(double height, double scale = 1)
{
    return QTransform::fromScale(scale, -scale) * QTransform::fromTranslate(0, height);
}

QImage pattern(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256, 128 + (x * y) % 128)));
    }
    return image;
}

} // namespace

class PixelFillsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gradientsLookAsQtDrawsThem_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("pixelRatio");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QGradientStops>("stops");
        QTest::addColumn<double>("angle");

        QTest::newRow("tall bar, lit from the top") << QSize(6, 214) << 1.0 << upward(214) << QRectF(0, 0, 5.6, 213.3) << barBody(213.3) << -90.0;
        QTest::newRow("tall bar, lit from the left") << QSize(6, 214) << 1.0 << upward(214) << QRectF(0, 0, 5.6, 213.3) << barEdges(5.6) << 0.0;
        QTest::newRow("wide bar at twice the scale") << QSize(81, 121) << 1.0 << upward(121, 2) << QRectF(0.25, 0.5, 40.1, 60) << barEdges(40.1)
                                                     << 0.0;
        QTest::newRow("low bar on a sharp screen") << QSize(8, 5) << 2.0 << upward(5) << QRectF(0, 0, 7.3, 2.2) << barBody(2.2) << -90.0;
        QTest::newRow("page background") << QSize(300, 200) << 1.0 << upward(200) << QRectF(0, 0, 300, 200) << barBody(200) << 90.0;
        QTest::newRow("aslant, off the pixel grid") << QSize(90, 70) << 1.0 << QTransform::fromTranslate(3.3, 2.7) << QRectF(0.4, 0.6, 80.5, 60.25)
                                                    << barEdges(80) << 45.0;
        QTest::newRow("partly outside the image") << QSize(40, 40) << 1.0 << QTransform() << QRectF(-10.5, 20.5, 70, 30) << barBody(30) << 180.0;
        // Turned, it is Qt's own fill.
        QTest::newRow("turned") << QSize(60, 60) << 1.0 << QTransform().translate(30, 0).rotate(30) << QRectF(0, 0, 20, 50) << barBody(50) << -90.0;
    }

    void gradientsLookAsQtDrawsThem()
    {
        QFETCH(QSize, size);
        QFETCH(double, pixelRatio);
        QFETCH(QTransform, transform);
        QFETCH(QRectF, rect);
        QFETCH(QGradientStops, stops);
        QFETCH(double, angle);
        const Gradient gradient(stops);
        const auto drawing = [&](QPainter& painter) { gradient.drawInRect(painter, rect, angle); };
        const QImage ours = pixelcomparison::drawnOnImage(size, pixelRatio, transform, drawing);
        const QImage qt = pixelcomparison::drawnByQt(size, pixelRatio, transform, drawing);

        const pixelcomparison::Difference difference = pixelcomparison::compare(ours, qt, tolerance);
        QVERIFY2(difference.largest <= tolerance, qPrintable(QStringLiteral("largest difference %1").arg(difference.largest)));
        QVERIFY2(difference.mean < 0.5, qPrintable(QString::number(difference.mean)));
        // Something was drawn at all.
        QImage nothing(ours.size(), QImage::Format_ARGB32_Premultiplied);
        nothing.fill(Qt::transparent);
        QVERIFY(pixelcomparison::compare(ours, nothing, 0).largest > 50);
    }

    void rampColoursAreThoseOfTheStops_data()
    {
        QTest::addColumn<double>("location");
        QTest::addColumn<QRgb>("expected");
        // Half-transparent red to opaque blue, blended premultiplied.
        QTest::newRow("before the start") << -0.5 << qRgba(128, 0, 0, 128);
        QTest::newRow("start") << 0.0 << qRgba(128, 0, 0, 128);
        QTest::newRow("middle") << 0.5 << qRgba(64, 0, 127, 191);
        QTest::newRow("end") << 1.0 << qRgba(0, 0, 255, 255);
        QTest::newRow("after the end") << 7.0 << qRgba(0, 0, 255, 255);
    }

    void rampColoursAreThoseOfTheStops()
    {
        QFETCH(double, location);
        QFETCH(QRgb, expected);
        const GradientRamp ramp({{0.0, QColor(255, 0, 0, 128)}, {1.0, QColor(0, 0, 255)}});
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 && std::abs(qBlue(a) - qBlue(b)) <= 1
                   && std::abs(qAlpha(a) - qAlpha(b)) <= 1;
        };
        QVERIFY(near(ramp.at(location), expected));
        QVERIFY(near(GradientTable(ramp).at(location), expected));
        QCOMPARE(GradientRamp({}).at(location), QRgb(0));
    }

    void picturesCopiedPixelForPixelAreUnchangedWithoutSmoothing_data()
    {
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("on the grid") << QTransform() << QPointF(3, 4);
        QTest::newRow("half a pixel off") << QTransform() << QPointF(2.5, 1.5);
        QTest::newRow("a quarter off") << QTransform() << QPointF(10.25, 3.75);
        QTest::newRow("partly outside") << QTransform() << QPointF(-4.5, -2.25);
        QTest::newRow("upward, as layers draw") << upward(100) << QPointF(7.4, 12.6);
        // Scaled, it is drawn smoothly as before.
        QTest::newRow("scaled") << QTransform::fromScale(1.5, 1.5) << QPointF(1.3, 2.2);
    }

    void picturesCopiedPixelForPixelAreUnchangedWithoutSmoothing()
    {
        QFETCH(QTransform, transform);
        QFETCH(QPointF, at);
        const QImage picture = pattern(QSize(60, 130));
        const QRectF target(at, QSizeF(picture.size()));
        const QImage ours = pixelcomparison::drawnOnImage(QSize(100, 100), 1, transform, [&](QPainter& painter) {
            drawImageInto(painter, target, picture);
            QVERIFY(painter.testRenderHint(QPainter::SmoothPixmapTransform));
        });
        const QImage smooth = pixelcomparison::drawnOnImage(QSize(100, 100), 1, transform, [&](QPainter& painter) { painter.drawImage(target, picture); });
        QCOMPARE(pixelcomparison::compare(ours, smooth, 0).largest, 0);
    }
};

LORVENDALE_TEST_MAIN(PixelFillsTest)
#include "tst_pixelfills.moc"
