#include "support/TestEnvironment.h"

#include "kit/images/KSCGContextCreationHelper.h"
#include "kit/images/KSCGContextDrawingHelper.h"
#include "kit/images/KSCGContextPathHelper.h"
#include "kit/images/KSImagesHelper.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QtTest>

namespace {

QImage solidImage(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A picture drawn by commands, without any bitmap.
QPicture drawing()
{
    QPicture picture;
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, 8, 8), Qt::blue);
    return picture;
}

QString writtenImage(const QString& name, const char* format)
{
    const QString path = QDir(testsupport::homePath()).filePath(name);
    solidImage(QSize(4, 3), Qt::red).save(path, format);
    return path;
}

} // namespace

class KSImagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scaling_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QSize>("scaled");
        QTest::newRow("zero width") << QSizeF(0, 10) << QSize();
        QTest::newRow("negative height") << QSizeF(10, -1) << QSize();
        QTest::newRow("rounded to whole pixels") << QSizeF(10.4, 9.6) << QSize(10, 10);
        QTest::newRow("stretched") << QSizeF(40, 5) << QSize(40, 5);
    }

    void scaling()
    {
        QFETCH(QSizeF, size);
        QFETCH(QSize, scaled);
        const QImage image = KSImagesHelper::createScaledImageRefFromImageRef(solidImage(QSize(20, 20), Qt::red), size);
        QCOMPARE(image.isNull(), !scaled.isValid());
        if (scaled.isValid()) {
            QCOMPARE(image.size(), scaled);
            QCOMPARE(image.pixel(scaled.width() - 1, scaled.height() - 1), QColor(Qt::red).rgba());
        }
    }

    void filesAreReadByTheirExactExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("read");
        QTest::newRow("png") << QStringLiteral("a.png") << QByteArray("PNG") << true;
        QTest::newRow("jpg") << QStringLiteral("a.jpg") << QByteArray("JPEG") << true;
        QTest::newRow("jpeg") << QStringLiteral("b.jpeg") << QByteArray("JPEG") << false;
        QTest::newRow("upper-case png") << QStringLiteral("c.PNG") << QByteArray("PNG") << false;
        QTest::newRow("gif") << QStringLiteral("d.gif") << QByteArray("PNG") << false;
    }

    void filesAreReadByTheirExactExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, read);
        const QImage image = KSImagesHelper::createImageRefFromFile(writtenImage(name, format.constData()));
        QCOMPARE(!image.isNull(), read);
        if (read)
            QCOMPARE(image.size(), QSize(4, 3));
        QVERIFY(KSImagesHelper::createImageRefFromFile(QString()).isNull());
    }

    void dataIsDecodedAndEncoded()
    {
        const QImage red = solidImage(QSize(5, 5), Qt::red);
        const QByteArray png = KSImagesHelper::pngDataFromCGImageRef(red);
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(KSImagesHelper::createImageRefFromPNGData(png).pixel(2, 2), QColor(Qt::red).rgba());
        const QByteArray jpeg = KSImagesHelper::jpegDataFromCGImageRef(red);
        QVERIFY(jpeg.startsWith("\xff\xd8"));
        QCOMPARE(KSImagesHelper::createImageRefFromJPGData(jpeg).size(), QSize(5, 5));
        QCOMPARE(KSImagesHelper::createImageRefFromData(jpeg).size(), QSize(5, 5));
        QVERIFY(KSImagesHelper::createImageRefFromData(QByteArray()).isNull());
        QVERIFY(KSImagesHelper::createImageRefFromData("no picture at all").isNull());
        QVERIFY(KSImagesHelper::createImageRefFromPNGData(jpeg).isNull());
    }

    void pngOfAPictureTakesItsFirstBitmap()
    {
        const QImage bitmap = solidImage(QSize(6, 6), Qt::green);
        const appkit::Image drawingFirst(QSizeF(6, 6), {drawing(), bitmap});
        const QImage encoded = KSImagesHelper::createImageRefFromPNGData(KSImagesHelper::pngDataFromPlatformImage(drawingFirst));
        QCOMPARE(encoded.pixel(3, 3), QColor(Qt::green).rgba());
        QVERIFY(KSImagesHelper::pngDataFromPlatformImage(appkit::Image(QSizeF(8, 8), {drawing()})).isEmpty());
        QVERIFY(KSImagesHelper::pngDataFromPlatformImage(appkit::Image()).isEmpty());
    }

    void picturesForPreferencesReadBack()
    {
        const appkit::Image onlyDrawn(QSizeF(8, 8), {drawing()});
        const QByteArray data = KSImagesHelper::dataForPreferencesFromPlatformImage(onlyDrawn);
        const appkit::Image read = KSImagesHelper::platformImageFromDataFromPreferences(data);
        QCOMPARE(KSImagesHelper::sizeOfPlattformImage(read), QSizeF(8, 8));
        QCOMPARE(read.firstBitmap().pixel(4, 4), QColor(Qt::blue).rgba());
        QVERIFY(KSImagesHelper::platformImageFromCGImage(QImage()).isNull());
    }

    void cutsFillsAndTints()
    {
        QImage source = solidImage(QSize(10, 10), Qt::transparent);
        {
            QPainter painter(&source);
            painter.fillRect(QRect(0, 0, 5, 10), QColor(128, 128, 128));
        }
        const QImage part = KSImagesHelper::createSubImageFromImage(source, QRectF(3, 2, 4, 4));
        QCOMPARE(part.size(), QSize(4, 4));
        QCOMPARE(qAlpha(part.pixel(1, 1)), 255);
        QCOMPARE(qAlpha(part.pixel(2, 1)), 0);

        const QImage filled = KSImagesHelper::createColorFilledImage(source, Qt::blue);
        QCOMPARE(filled.pixel(1, 1), QColor(Qt::blue).rgba());
        QCOMPARE(qAlpha(filled.pixel(8, 1)), 0);

        const QImage tinted = KSImagesHelper::createColorizedImage(source, Qt::red);
        const QColor tint = QColor::fromRgba(tinted.pixel(1, 1));
        QCOMPARE(tint.hue(), 0);
        QVERIFY(tint.saturation() > 150);
        // The luminosity of the grey stays.
        QVERIFY(qAbs(qGray(tint.rgb()) - 128) < 30);
        QCOMPARE(qAlpha(tinted.pixel(8, 1)), 0);
    }

    void drawsReplacingOrBlending()
    {
        const QImage halfBlue = solidImage(QSize(4, 4), QColor(0, 0, 255, 128));
        QImage replaced = solidImage(QSize(4, 4), Qt::red);
        {
            QPainter painter(&replaced);
            KSImagesHelper::drawPlattformImage(painter, halfBlue, QRectF(0, 0, 4, 4), 0);
        }
        QCOMPARE(qAlpha(replaced.pixel(1, 1)), 128);
        QCOMPARE(qRed(replaced.pixel(1, 1)), 0);
        QImage blended = solidImage(QSize(4, 4), Qt::red);
        {
            QPainter painter(&blended);
            KSImagesHelper::drawPlattformImage(painter, halfBlue, QRectF(0, 0, 4, 4), 1, 1.0);
        }
        QCOMPARE(qAlpha(blended.pixel(1, 1)), 255);
        QVERIFY(qRed(blended.pixel(1, 1)) > 100 && qBlue(blended.pixel(1, 1)) > 100);
    }

    void bitmapContextsMakePictures()
    {
        auto context = KSCGContextCreationHelper::beginCGContextWithSize(QSizeF(10.7, 5.2));
        QCOMPARE(context->size(), QSize(10, 5));
        KSCGContextCreationHelper::beginPlattformContextWithCGContext(*context);
        context->painter().fillRect(QRect(0, 0, 3, 3), Qt::red);
        KSCGContextCreationHelper::endPlattformContextWithCGContext(*context);
        const appkit::Image picture = KSCGContextCreationHelper::releaseContextAndCreatePlattformImage(std::move(context));
        QCOMPARE(picture.size(), QSizeF(10, 5));
        QCOMPARE(picture.firstBitmap().format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(picture.firstBitmap().pixel(1, 1), QColor(Qt::red).rgba());
        QCOMPARE(qAlpha(picture.firstBitmap().pixel(5, 4)), 0);
    }

    void gradientWithMismatchedListsDrawsNothing()
    {
        QImage image = solidImage(QSize(20, 20), Qt::transparent);
        QPainter painter(&image);
        QTest::ignoreMessage(QtWarningMsg, "Different Count of Colors and Locations passed to gradient");
        KSCGContextDrawingHelper::drawGradientFromPoint(painter, QPointF(0, 0), QPointF(20, 0), {Qt::red, Qt::green, Qt::blue}, {0.0, 1.0});
        painter.end();
        QCOMPARE(image, solidImage(QSize(20, 20), Qt::transparent));
    }

    void linearGradientsStopAtTheirEndsUnlessExtended_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("not extended") << false << false;
        QTest::newRow("before the start") << true << false;
        QTest::newRow("both ways") << true << true;
    }

    void linearGradientsStopAtTheirEndsUnlessExtended()
    {
        QFETCH(bool, before);
        QFETCH(bool, after);
        QImage image = solidImage(QSize(30, 10), Qt::transparent);
        {
            QPainter painter(&image);
            KSCGContextDrawingHelper::drawGradientFromPoint(painter, QPointF(10, 5), QPointF(20, 5), {Qt::red, Qt::blue}, {0.0, 1.0}, before, after);
        }
        QCOMPARE(qAlpha(image.pixel(15, 5)), 255);
        QCOMPARE(image.pixel(3, 5) == QColor(Qt::red).rgba(), before);
        QCOMPARE(qAlpha(image.pixel(3, 5)) == 0, !before);
        QCOMPARE(image.pixel(27, 5) == QColor(Qt::blue).rgba(), after);
        QCOMPARE(qAlpha(image.pixel(27, 5)) == 0, !after);
    }

    void radialGradientFillsTheEndCircle()
    {
        QImage image = solidImage(QSize(40, 40), Qt::transparent);
        {
            QPainter painter(&image);
            KSCGContextDrawingHelper::drawRadialGradientFromCenterPoint(painter, QPointF(20, 20), QPointF(20, 20), 0, 15, Qt::white, Qt::black);
        }
        QVERIFY(qGray(image.pixel(20, 20)) > 230);
        QVERIFY(qGray(image.pixel(20, 33)) < 60 && qAlpha(image.pixel(20, 33)) == 255);
        QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
    }

    void glossyColoursOverMidGrey()
    {
        const auto colors = KSCGContextDrawingHelper::glossyGradientColors(QColor::fromRgbF(0.5f, 0.5f, 0.5f), 1.0, true);
        QVERIFY(colors);
        QCOMPARE(colors->size(), 4);
        const auto near = [](const QColor& color, double red, double green, double blue) {
            return qAbs(color.redF() - red) < 1e-3 && qAbs(color.greenF() - green) < 1e-3 && qAbs(color.blueF() - blue) < 1e-3;
        };
        QVERIFY(near(colors->at(0), 0.6, 0.6, 0.6));
        QVERIFY(near(colors->at(1), 0.55, 0.55, 0.55));
        QVERIFY(near(colors->at(2), 0.45, 0.45, 0.45));
        QVERIFY(near(colors->at(3), 0.75, 0.75, 0.6));
        QVERIFY(near(KSCGContextDrawingHelper::glossyGradientColors(QColor::fromRgbF(0.5f, 0.5f, 0.5f), 1.0, false)->at(3), 0.75, 0.75, 0.75));
        QVERIFY(!KSCGContextDrawingHelper::glossyGradientColors(QColor(), 1.0, true));
    }

    void roundedRectangles()
    {
        QPainterPath plain;
        KSCGContextPathHelper::appendRoundRectPathInCGContext(plain, QRectF(2, 3, 20, 10), 0.0f);
        QPainterPath rectangle;
        rectangle.addRect(QRectF(2, 3, 20, 10));
        QCOMPARE(plain.boundingRect(), rectangle.boundingRect());
        QVERIFY(plain.contains(QPointF(2.2, 3.2)));

        QPainterPath rounded;
        KSCGContextPathHelper::appendRoundRectPathInCGContext(rounded, QRectF(0, 0, 40, 40), 10.0f);
        QCOMPARE(rounded.boundingRect(), QRectF(0, 0, 40, 40));
        QVERIFY(!rounded.contains(QPointF(1, 1)));
        QVERIFY(!rounded.contains(QPointF(39, 39)));
        QVERIFY(rounded.contains(QPointF(20, 1)));
        QVERIFY(rounded.contains(QPointF(5, 5)));
    }

    void picturesOfTheBundles()
    {
        Q_INIT_RESOURCE(lorvendale_images);
        const appkit::Image picture = KSImagesHelper::imageNamed(QStringLiteral("PhotoElement.png"));
        QVERIFY(!picture.isNull());
        QVERIFY(!KSImagesHelper::createImageRefFromFileName(QStringLiteral("PhotoElement.png")).isNull());
        QVERIFY(KSImagesHelper::imageNamed(QStringLiteral("NoSuchPicture.png")).isNull());
    }
};

LORVENDALE_TEST_MAIN(KSImagesTest)
#include "tst_ksimages.moc"
