#include "support/TestEnvironment.h"

#include "MacOS/preferences/welcome/WelcomeWindowLayer.h"
#include "MacOS/shell/application/MakerAddresses.h"
#include "MacOS/shell/layers/LayerMouseHandler.h"
#include "MacOS/shell/layers/LayerMouseHandlerView.h"
#include "platform/appkit/layers/LayerClock.h"
#include "platform/appkit/layers/LayerRenderer.h"
#include "platform/appkit/layers/TextLayer.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Counts the play button's hover calls on the way through.
class CountingWelcomeLayer : public WelcomeWindowLayer {
public:
    int entered = 0;
    int exited = 0;

    bool mouseEnteredLayer(appkit::Layer* layer) override
    {
        entered += layer == playButtonLayer();
        return WelcomeWindowLayer::mouseEnteredLayer(layer);
    }
    bool mouseExitedLayer(appkit::Layer* layer) override
    {
        exited += layer == playButtonLayer();
        return WelcomeWindowLayer::mouseExitedLayer(layer);
    }
};

// The sum of the brightness steps between horizontal neighbours: high for sharp glyph edges,
// low for the same glyphs blurred.
double edgeEnergy(const QImage& image, const QRect& region)
{
    double energy = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x < region.right(); ++x)
            energy += std::abs(qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y)));
    }
    return energy;
}

double meanBrightness(const QImage& image, const QRect& region)
{
    double sum = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    return sum / (region.width() * region.height());
}

// A layer rectangle (y up) as image pixels (y down) at scale 1.
QRect imageRect(const QRectF& layerRect, double height)
{
    return QRectF(layerRect.x(), height - layerRect.bottom(), layerRect.width(), layerRect.height()).toAlignedRect();
}

} // namespace

