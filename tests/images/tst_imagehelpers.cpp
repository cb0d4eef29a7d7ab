#include "support/TestEnvironment.h"

#include "Core/images/ImageAdditions.h"
#include "Core/images/ImageSizeHelper.h"

#include <QtTest>

class ImageHelpersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void imageFilesAreToldByTheirExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isImage");
        QTest::newRow("JPG in capitals") << QStringLiteral("/photos/IMG_0001.JPG") << true;
        QTest::newRow("jpeg") << QStringLiteral("a.jpeg") << true;
        QTest::newRow("mixed-case Png") << QStringLiteral("a.Png") << true;
        QTest::newRow("gif") << QStringLiteral("a.gif") << true;
        QTest::newRow("tiff") << QStringLiteral("a.tiff") << true;
        QTest::newRow("icns") << QStringLiteral("a.icns") << true;
        QTest::newRow("tga") << QStringLiteral("textures/wood.tga") << true;
        QTest::newRow("tif") << QStringLiteral("a.tif") << false;
        QTest::newRow("bmp") << QStringLiteral("a.bmp") << false;
        QTest::newRow("webp") << QStringLiteral("a.webp") << false;
        QTest::newRow("no extension") << QStringLiteral("/photos/jpg") << false;
        QTest::newRow("empty path") << QString() << false;
        QTest::newRow("only the last extension counts") << QStringLiteral("a.png.txt") << false;
        QTest::newRow("dotted folder, plain file") << QStringLiteral("/photos.jpg/readme") << false;
        QTest::newRow("trailing dot") << QStringLiteral("a.jpg.") << false;
    }
    void imageFilesAreToldByTheirExtension()
    {
        QFETCH(QString, path);
        QFETCH(bool, isImage);
        QCOMPARE(ImageAdditions::isImageFile(path), isImage);
    }

    void theExtensionsAreSevenInLowerCase()
    {
        const QSet<QString> expected{QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("gif"),
            QStringLiteral("tiff"), QStringLiteral("icns"), QStringLiteral("tga")};
        QCOMPARE(ImageAdditions::imageFileExtensions(), expected);
        QCOMPARE(ImageAdditions::imageFileExtensionList().size(), 7);
        QCOMPARE(QSet<QString>(ImageAdditions::imageFileExtensionList().cbegin(), ImageAdditions::imageFileExtensionList().cend()), expected);
        // Made once and kept.
        QCOMPARE(&ImageAdditions::imageFileExtensions(), &ImageAdditions::imageFileExtensions());
    }

    // Ratios are rounded to single precision before they are used, so the results are the exact
    // doubles below, not the "nice" values.
    void sizesAreFittedProportionally_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<QSizeF>("fitted");
        QTest::addColumn<QSizeF>("scaledDown");
        const QSizeF box(100, 100);
        QTest::newRow("640x480") << QSizeF(640, 480) << box << QSizeF(100, 74.99999776482589) << QSizeF(100, 74.99999776482589);
        QTest::newRow("480x640") << QSizeF(480, 640) << box << QSizeF(75, 100) << QSizeF(75, 100);
        QTest::newRow("80x60 is enlarged, not scaled down") << QSizeF(80, 60) << box << QSizeF(100, 74.99999776482589) << QSizeF(80, 60);
        QTest::newRow("101x100") << QSizeF(101, 100) << box << QSizeF(100, 99.00990192498219) << QSizeF(100, 99.00990192498219);
        QTest::newRow("100x100") << QSizeF(100, 100) << box << QSizeF(100, 100) << QSizeF(100, 100);
        QTest::newRow("100x101") << QSizeF(100, 101) << box << QSizeF(double(float(100.0 / 101.0)) * 100, 100) << QSizeF(double(float(100.0 / 101.0)) * 100, 100);
        QTest::newRow("one side too long") << QSizeF(50, 400) << QSizeF(200, 100) << QSizeF(12.5, 100) << QSizeF(12.5, 100);
        QTest::newRow("wide box") << QSizeF(300, 200) << QSizeF(400, 100) << QSizeF(double(float(1.5)) * 100, 100) << QSizeF(150, 100);
    }
    void sizesAreFittedProportionally()
    {
        QFETCH(QSizeF, size);
        QFETCH(QSizeF, bounds);
        QFETCH(QSizeF, fitted);
        QFETCH(QSizeF, scaledDown);
        // Exact, not fuzzy: 74.99999776482589 is no 75.
        const auto same = [](QSizeF a, QSizeF b) { return a.width() == b.width() && a.height() == b.height(); };
        const QSizeF result = ImageSizeHelper::proportionallyScaleSize(size, bounds);
        QVERIFY2(same(result, fitted), qPrintable(QStringLiteral("%1 x %2").arg(result.width(), 0, 'g', 17).arg(result.height(), 0, 'g', 17)));
        const QSizeF down = ImageSizeHelper::proportionallyScaleDownSize(size, bounds);
        QVERIFY2(same(down, scaledDown), qPrintable(QStringLiteral("%1 x %2").arg(down.width(), 0, 'g', 17).arg(down.height(), 0, 'g', 17)));
    }
};

LORVENDALE_TEST_CORE_MAIN(ImageHelpersTest)
#include "tst_imagehelpers.moc"
