#include "support/TestEnvironment.h"

#include "platform/appkit/layers/LayerAnimation.h"
#include "platform/appkit/layers/LayerClock.h"
#include "platform/appkit/layers/LayerHostView.h"
#include "platform/appkit/layers/LayerImageDrawing.h"
#include "platform/appkit/layers/LayerRenderer.h"
#include "platform/appkit/layers/LayerTransform.h"
#include "platform/appkit/layers/TextLayer.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <numbers>

using namespace appkit;

namespace {

const QColor white(Qt::white);

Layer* addLayer(Layer* superlayer, const QRectF& frame, const QColor& colour)
{
    auto* layer = new Layer;
    layer->setFrame(frame);
    layer->setBackgroundColor(colour);
    superlayer->addSublayer(layer);
    return layer;
}

// Counts how often its content is drawn.
class CountingLayer : public Layer {
public:
    void drawInContext(QPainter& painter) override
    {
        ++draws;
        painter.fillRect(bounds(), Qt::black);
    }
    int draws = 0;
};

// The share of pixels in the rectangle whose colour differs clearly between the images.
double differingShare(const QImage& a, const QImage& b, const QRect& rect)
{
    int differing = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 96)
                ++differing;
        }
    }
    return double(differing) / (rect.width() * rect.height());
}

int darkPixels(const QImage& image, const QRect& rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

} // namespace