// The animated title page of the welcome window: its layout at any size, its pictures over the
// opening animations, the outline font, and the play button's hover and click.
class WelcomeLayerTest : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<appkit::ManualLayerClock> m_clock;

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_shared<appkit::ManualLayerClock>(0);
        appkit::LayerClock::replaceShared(m_clock);
    }

    void cleanup()
    {
        appkit::LayerClock::replaceShared(nullptr);
        foundation::UserDefaults::standard().remove(MakerAddresses::downloadHostKey);
    }

    void theSublayersKeepTheirPlacesAtEverySize_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("the window's page") << QSizeF(760, 470);
        QTest::newRow("larger") << QSizeF(1000, 700);
        QTest::newRow("smaller") << QSizeF(640, 480);
    }

    void theSublayersKeepTheirPlacesAtEverySize()
    {
        QFETCH(QSizeF, size);
        WelcomeWindowLayer layer;
        // Laid out once at another size first, so that the resize itself must move them.
        layer.setBounds(QRectF(0, 0, 500, 400));
        layer.layoutIfNeeded();
        layer.setBounds(QRectF(QPointF(0, 0), size));
        layer.layoutIfNeeded();
        const double w = size.width();
        const double h = size.height();
        QCOMPARE(layer.backgroundLayer()->frame(), QRectF(0, 0, w, h));
        // The title's and tag line's bottom edges 150 and 170 points below the top edge.
        QCOMPARE(layer.appNameLayer()->frame(), QRectF(0, h - 150, w - 225, 60));
        QCOMPARE(layer.appTagLineLayer()->frame(), QRectF(0, h - 170, w - 225, 30));
        QCOMPARE(layer.introTextLayer()->frame(), QRectF(100, h - 375, w - 200, 100));
        // The play button centred, its bottom edge 50 points above the layer's.
        QCOMPARE(layer.playButtonLayer()->frame(), QRectF(w / 2 - 100, 50, 200, 32));
        QCOMPARE(layer.playButtonLayer()->frame().center().x(), w / 2);
        // Stacked from the background up to the play button.
        const QList<appkit::Layer*> order{layer.backgroundLayer(), layer.appNameLayer(), layer.appTagLineLayer(), layer.introTextLayer(),
                                          layer.playButtonLayer()};
        QCOMPARE(layer.sublayers(), order);
    }

    void theOpeningComesIntoFocusAndFadesIn()
    {
        const QSize size(760, 470);
        WelcomeWindowLayer layer;
        layer.setFrame(QRectF(QPointF(0, 0), QSizeF(size)));
        layer.layoutIfNeeded();
        const QRect title = imageRect(layer.appNameLayer()->frame(), size.height());
        const QRect background = QRect(QPoint(size.width() - 200, 0), QSize(190, 60));
        const QRect playButton = imageRect(layer.playButtonLayer()->frame().adjusted(40, 4, -4, -4), size.height());

        // Each moment drawn into a picture file and read back, as a screenshot would be.
        QTemporaryDir pictures(qEnvironmentVariable("WELCOME_PICTURES_KEEP").isEmpty() ? QDir::tempPath() + QStringLiteral("/welcome-XXXXXX") : qEnvironmentVariable("WELCOME_PICTURES_KEEP") + QStringLiteral("/XXXXXX"));
        pictures.setAutoRemove(qEnvironmentVariable("WELCOME_PICTURES_KEEP").isEmpty());
        QVERIFY(pictures.isValid());
        auto picture = [&](double time) {
            const QString path = pictures.filePath(QStringLiteral("welcome-%1.png").arg(time));
            if (!appkit::LayerRenderer::renderToImage(layer, size, 1, time).save(path))
                return QImage();
            return QImage(path).convertToFormat(QImage::Format_RGB32);
        };
        const QImage start = picture(0);
        const QImage early = picture(0.5);
        const QImage focused = picture(2.0);
        const QImage end = picture(6.5);
        for (const QImage& image : {start, early, focused, end})
            QCOMPARE(image.size(), size);

        // At first only the blurred title on black.
        QVERIFY2(meanBrightness(start, background) < 2, "the background shows before it fades in");
        QVERIFY2(meanBrightness(start, playButton) < 2, "the play button shows before it fades in");
        const double blurred = edgeEnergy(start, title);
        const double sharper = edgeEnergy(early, title);
        const double sharp = edgeEnergy(focused, title);
        QVERIFY2(blurred * 4 < sharp, qPrintable(QStringLiteral("title edges %1 blurred, %2 sharp").arg(blurred).arg(sharp)));
        QVERIFY(blurred < sharper && sharper < sharp);
        // The focused title is its white-to-grey outline: bright pixels in the title's band.
        QVERIFY(meanBrightness(focused, title) > meanBrightness(start, title));

        // The background is in after two seconds; the play button takes six.
        QVERIFY(meanBrightness(focused, background) > 5);
        const double buttonHalfway = meanBrightness(focused, playButton);
        const double buttonIn = meanBrightness(end, playButton);
        QVERIFY2(buttonHalfway < buttonIn, qPrintable(QStringLiteral("button %1 at 2 s, %2 at the end").arg(buttonHalfway).arg(buttonIn)));
        QCOMPARE(edgeEnergy(end, title), sharp);
    }

    void theOutlinesUseHelveticaBoldOrTheBoldSystemFont_data()
    {
        QTest::addColumn<double>("size");
        QTest::newRow("title") << WelcomeWindowLayer::titleFontSize;
        QTest::newRow("tag line") << WelcomeWindowLayer::tagLineFontSize;
    }

    void theOutlinesUseHelveticaBoldOrTheBoldSystemFont()
    {
        QFETCH(double, size);
        const QFont font = WelcomeWindowLayer::outlineFont(size);
        QCOMPARE(font.pixelSize(), qRound(size));
        QVERIFY(QFontInfo(font).bold());
        QFont helvetica(QStringLiteral("Helvetica"));
        helvetica.setBold(true);
        const bool helveticaInstalled = QFontInfo(helvetica).family().compare(QStringLiteral("Helvetica"), Qt::CaseInsensitive) == 0;
        // Where a look-alike stands in for the name, the system's own face draws instead.
        QCOMPARE(font.family(), helveticaInstalled ? QStringLiteral("Helvetica") : QApplication::font().family());
        QVERIFY(!WelcomeWindowLayer::bezierPathForString(QStringLiteral("Lorvendale"), font).isEmpty());
    }

    void thePlayButtonGlowsOverItsWholeFrame()
    {
        LayerMouseHandlerView view;
        view.resize(760, 470);
        auto* layer = new CountingWelcomeLayer;
        layer->setMovieAddress(QUrl(QStringLiteral("https://downloads.example.org/Videos/Lorvendale/WelcomeMovie.mov")));
        view.setLayer(layer);
        LayerMouseHandler* handler = view.handler();
        QPointF pointer(10, 10);
        handler->setPointerLocator([&pointer] { return pointer; });
        const double h = view.height();
        const double middle = view.width() / 2.0;

        handler->update();
        QCOMPARE(layer->entered, 0);
        // Onto the button beside its caption, then onto the caption, then off.
        pointer = QPointF(middle + 95, h - 60);
        handler->update();
        QCOMPARE(layer->entered, 1);
        QVERIFY(layer->isPlayButtonHighlighted());
        QCOMPARE(layer->playButtonLayer()->shadowColor(), QColor::fromRgbF(1, 1, 1, 1));
        QCOMPARE(layer->playButtonLayer()->shadowRadius(), 4.0);
        QCOMPARE(layer->playButtonLayer()->shadowOffset(), QSizeF(0, 0));
        pointer = QPointF(middle - 20, h - 66);
        QCOMPARE(layer->hitTest(view.layerSpacePoint(pointer)), layer->playButtonLayer());
        handler->update();
        QCOMPARE(layer->entered, 1);
        QCOMPARE(layer->exited, 0);
        pointer = QPointF(middle, h - 200);
        handler->update();
        QCOMPARE(layer->exited, 1);
        QVERIFY(!layer->isPlayButtonHighlighted());
        QCOMPARE(layer->playButtonLayer()->shadowColor(), QColor::fromRgbF(0, 0, 0, 1));
        QCOMPARE(layer->playButtonLayer()->shadowOffset(), QSizeF(1, -1));
        QCOMPARE(layer->playButtonLayer()->shadowOpacity(), 0.8);
        QCOMPARE(layer->playButtonLayer()->shadowRadius(), 2.0);

        // Leaving the page while the pointer rests on the button ends its glow.
        pointer = QPointF(middle, h - 60);
        handler->update();
        QVERIFY(layer->isPlayButtonHighlighted());
        handler->setDisabled(true);
        QVERIFY(!layer->isPlayButtonHighlighted());
    }

    void aClickOpensTheMovieOnlyFromThePlayButton_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a web address") << QStringLiteral("https://downloads.example.org/Videos/Lorvendale/WelcomeMovie.mov") << true;
        QTest::newRow("none") << QString() << false;
        QTest::newRow("a local file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("a script") << QStringLiteral("javascript:alert(1)") << false;
    }

    void aClickOpensTheMovieOnlyFromThePlayButton()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        WelcomeWindowLayer layer;
        QList<QUrl> opened;
        layer.setOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        layer.setMovieAddress(QUrl(address));
        QCOMPARE(layer.isPlayButtonEnabled(), opens);
        for (appkit::Layer* other : {static_cast<appkit::Layer*>(&layer), layer.backgroundLayer(), layer.appNameLayer(), layer.appTagLineLayer(),
                                     static_cast<appkit::Layer*>(layer.introTextLayer())})
            layer.mouseDownLayer(other);
        QVERIFY(opened.isEmpty());
        layer.mouseDownLayer(layer.playButtonLayer());
        QCOMPARE(opened, opens ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
        // A disabled button does not glow either.
        QCOMPARE(layer.mouseEnteredLayer(layer.playButtonLayer()), opens);
        QCOMPARE(layer.isPlayButtonHighlighted(), opens);
    }

    void theMovieLiesOnTheConfiguredDownloadHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("movie");
        QTest::newRow("unset") << QString() << QString();
        QTest::newRow("a host") << QStringLiteral("https://downloads.example.org") << QStringLiteral("https://downloads.example.org/Videos/Lorvendale/WelcomeMovie.mov");
        QTest::newRow("with a port and a path of its own")
            << QStringLiteral(" http://mirror.example.net:8080/files/?x=1#top ") << QStringLiteral("http://mirror.example.net:8080/Videos/Lorvendale/WelcomeMovie.mov");
        QTest::newRow("no web address") << QStringLiteral("ftp://downloads.example.org") << QString();
        QTest::newRow("no host") << QStringLiteral("https:///Videos") << QString();
    }

    void theMovieLiesOnTheConfiguredDownloadHost()
    {
        QFETCH(QString, host);
        QFETCH(QString, movie);
        if (!host.isNull())
            foundation::UserDefaults::standard().setValue(MakerAddresses::downloadHostKey, host);
        QCOMPARE(MakerAddresses::welcomeMovie(), QUrl(movie));
    }
};

LORVENDALE_TEST_MAIN(WelcomeLayerTest)
#include "tst_welcomelayer.moc"
