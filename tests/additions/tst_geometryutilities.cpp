#include "support/TestEnvironment.h"

#include "Core/additions/GeometryUtilities.h"

#include <QCoreApplication>
#include <QtTest>

#include <limits>
#include <numbers>

using G = GeometryUtilities;

class GeometryUtilitiesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void vectors()
    {
        QCOMPARE(G::dotProductWithPoint({1, 2}, {3, 4}), 11.0f);
        QCOMPARE(G::addVector({1, 2}, {3, -4}), QPointF(4, -2));
        QCOMPARE(G::multipyVector({1, 2}, {3, -4}), QPointF(3, -8));
        QCOMPARE(G::scaleVector({1.5, -2}, 2.0f), QPointF(3, -4));
        QCOMPARE(G::flipBy90Degrees({1, 0}), QPointF(0, -1));
        QCOMPARE(G::length({3, 4}), 5.0f);
        QCOMPARE(G::length({0, 0}), 0.0f);
        QCOMPARE(G::normalize({0, 0}), QPointF(0, 0));
        QCOMPARE(G::normalize({0, -7}), QPointF(0, -1));
    }

    void distances_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QPointF>("destination");
        QTest::addColumn<float>("distance");
        QTest::newRow("above the middle") << QPointF(5, 3) << QPointF(0, 0) << QPointF(10, 0) << 3.0f;
        QTest::newRow("before the origin") << QPointF(-3, 4) << QPointF(0, 0) << QPointF(10, 0) << 5.0f;
        QTest::newRow("past the destination") << QPointF(13, -4) << QPointF(0, 0) << QPointF(10, 0) << 5.0f;
        QTest::newRow("on the segment") << QPointF(2, 2) << QPointF(0, 0) << QPointF(4, 4) << 0.0f;
        QTest::newRow("segment without length") << QPointF(1, 1) << QPointF(2, 2) << QPointF(2, 2) << std::numeric_limits<float>::max();
    }

    void distances()
    {
        QFETCH(QPointF, point);
        QFETCH(QPointF, origin);
        QFETCH(QPointF, destination);
        QFETCH(float, distance);
        QCOMPARE(G::distanceOfPointToLineOrigin(point, origin, destination), distance);
        QCOMPARE(G::distanceOfPointToPoint({0, 0}, {-3, 4}), 5.0f);
    }

    void intersections_data()
    {
        QTest::addColumn<QPointF>("p1");
        QTest::addColumn<QPointF>("p2");
        QTest::addColumn<QPointF>("p3");
        QTest::addColumn<QPointF>("p4");
        QTest::addColumn<QPointF>("crossing");
        QTest::newRow("cross") << QPointF(0, 0) << QPointF(10, 10) << QPointF(0, 10) << QPointF(10, 0) << QPointF(5, 5);
        QTest::newRow("touching ends") << QPointF(0, 0) << QPointF(4, 0) << QPointF(4, -2) << QPointF(4, 2) << QPointF(4, 0);
        QTest::newRow("parallel") << QPointF(0, 0) << QPointF(10, 0) << QPointF(0, 1) << QPointF(10, 1) << QPointF(0, 0);
        QTest::newRow("lines cross beyond the segments") << QPointF(0, 0) << QPointF(1, 1) << QPointF(0, 10) << QPointF(10, 0) << QPointF(0, 0);
        QTest::newRow("crossing outside the second segment") << QPointF(0, 0) << QPointF(10, 10) << QPointF(0, 10) << QPointF(2, 8) << QPointF(0, 0);
    }

    void intersections()
    {
        QFETCH(QPointF, p1);
        QFETCH(QPointF, p2);
        QFETCH(QPointF, p3);
        QFETCH(QPointF, p4);
        QFETCH(QPointF, crossing);
        QCOMPARE(G::intersectLineStartPoint(p1, p2, p3, p4), crossing);
    }

    void rotationAndAngles()
    {
        const QPointF turned = G::rotatePoint({2, 1}, {1, 1}, 90.0);
        QVERIFY(qAbs(turned.x() - 1.0) < 1e-12);
        QVERIFY(qAbs(turned.y() - 2.0) < 1e-12);

        QCOMPARE(G::angleOfRay({-1, 0}), float(std::numbers::pi));
        QVERIFY(qAbs(G::angleOfRay({0, -1}) + float(std::numbers::pi / 2)) < 1e-5f);
        QVERIFY(qAbs(G::angleOfRay({0, 1}) - float(std::numbers::pi / 2)) < 1e-5f);
        QCOMPARE(G::angleOfRay({1, 1}), float(std::numbers::pi / 4));
        QCOMPARE(G::angleOfRay({-1, -1}), float(-3 * std::numbers::pi / 4));
    }

    void nearestAndBounds()
    {
        const QList<QPointF> points{{10, 10}, {1, 1}, {-1, -1}, {5, 0}};
        QCOMPARE(G::nearestPointInArray(points, {0, 0}), QPointF(1, 1));
        QTest::ignoreMessage(QtInfoMsg, "GeometryUtilities: No Points for distance measuring specified!");
        QCOMPARE(G::nearestPointInArray({}, {3, 3}), QPointF(0, 0));

        QCOMPARE(G::boundsOfPoints(points), QRectF(-1, -1, 11, 11));
        const QRectF empty = G::boundsOfPoints({});
        QCOMPARE(empty.x(), 3.4028234663852886e38);
        QCOMPARE(empty.y(), 3.4028234663852886e38);
        QCOMPARE(empty.width(), -10000.0 - 3.4028234663852886e38);
        QCOMPARE(G::boundsOfPoints({{-20000, 5}}), QRectF(-20000, 5, 10000, 0));
    }

    void nearestPointOnRectangle_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("nearest");
        QTest::newRow("inside") << QPointF(15, 25) << QPointF(15, 25);
        QTest::newRow("left") << QPointF(0, 25) << QPointF(10, 25);
        QTest::newRow("below and right") << QPointF(50, 0) << QPointF(30, 20);
        QTest::newRow("on the maximum edge") << QPointF(30, 25) << QPointF(30, 25);
        QTest::newRow("far above") << QPointF(20, 100) << QPointF(20, 60);
    }

    void nearestPointOnRectangle()
    {
        QFETCH(QPointF, point);
        QFETCH(QPointF, nearest);
        const QRectF rect(10, 20, 20, 40);
        QCOMPARE(G::findNearestPointOnRectangle(rect, point), nearest);
        QVERIFY(!G::pointInRect({30, 25}, rect));
        QVERIFY(G::pointInRect({10, 20}, rect));
        QVERIFY(!G::pointInRect({10, 20}, QRectF(10, 20, 0, 5)));
    }

    void rectangles()
    {
        QCOMPARE(G::roundRect({0.5, -0.5, 2.5, 2.4}), QRectF(1, -1, 3, 2));
        QCOMPARE(G::scaleRect({1, 2, 3, 4}, 2.0f), QRectF(2, 4, 6, 8));
        QCOMPARE(G::centerRect({5, 5, 20, 10}, {100, 100, 60, 30}), QRectF(125, 115, 20, 10));
        QCOMPARE(G::centerRect({0, 0, 80, 10}, {100, 100, 60, 30}), QRectF(100, 110, 80, 10));
    }

    void fitting_data()
    {
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("fitted");
        QTest::addColumn<QRectF>("scaled");
        QTest::newRow("small stays") << QRectF(0, 0, 200, 200) << QSizeF(100, 50) << QRectF(50, 75, 100, 50) << QRectF(0, 50, 200, 100);
        QTest::newRow("wide shrinks") << QRectF(0, 0, 200, 200) << QSizeF(400, 200) << QRectF(0, 50, 200, 100) << QRectF(0, 50, 200, 100);
        QTest::newRow("tall shrinks") << QRectF(10, 10, 200, 100) << QSizeF(100, 400) << QRectF(97.5, 10, 25, 100) << QRectF(97.5, 10, 25, 100);
        QTest::newRow("wide and still too tall") << QRectF(0, 0, 100, 10) << QSizeF(200, 100) << QRectF(40, 0, 20, 10) << QRectF(40, 0, 20, 10);
    }

    void fitting()
    {
        QFETCH(QRectF, bounds);
        QFETCH(QSizeF, size);
        QFETCH(QRectF, fitted);
        QFETCH(QRectF, scaled);
        QCOMPARE(G::fittedRectInBounds(bounds, size), fitted);
        QCOMPARE(G::scaledRectInBounds(bounds, size), scaled);
    }

    void scalingKeepsSinglePrecisionRatios()
    {
        const QSizeF landscape = G::proportionallyScaleSize({640, 480}, {100, 100});
        QVERIFY(landscape.width() == 100.0);
        QVERIFY(landscape.height() == 74.99999776482589);
        const QSizeF small = G::proportionallyScaleSize({80, 60}, {100, 100});
        QVERIFY(small.width() == 100.0);
        QVERIFY(small.height() == 74.99999776482589);
        const QSizeF portrait = G::proportionallyScaleSize({480, 640}, {100, 100});
        QVERIFY(portrait.width() == 75.0);
        QVERIFY(portrait.height() == 100.0);
        const QSizeF nearlySquare = G::proportionallyScaleSize({101, 100}, {100, 100});
        QVERIFY(nearlySquare.height() == 99.00990192498219);
    }
};

LORVENDALE_TEST_CORE_MAIN(GeometryUtilitiesTest)
#include "tst_geometryutilities.moc"