class LayerRenderingTest : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<ManualLayerClock> m_clock = std::make_shared<ManualLayerClock>(10);
    QTemporaryDir m_pictures;

    // A white page holding a turned bar, a half-masked square, a shadowed square and a text.
    static void buildScene(Layer& root)
    {
        root.setFrame(QRectF(0, 0, 200, 200));
        root.setBackgroundColor(white);
        Layer* bar = addLayer(&root, QRectF(10, 140, 80, 20), Qt::red);
        bar->setTransform(transform3d::rotation(std::numbers::pi / 2, 0, 0, 1));
        Layer* square = addLayer(&root, QRectF(120, 120, 60, 60), Qt::blue);
        auto* leftHalf = new Layer;
        leftHalf->setFrame(QRectF(0, 0, 30, 60));
        leftHalf->setBackgroundColor(Qt::black);
        square->setMask(leftHalf);
        Layer* shadowed = addLayer(&root, QRectF(30, 30, 40, 40), Qt::green);
        shadowed->setShadowOpacity(1);
        shadowed->setShadowOffset(QSizeF(10, -10));
        shadowed->setShadowRadius(0);
        auto* text = new TextLayer;
        text->setName(QStringLiteral("text"));
        text->setFrame(QRectF(110, 10, 80, 30));
        text->setString(QStringLiteral("Lorvendale"));
        text->setFontSize(20);
        text->setForegroundColor(Qt::black);
        root.addSublayer(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        LayerClock::replaceShared(m_clock);
        QVERIFY(m_pictures.isValid());
    }
    void cleanupTestCase() { LayerClock::replaceShared(nullptr); }

    void sceneRendersToPngWithKnownPixels()
    {
        Layer root;
        buildScene(root);
        const QImage rendered = LayerRenderer::renderToImage(root, QSize(200, 200), 1, m_clock->now());
        const QString path = m_pictures.filePath(QStringLiteral("scene.png"));
        QVERIFY(rendered.save(path));
        const QImage image(path);
        QCOMPARE(image.size(), QSize(200, 200));

        // The bar stands upright: x 40 to 60, y 10 to 90 from the top.
        QCOMPARE(image.pixelColor(50, 15), QColor(Qt::red));
        QCOMPARE(image.pixelColor(50, 85), QColor(Qt::red));
        QCOMPARE(image.pixelColor(15, 50), white);
        // Only the left half of the square shows through its mask.
        QCOMPARE(image.pixelColor(130, 50), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(170, 50), white);
        // A hard shadow 10 points right and down of the green square.
        QCOMPARE(image.pixelColor(50, 150), QColor(Qt::green));
        QCOMPARE(image.pixelColor(75, 175), QColor(Qt::black));
        QCOMPARE(image.pixelColor(35, 135), QColor(Qt::green));
        QCOMPARE(image.pixelColor(25, 125), white);
        QCOMPARE(image.pixelColor(75, 135), white);

        // The text reads the right way up, as Qt draws it into the same place.
        const auto* text = static_cast<const TextLayer*>(root.sublayerNamed(QStringLiteral("text")));
        QImage expected(200, 200, QImage::Format_ARGB32_Premultiplied);
        expected.fill(white);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setFont(text->drawingFont());
            painter.setPen(Qt::black);
            painter.drawText(QRectF(110, 160, 80, 30), Qt::AlignTop | Qt::AlignLeft, text->string());
        }
        const QRect textArea(110, 160, 80, 30);
        QVERIFY(darkPixels(image, textArea) > 20);
        QVERIFY2(differingShare(image, expected, textArea) < 0.02, qPrintable(QString::number(differingShare(image, expected, textArea))));
        QVERIFY(differingShare(image, expected.mirrored(false, true), textArea) > 0.02);
    }

    void windowAndImageShowTheSame()
    {
        LayerHostView view;
        view.resize(200, 200);
        auto* root = new Layer;
        buildScene(*root);
        view.setLayer(root);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage onScreen = view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage inImage = view.renderedImage();
        QCOMPARE(onScreen.size(), inImage.size());
        QCOMPARE(differingShare(onScreen, inImage, onScreen.rect()), 0.0);
        QCOMPARE(root->frame(), QRectF(0, 0, 200, 200));
        view.resize(300, 100);
        QTRY_COMPARE(root->frame(), QRectF(0, 0, 300, 100));
    }

    void opacityBlurAndAnimationShowInPixels()
    {
        Layer root;
        root.setFrame(QRectF(0, 0, 100, 100));
        root.setBackgroundColor(white);
        Layer* faint = addLayer(&root, QRectF(0, 0, 20, 20), Qt::black);
        faint->setOpacity(0.5);
        Layer* blurred = addLayer(&root, QRectF(40, 40, 20, 20), Qt::black);
        blurred->setFilters({LayerFilter{QStringLiteral("blur"), 3}});
        Layer* fading = addLayer(&root, QRectF(80, 80, 20, 20), Qt::black);
        BasicAnimation fade(layerkeys::opacity);
        fade.setFromValue(0.0);
        fade.setToValue(1.0);
        fade.setDuration(1);
        fading->addAnimation(fade, QStringLiteral("fade"));

        const QImage image = LayerRenderer::renderToImage(root, QSize(100, 100), 1, m_clock->now() + 0.5);
        QVERIFY(std::abs(qGray(image.pixel(10, 90)) - 128) <= 2);
        QVERIFY(std::abs(qGray(image.pixel(90, 10)) - 128) <= 2);
        QVERIFY(qGray(image.pixel(50, 50)) < 40);
        const int edge = qGray(image.pixel(62, 50));
        QVERIFY2(edge > 60 && edge < 250, qPrintable(QString::number(edge)));
    }

    void drawnContentIsKeptUntilMarked()
    {
        Layer root;
        root.setFrame(QRectF(0, 0, 50, 50));
        auto* drawn = new CountingLayer;
        drawn->setFrame(QRectF(0, 0, 10, 10));
        root.addSublayer(drawn);
        LayerRenderer::renderToImage(root, QSize(50, 50), 1, 0);
        QCOMPARE(drawn->draws, 0); // never marked: nothing drawn
        drawn->setNeedsDisplay();
        LayerRenderer::renderToImage(root, QSize(50, 50), 1, 0);
        LayerRenderer::renderToImage(root, QSize(50, 50), 1, 0);
        QCOMPARE(drawn->draws, 1);
        drawn->setNeedsDisplayOnBoundsChange(true);
        drawn->setBounds(QRectF(0, 0, 20, 20));
        LayerRenderer::renderToImage(root, QSize(50, 50), 1, 0);
        QCOMPARE(drawn->draws, 2);
        // A finer target draws it again, finer.
        LayerRenderer::renderToImage(root, QSize(50, 50), 2, 0);
        QCOMPARE(drawn->draws, 3);

        // Printers get the drawing itself, every time.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            QPainter painter(&writer);
            LayerRenderer(0).render(root, painter, 50);
        }
        QCOMPARE(drawn->draws, 4);
        QVERIFY(pdf.data().startsWith("%PDF"));
    }

    void aLayerTreeIsDrawnIntoAnImageOfTheSizeAsked()
    {
        Layer root;
        root.setBackgroundColor(Qt::white);
        root.setFrame(QRectF(0, 0, 10, 10));
        auto* corner = new Layer;
        corner->setBackgroundColor(Qt::red);
        corner->setFrame(QRectF(0, 0, 20, 10));
        root.addSublayer(corner);
        // Drawn once, so that size changes would animate unless told otherwise.
        LayerRenderer::renderToImage(root, QSize(10, 10), 1, 0);

        const QImage image = imageSized(root, QSize(80, 40));
        QCOMPARE(image.size(), QSize(80, 40));
        QCOMPARE(root.frame(), QRectF(0, 0, 80, 40));
        QCOMPARE(root.bounds(), QRectF(0, 0, 80, 40));
        // Layers count y from the bottom: the sublayer sits in the image's lower left corner.
        QCOMPARE(image.pixelColor(5, 35), QColor(Qt::red));
        QCOMPARE(image.pixelColor(19, 30), QColor(Qt::red));
        QCOMPARE(image.pixelColor(21, 35), QColor(Qt::white));
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        // The root shows at its new size at once.
        QCOMPARE(image.pixelColor(79, 0), QColor(Qt::white));
        QVERIFY(imageSized(root, QSize(0, 40)).isNull());
    }
};

LORVENDALE_TEST_MAIN(LayerRenderingTest)
#include "tst_layerrendering.moc"
