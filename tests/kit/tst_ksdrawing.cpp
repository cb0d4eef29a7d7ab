#include "support/TestEnvironment.h"

#include "kit/drawing/KSColorsHelper.h"
#include "kit/drawing/KSFontsHelper.h"
#include "kit/drawing/KSStringDrawingHelper.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTextDocument>
#include <QtTest>

namespace {

QFont pinnedFont(double size = 12.0)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(size);
    return font;
}

appkit::AttributedText attributed(const QString& text, double size = 12.0)
{
    QTextDocument document;
    document.setDefaultFont(pinnedFont(size));
    document.setPlainText(text);
    return appkit::AttributedText::fromDocument(document);
}

QImage blankImage(int width, int height, QColor fill = Qt::transparent)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

bool isInk(QRgb pixel, const QImage& image)
{
    return image.hasAlphaChannel() && qAlpha(image.pixel(0, 0)) == 0 ? qAlpha(pixel) > 128 : qGray(pixel) < 128;
}

// The columns that hold ink, first and last; (-1, -1) for none.
std::pair<int, int> inkColumns(const QImage& image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (isInk(image.pixel(x, y), image)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Whether any pixel within the distance of the point holds ink.
bool inkNear(const QImage& image, QPoint point, int distance = 2)
{
    for (int y = point.y() - distance; y <= point.y() + distance; ++y) {
        for (int x = point.x() - distance; x <= point.x() + distance; ++x) {
            if (image.rect().contains(x, y) && isInk(image.pixel(x, y), image))
                return true;
        }
    }
    return false;
}

} // namespace

class KSDrawingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void colourTexts_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("parts");
        QTest::newRow("opaque red") << QColor::fromRgbF(1, 0, 0) << 3;
        QTest::newRow("half transparent red") << QColor::fromRgbF(1, 0, 0, 0.5f) << 4;
        QTest::newRow("odd components") << QColor::fromRgbF(0.39f, 0.123456f, 0.987f, 0.25f) << 4;
    }

    void colourTexts()
    {
        QFETCH(QColor, color);
        QFETCH(int, parts);
        const QString text = KSColorsHelper::stringFromPlattformColor(color);
        const QStringList components = text.split(QLatin1Char(';'));
        QCOMPARE(components.size(), parts);
        for (const QString& component : components)
            QVERIFY2(component.section(QLatin1Char('.'), 1).size() == 6, qPrintable(text));
        QCOMPARE(KSColorsHelper::plattformColorFromString(text), std::optional(color));
    }

    void opaqueAndTranslucentForms()
    {
        QCOMPARE(KSColorsHelper::stringFromPlattformColor(Qt::red), QStringLiteral("1.000000;0.000000;0.000000"));
        const QStringList half = KSColorsHelper::stringFromPlattformColor(QColor::fromRgbF(1, 0, 0, 0.5f)).split(QLatin1Char(';'));
        QCOMPARE(half.size(), 4);
        QVERIFY(qAbs(half.last().toDouble() - 0.5) < 1e-4);
        QCOMPARE(KSColorsHelper::plattformColorFromString(QStringLiteral("0;0.5;1")), std::optional(QColor::fromRgbF(0, 0.5f, 1, 1)));
    }

    void malformedColourTextsAreRefusedWithALine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("two numbers") << QStringLiteral("1;0");
        QTest::newRow("five numbers") << QStringLiteral("1;0;0;1;1");
        QTest::newRow("one word") << QStringLiteral("red");
        QTest::newRow("words in place of numbers") << QStringLiteral("red;green;blue");
    }

    void malformedColourTextsAreRefusedWithALine()
    {
        QFETCH(QString, text);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Error parsing Color: ") + text));
        QCOMPARE(KSColorsHelper::plattformColorFromString(text), std::nullopt);
    }

    void emptyColourTextIsNoColour()
    {
        QCOMPARE(KSColorsHelper::plattformColorFromString(QString()), std::nullopt);
    }

    void colourInPreferencesReadsBack()
    {
        const QColor color = QColor::fromRgbF(0.39f, 0.39f, 0.5f, 0.75f);
        QCOMPARE(KSColorsHelper::plattformColorForNameFromPreferences(QStringLiteral("TestColour")), std::nullopt);
        KSColorsHelper::setPlattformColorForNameInPreferences(color, QStringLiteral("TestColour"));
        QCOMPARE(KSColorsHelper::plattformColorForNameFromPreferences(QStringLiteral("TestColour")), std::optional(color));
    }

    void blendsAndAlpha()
    {
        const QColor blended = KSColorsHelper::plattformColorBlendedWithColor(Qt::black, Qt::white, 0.25f);
        QVERIFY(qAbs(blended.redF() - 0.25f) < 1e-3f);
        QCOMPARE(KSColorsHelper::plattformColorWithAlpa(Qt::red, 0.5f).alphaF(), QColor::fromRgbF(1, 0, 0, 0.5f).alphaF());
        std::array<double, 4> components {};
        QVERIFY(KSColorsHelper::getRGBAComponents(components, KSColorsHelper::plattformColorBrightness(0.5f, 1.0f)));
        QVERIFY(qAbs(components[0] - 0.5) < 1e-4 && components[0] == components[2]);
        QVERIFY(!KSColorsHelper::getRGBAComponents(components, QColor()));
        QVERIFY(KSColorsHelper::isPlattformColor(QColor(Qt::red)));
        QVERIFY(!KSColorsHelper::isPlattformColor(QStringLiteral("red")));
    }

    void fontTextsReadBack_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("regular") << pinnedFont(12.0);
        QTest::newRow("bold, fractional size") << KSFontsHelper::convertPlattformFontToBold(pinnedFont(10.5));
        QTest::newRow("system font") << KSFontsHelper::defaultPlattformFontOfSize(13.0);
    }

    void fontTextsReadBack()
    {
        QFETCH(QFont, font);
        const QString text = KSFontsHelper::stringFromPlattformFont(font);
        QCOMPARE(text.section(QLatin1Char(';'), 1), QString::asprintf("%f", font.pointSizeF()));
        const std::optional<QFont> read = KSFontsHelper::plattformFontFromString(text);
        QVERIFY(read);
        QCOMPARE(KSFontsHelper::nameOfFont(*read), KSFontsHelper::nameOfFont(font));
        QCOMPARE(KSFontsHelper::sizeOfPlattformFont(*read), font.pointSizeF());
        QCOMPARE(QFontInfo(*read).bold(), QFontInfo(font).bold());
    }

    void malformedFontTextsGiveNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no semicolon") << QStringLiteral("DejaVu Sans");
        QTest::newRow("three parts") << QStringLiteral("DejaVu Sans;12;1");
        QTest::newRow("size no number") << QStringLiteral("DejaVu Sans;large");
        QTest::newRow("unknown font") << QStringLiteral("No Such Font At All;12.000000");
    }

    void malformedFontTextsGiveNothing()
    {
        QFETCH(QString, text);
        QCOMPARE(KSFontsHelper::plattformFontFromString(text), std::nullopt);
    }

    void systemFontNames()
    {
        QVERIFY(!KSFontsHelper::systemFontName().isEmpty());
        QVERIFY(KSFontsHelper::boldSystemFontName() != KSFontsHelper::systemFontName());
        QVERIFY(QFontInfo(KSFontsHelper::defaultBoldPlattformFontOfSize(11)).bold());
        QCOMPARE(KSFontsHelper::convertPlattformFontToSize(pinnedFont(), 20.0).pointSizeF(), 20.0);
    }

    void measuresWithinAWidth()
    {
        const QString text = QStringLiteral("one two three four five six seven eight nine ten");
        const QSizeF free = KSStringDrawingHelper::sizeOfString(text, pinnedFont());
        const QSizeF narrow = KSStringDrawingHelper::sizeOfString(text, pinnedFont(), QSizeF(60, 1000));
        QVERIFY(narrow.height() > free.height() * 2);
        QVERIFY(narrow.width() <= 60.0);
        QCOMPARE(KSStringDrawingHelper::sizeOfString(QString(), pinnedFont()).width(), 0.0);
    }

    void alignsRightInBothFamilies()
    {
        QImage plain = blankImage(200, 40);
        {
            QPainter painter(&plain);
            KSStringDrawingHelper::drawString(painter, QStringLiteral("Right"), QRectF(0, 0, 200, 40), pinnedFont(), Qt::black, 2);
        }
        const auto [plainLeft, plainRight] = inkColumns(plain);
        QVERIFY2(plainRight >= 190 && plainLeft > 140, qPrintable(QStringLiteral("%1..%2").arg(plainLeft).arg(plainRight)));

        QImage rich = blankImage(200, 40);
        {
            QPainter painter(&rich);
            KSStringDrawingHelper::drawAttributedString(painter, attributed(QStringLiteral("Right")), QRectF(0, 10, 200, 30), 2);
        }
        const auto [richLeft, richRight] = inkColumns(rich);
        QVERIFY2(richRight >= 197 && richLeft > 140, qPrintable(QStringLiteral("%1..%2").arg(richLeft).arg(richRight)));

        QImage left = blankImage(200, 40);
        {
            QPainter painter(&left);
            KSStringDrawingHelper::drawString(painter, QStringLiteral("Left"), QRectF(0, 0, 200, 40), pinnedFont());
        }
        QVERIFY(inkColumns(left).first < 10);
    }

    void truncatesTheTailInsteadOfWrapping()
    {
        QImage image = blankImage(60, 60);
        {
            QPainter painter(&image);
            KSStringDrawingHelper::drawString(painter, QStringLiteral("a long line that does not fit"), QRectF(0, 0, 60, 60), pinnedFont(),
                std::nullopt, 0, 4);
        }
        // One line only: nothing below the first line's height.
        QImage below = image.copy(0, 25, 60, 35);
        QCOMPARE(inkColumns(below).first, -1);
        QVERIFY(inkColumns(image).first >= 0);
    }

    void sameAttributesAreCachedOnce()
    {
        QImage image = blankImage(100, 30);
        QPainter painter(&image);
        const int before = KSStringDrawingHelper::cachedAttributesCount();
        KSStringDrawingHelper::drawString(painter, QStringLiteral("a"), QRectF(0, 0, 100, 30), pinnedFont(31), Qt::blue, 1, 2);
        KSStringDrawingHelper::drawString(painter, QStringLiteral("b"), QRectF(0, 0, 100, 30), pinnedFont(31), Qt::blue, 1, 2);
        QCOMPARE(KSStringDrawingHelper::cachedAttributesCount(), before + 1);
        KSStringDrawingHelper::drawString(painter, QStringLiteral("c"), QRectF(0, 0, 100, 30), pinnedFont(31), Qt::green, 1, 2);
        QCOMPARE(KSStringDrawingHelper::cachedAttributesCount(), before + 2);
    }

    void blackEmbossedTextHasAWhiteCopyOnePointBelow()
    {
        QImage image = blankImage(60, 60);
        {
            QPainter painter(&image);
            QFont crisp = pinnedFont(20);
            crisp.setStyleStrategy(QFont::NoAntialias);
            KSStringDrawingHelper::drawBlackEmbossedString(painter, QStringLiteral("\u2588"), QRectF(10, 10, 40, 40), crisp);
        }
        // The block's lowest black row, and the row below it.
        int lowest = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(20, y)) == 255 && qGray(image.pixel(20, y)) < 10)
                lowest = y;
        }
        QVERIFY(lowest > 10);
        const QRgb below = image.pixel(20, lowest + 1);
        QCOMPARE(qAlpha(below), 191);
        QCOMPARE(qGray(qUnpremultiply(below)), 255);
    }

    void linesOfAnAttributedString()
    {
        QVERIFY(KSStringDrawingHelper::createArrayWithCTLinesFromTypesetter(attributed(QString()), 100).isEmpty());
        const auto text = attributed(QStringLiteral("the quick brown fox jumps over the lazy dog again and again"));
        const QList<KSTextLine> lines = KSStringDrawingHelper::createArrayWithCTLinesFromTypesetter(text, 80);
        QVERIFY(lines.size() > 3);
        int covered = 0;
        for (const KSTextLine& line : lines) {
            QCOMPARE(line.start, covered);
            covered += line.length;
            QVERIFY(line.imageBounds.right() <= 81.0);
        }
        QCOMPARE(covered, int(text.length()));
        // Negative widths still make progress: a line per piece.
        QVERIFY(!KSStringDrawingHelper::createArrayWithCTLinesFromTypesetter(text, -5).isEmpty());
    }

    void heightsOfAttributedStrings()
    {
        QCOMPARE(KSStringDrawingHelper::heightOfAttributedString(attributed(QString()), 100), 0);
        const int one = KSStringDrawingHelper::heightOfAttributedString(attributed(QStringLiteral("Hg")), 100);
        const int two = KSStringDrawingHelper::heightOfAttributedString(attributed(QStringLiteral("Hg\nHg")), 100);
        QVERIFY(one > 5);
        QVERIFY2(two >= 2 * one + 1 && two <= 2 * one + 3, qPrintable(QStringLiteral("%1 %2").arg(one).arg(two)));
        QCOMPARE(KSStringDrawingHelper::heightOfAttribtedString(attributed(QStringLiteral("Hg\nHg")), 0, 180, 100, false), one);
    }

    void arcLineRadii_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("maxRadius");
        QTest::addColumn<double>("minRadius");
        QTest::addColumn<bool>("flipped");
        QTest::addColumn<QList<double>>("radii");
        const double largest = std::numeric_limits<float>::max();
        const double smallest = std::numeric_limits<float>::min();
        QTest::newRow("two lines over the circle") << 2 << largest << smallest << false << QList<double> {103.5, 89.5};
        QTest::newRow("two lines under the circle") << 2 << largest << smallest << true << QList<double> {96.5, 110.5};
        QTest::newRow("one line") << 1 << largest << smallest << false << QList<double> {96.5};
        QTest::newRow("held inside the largest radius") << 3 << 110.0 << smallest << false << QList<double> {96.0, 82.0, 68.0};
        QTest::newRow("stops at the smallest radius") << 4 << largest << 70.0 << false << QList<double> {117.5, 103.5, 89.5};
        QTest::newRow("stops at the largest radius") << 4 << 120.0 << smallest << true << QList<double> {82.5, 96.5};
    }

    void arcLineRadii()
    {
        QFETCH(int, lines);
        QFETCH(double, maxRadius);
        QFETCH(double, minRadius);
        QFETCH(bool, flipped);
        QFETCH(QList<double>, radii);
        QCOMPARE(KSStringDrawingHelper::arcLineRadii(lines, 100.0, maxRadius, minRadius, flipped), radii);
    }

    void stringsOnAnArcLandWhereTheCircleIs_data()
    {
        QTest::addColumn<bool>("flipped");
        QTest::addColumn<double>("middleAngle");
        QTest::addColumn<QPoint>("inked");
        QTest::addColumn<QPoint>("blank");
        // Over the circle the glyphs stand outside the line's radius (96.5), under it they hang inside (103.5).
        QTest::newRow("over the circle") << false << 90.0 << QPoint(150, 150 - 96 - 6) << QPoint(150, 150 + 96);
        QTest::newRow("under the circle") << true << 270.0 << QPoint(150, 150 + 104 - 6) << QPoint(150, 150 - 104);
        QTest::newRow("on the right") << false << 0.0 << QPoint(150 + 96 + 6, 150) << QPoint(150 - 96 - 6, 150);
    }

    void stringsOnAnArcLandWhereTheCircleIs()
    {
        QFETCH(bool, flipped);
        QFETCH(double, middleAngle);
        QFETCH(QPoint, inked);
        QFETCH(QPoint, blank);
        QImage image = blankImage(300, 300, Qt::white);
        {
            QPainter painter(&image);
            painter.translate(150, 150);
            KSStringDrawingHelper::drawAttributedStringOnArc(painter, attributed(QStringLiteral("\u2588\u2588\u2588\u2588\u2588"), 12),
                middleAngle - 45.0, middleAngle + 45.0, 100.0, flipped);
        }
        const QString path = QDir(testsupport::homePath()).filePath(QStringLiteral("arc-%1.png").arg(QTest::currentDataTag()));
        QVERIFY(image.save(path));
        const QImage saved(path);
        QVERIFY(inkNear(saved, inked));
        QVERIFY(!inkNear(saved, blank, 10));
        QVERIFY(!inkNear(saved, QPoint(150, 150), 40));
        // The text is centred on the middle angle.
        if (middleAngle == 90.0 || middleAngle == 270.0) {
            const auto [left, right] = inkColumns(saved);
            QVERIFY2(qAbs((left + right) / 2 - 150) <= 3, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        }
    }
};

LORVENDALE_TEST_MAIN(KSDrawingTest)
#include "tst_ksdrawing.moc"
