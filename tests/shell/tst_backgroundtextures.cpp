#include "support/TestEnvironment.h"

#include "MacOS/shell/background/BackgroundDrawing.h"
#include "MacOS/shell/background/BackgroundTextureRegistry.h"
#include "MacOS/shell/background/ShadowViews.h"
#include "MacOS/shell/background/WoodClipView.h"
#include "MacOS/shell/background/WoodView.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

#include "Core/configuration/ConfigurationNode.h"
#include "platform/appkit/FrameWatcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A file of one colour, with a dark first row when asked, for telling textures apart.
QString writeImage(const QDir& folder, const QString& name, const QColor& color, bool markFirstRow = false, int side = 64)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    if (markFirstRow) {
        for (int x = 0; x < side; ++x)
            image.setPixelColor(x, 0, Qt::black);
    }
    const QString path = folder.filePath(name);
    const bool saved = image.save(path, "PNG");
    return saved ? path : QString();
}

QImage shot(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class BackgroundTexturesTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_sources;
    std::unique_ptr<ConfigurationNode> m_appearance;

    BackgroundTextureRegistry& registry() { return BackgroundTextureRegistry::registry(); }

    void removeCustomTextures()
    {
        QDir folder(registry().customTexturesPath());
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
        registry().reloadCustomTextures();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_appearance = std::make_unique<ConfigurationNode>(BackgroundDrawing::appearanceNodeKey);
    }

    void init()
    {
        removeCustomTextures();
        for (const QString& key : BackgroundDrawing::observedKeys())
            m_appearance->setValue(QVariant(), key);
    }

    void cleanupTestCase() { m_appearance->dispose(); }

    void theBuiltInTexturesComeFirst()
    {
        const QStringList builtIn{QStringLiteral("Wood_1"), QStringLiteral("Wood_2"), QStringLiteral("Wood_3"), QStringLiteral("Wood_4"),
            QStringLiteral("Wood_5"), QStringLiteral("Wood_6"), QStringLiteral("Stars_1")};
        QCOMPARE(registry().textureIDs(), builtIn);
        QCOMPARE(registry().defaultTextureID(), QStringLiteral("Wood_1"));
        QCOMPARE(registry().titleWithTextureID(QStringLiteral("Wood_3")), QStringLiteral("Wood 3"));
        QCOMPARE(registry().titleAtIndex(6), QStringLiteral("Stars 1"));
        for (const QString& textureID : builtIn) {
            QVERIFY(registry().isStaticTexture(textureID));
            QCOMPARE(registry().imageWithTextureID(textureID).size(), QSize(256, 256));
        }
        QVERIFY(registry().customTexturesPath().endsWith(QStringLiteral("/Lorvendale/BackgroundTextures")));
        QVERIFY(registry().customTexturesPath().startsWith(testsupport::homePath()));
        QVERIFY(QFileInfo(registry().customTexturesPath()).isDir());
    }

    void importingTheSameNameGivesNumberedNames()
    {
        const QString paper = writeImage(QDir(m_sources.path()), QStringLiteral("Paper.png"), Qt::darkYellow);
        QSignalSpy spy(&registry(), &BackgroundTextureRegistry::textureIDsChanged);
        QCOMPARE(registry().importTextureFromPath(paper), QStringLiteral("Paper.png"));
        QCOMPARE(registry().importTextureFromPath(paper), QStringLiteral("Paper 1.png"));
        QCOMPARE(registry().importTextureFromPath(paper), QStringLiteral("Paper 2.png"));
        QCOMPARE(spy.count(), 3);
        QCOMPARE(registry().textureIDs().mid(7), (QStringList{QStringLiteral("Paper 1.png"), QStringLiteral("Paper 2.png"), QStringLiteral("Paper.png")}));
        QCOMPARE(registry().titleWithTextureID(QStringLiteral("Paper 1.png")), QStringLiteral("Paper 1"));
        QVERIFY(!registry().isStaticTexture(QStringLiteral("Paper.png")));
        QCOMPARE(registry().imageWithTextureID(QStringLiteral("Paper 2.png")).pixelColor(10, 10), QColor(Qt::darkYellow));
    }

    void onlySupportedImagesAreImported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("supported");
        QTest::newRow("png") << QStringLiteral("a.png") << true;
        QTest::newRow("upper-case JPG") << QStringLiteral("b.JPG") << true;
        QTest::newRow("jpeg") << QStringLiteral("c.jpeg") << true;
        QTest::newRow("tiff") << QStringLiteral("d.tiff") << true;
        QTest::newRow("tif") << QStringLiteral("e.tif") << false;
        QTest::newRow("bmp") << QStringLiteral("f.bmp") << false;
        QTest::newRow("no extension") << QStringLiteral("g") << false;
    }

    void onlySupportedImagesAreImported()
    {
        QFETCH(QString, name);
        QFETCH(bool, supported);
        QCOMPARE(BackgroundTextureRegistry::isSupportedImage(name), supported);
        QFile file(QDir(m_sources.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not really an image");
        file.close();
        const QString imported = registry().importTextureFromPath(file.fileName());
        QCOMPARE(!imported.isNull(), supported);
        // The file is taken as it is; one that cannot be read draws nothing of its own.
        if (supported)
            QVERIFY(registry().imageWithTextureID(imported).isNull());
    }

    void aFailedCopyImportsNothing()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to copy the texture")));
        QVERIFY(registry().importTextureFromPath(QDir(m_sources.path()).filePath(QStringLiteral("missing.png"))).isNull());
        QCOMPARE(registry().textureIDs().size(), 7);
    }

    // Their copy would never end: a pipe waits for a writer, a folder is no file.
    void aPipeOrAFolderOfAPicturesNameIsNotImported()
    {
        const QDir folder(m_sources.path());
        const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
        QFile::remove(pipe);
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(folder.mkpath(QStringLiteral("album.jpg")));
        for (const QString& path : {pipe, folder.filePath(QStringLiteral("album.jpg"))}) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused to import the texture")));
            QVERIFY(registry().importTextureFromPath(path).isNull());
        }
        QCOMPARE(registry().textureIDs().size(), 7);
    }

    void deletingTakesOnlyCustomTexturesThatAreListed()
    {
        const QString source = writeImage(QDir(m_sources.path()), QStringLiteral("Moss.png"), Qt::darkGreen);
        const QString textureID = registry().importTextureFromPath(source);
        QVERIFY(!registry().deleteTextureWithID(QStringLiteral("Wood_2")));
        QVERIFY(!registry().deleteTextureWithID(QStringLiteral("Unknown.png")));
        QVERIFY(!registry().deleteTextureWithID(QStringLiteral("../Moss.png")));
        QVERIFY(registry().imageWithTextureID(QStringLiteral("../BackgroundTextures/Moss.png")).isNull());
        QVERIFY(registry().deleteTextureWithID(textureID));
        QVERIFY(!registry().containsTextureWithID(textureID));
        QVERIFY(!QFile::exists(QDir(registry().customTexturesPath()).filePath(textureID)));
    }

    void filesCopiedByHandAppearAndGoOnTheirOwn()
    {
        const QDir folder(registry().customTexturesPath());
        QSignalSpy spy(&registry(), &BackgroundTextureRegistry::textureIDsChanged);
        writeImage(folder, QStringLiteral("Sand.png"), Qt::yellow);
        QFile ignored(folder.filePath(QStringLiteral("Scan.tif")));
        QVERIFY(ignored.open(QIODevice::WriteOnly));
        ignored.close();
        QTRY_VERIFY_WITH_TIMEOUT(registry().containsTextureWithID(QStringLiteral("Sand.png")), 6000);
        QVERIFY(!registry().containsTextureWithID(QStringLiteral("Scan.tif")));
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Sand.png"))));
        QTRY_VERIFY_WITH_TIMEOUT(!registry().containsTextureWithID(QStringLiteral("Sand.png")), 6000);
        QCOMPARE(spy.count(), 2);
    }

    void withoutSettingsTheFirstWoodIsTiledUnderTheHighlight()
    {
        WoodView view;
        view.resize(600, 800);
        QVERIFY(!view.drawing().isGradient());
        const QImage picture = shot(view);
        const QImage wood = registry().imageWithTextureID(QStringLiteral("Wood_1")).convertToFormat(QImage::Format_RGB32);
        // Below the highlight's light part the texture shows as it is, tile after tile.
        for (const QPoint point : {QPoint(5, 700), QPoint(5 + 256, 700), QPoint(5 + 512, 700 - 256)})
            QCOMPARE(picture.pixelColor(point), wood.pixelColor(point.x() % 256, point.y() % 256));
        // Near the top the highlight lightens it.
        QVERIFY(picture.pixelColor(5, 5).lightness() > wood.pixelColor(5, 5).lightness());
    }

    void theGradientRunsFromTopToBottomWithItsDefaults_data()
    {
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        const QColor defaultFrom = BackgroundDrawing::defaultFromColor();
        const QColor defaultTo = BackgroundDrawing::defaultToColor();
        QTest::newRow("no colours stored") << QVariant() << QVariant() << defaultFrom << defaultTo;
        QTest::newRow("stored colours") << BackgroundDrawing::valueFromColor(Qt::red) << BackgroundDrawing::valueFromColor(Qt::blue) << QColor(Qt::red) << QColor(Qt::blue);
        QTest::newRow("values that are no colours") << QVariant(QByteArray("\x04\x0bstreamtyped")) << QVariant(QStringLiteral("red")) << defaultFrom << defaultTo;
    }

    void theGradientRunsFromTopToBottomWithItsDefaults()
    {
        QFETCH(QVariant, from);
        QFETCH(QVariant, to);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        m_appearance->setValue(from, BackgroundDrawing::fromColorKey);
        m_appearance->setValue(to, BackgroundDrawing::toColorKey);
        m_appearance->setValue(BackgroundDrawing::gradientMode, BackgroundDrawing::modeKey);
        WoodView view;
        view.resize(100, 400);
        QVERIFY(view.drawing().isGradient());
        const QImage picture = shot(view);
        QVERIFY(near(picture.pixelColor(50, 0), top));
        QVERIFY(near(picture.pixelColor(50, 399), bottom));
    }

    void aChosenCustomTextureIsDrawnAndFallsBackWhenItGoes()
    {
        const QString source = writeImage(QDir(m_sources.path()), QStringLiteral("Brick.png"), QColor(200, 40, 40));
        const QString textureID = registry().importTextureFromPath(source);
        WoodView view;
        view.resize(300, 900);
        m_appearance->setValue(textureID, BackgroundDrawing::textureKey);
        // The view hears of the choice through its own node.
        QTRY_COMPARE(shot(view).pixelColor(10, 700), QColor(200, 40, 40));
        // The picture as a file shows the same.
        const QString png = QDir(m_sources.path()).filePath(QStringLiteral("custom-background.png"));
        QVERIFY(shot(view).save(png, "PNG"));
        QCOMPARE(QImage(png).pixelColor(150, 700), QColor(200, 40, 40));

        QVERIFY(registry().deleteTextureWithID(textureID));
        // The chosen texture is gone: the view falls back to the first wood at once, while the
        // choice stays stored.
        const QImage wood = registry().imageWithTextureID(QStringLiteral("Wood_1")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot(view).pixelColor(10, 700), wood.pixelColor(10, 700 % 256));
        QCOMPARE(m_appearance->value(BackgroundDrawing::textureKey), QVariant(textureID));
        // A change of any background key keeps it there.
        m_appearance->setValue(BackgroundDrawing::textureMode, BackgroundDrawing::modeKey);
        QTRY_COMPARE(shot(view).pixelColor(10, 700), wood.pixelColor(10, 700 % 256));
    }

    void aDisposedViewNoLongerFollowsTheSettings()
    {
        WoodView view;
        view.resize(50, 50);
        // A view that still follows: once it has the change, the disposed one has had it too.
        WoodView witness;
        witness.resize(50, 50);
        DisposeCenter::sharedCenter().dispose(&view);
        m_appearance->setValue(BackgroundDrawing::gradientMode, BackgroundDrawing::modeKey);
        QTRY_VERIFY(witness.drawing().isGradient());
        QVERIFY(!view.drawing().isGradient());
    }

    void tilesStartAtTheDocumentsTop_data()
    {
        QTest::addColumn<double>("boundsTop");
        QTest::addColumn<double>("start");
        QTest::newRow("at the top") << 0.0 << 0.0;
        QTest::newRow("scrolled down") << 300.0 << 0.0;
        QTest::newRow("pulled a little below") << -10.0 << -256.0;
        QTest::newRow("pulled one tile below") << -256.0 << -256.0;
        QTest::newRow("pulled far below") << -300.0 << -512.0;
    }

    void tilesStartAtTheDocumentsTop()
    {
        QFETCH(double, boundsTop);
        QFETCH(double, start);
        QCOMPARE(BackgroundDrawing::tileStartY(boundsTop, 256), start);
    }

    void theTextureScrollsWithThePageButTheHighlightStays()
    {
        const QString source = writeImage(QDir(m_sources.path()), QStringLiteral("Lines.png"), QColor(128, 128, 128), true);
        m_appearance->setValue(registry().importTextureFromPath(source), BackgroundDrawing::textureKey);
        QScrollArea scrollView;
        scrollView.resize(200, 300);
        scrollView.setFrameShape(QFrame::NoFrame);
        auto* clip = new WoodClipView;
        clip->setScrollView(&scrollView);
        QCOMPARE(clip->scrollView(), &scrollView);
        auto* page = new QWidget;
        page->resize(150, 2000);
        scrollView.setWidget(page);
        page->setAutoFillBackground(false);
        scrollView.show();
        QTRY_COMPARE(clip->drawing().backgroundImage().width(), 64);

        const auto darkRows = [&](const QImage& picture) {
            QList<int> rows;
            for (int y = 0; y < 200; ++y) {
                if (picture.pixelColor(20, y).lightness() < 60)
                    rows << y;
            }
            return rows;
        };
        const QImage atTop = shot(*clip);
        QCOMPARE(darkRows(atTop), (QList<int>{0, 64, 128, 192}));
        scrollView.verticalScrollBar()->setValue(10);
        const QImage scrolled = shot(*clip);
        QCOMPARE(clip->documentBounds().top(), 10.0);
        QCOMPARE(darkRows(scrolled), (QList<int>{54, 118, 182}));
        // Between the marks the grey is lightened by the highlight just as before.
        QCOMPARE(scrolled.pixelColor(20, 30), atTop.pixelColor(20, 30));
        QVERIFY(atTop.pixelColor(20, 30).lightness() > atTop.pixelColor(20, 280).lightness());
    }

    void shadowsKeepTheirThickness()
    {
        QWidget page;
        page.resize(400, 400);
        auto* left = new LeftShadowView(&page, QRect(0, 0, 40, 300));
        auto* top = new TopShadowView(&page, QRect(0, 50, 300, 40));
        const QImage leftImage(QStringLiteral(":/images/BackgroundShadowLeft.png"));
        const QImage topImage(QStringLiteral(":/images/BackgroundShadowTop.png"));
        QCOMPARE(left->geometry(), QRect(0, 0, leftImage.width(), 300));
        QCOMPARE(top->geometry(), QRect(0, 50, 300, topImage.height()));
        appkit::setFrame(top, QRect(0, 60, 350, 80));
        QCOMPARE(top->geometry(), QRect(0, 60, 350, topImage.height()));

        QImage picture(page.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        page.render(&picture);
        // Darkest at the page's edge, fading inwards.
        QVERIFY(picture.pixelColor(0, 200).lightness() < picture.pixelColor(leftImage.width() - 1, 200).lightness());
        QVERIFY(picture.pixelColor(200, 60).lightness() < picture.pixelColor(200, 60 + topImage.height() - 1).lightness());
    }

    void coloursAreStoredAsStrictText()
    {
        QCOMPARE(BackgroundDrawing::valueFromColor(QColor(10, 20, 30)).toString(), QStringLiteral("#0a141e"));
        QCOMPARE(BackgroundDrawing::colorFromValue(BackgroundDrawing::valueFromColor(QColor(10, 20, 30, 40))), std::optional<QColor>(QColor(10, 20, 30, 40)));
        for (const QVariant& value : {QVariant(QStringLiteral("blue")), QVariant(QStringLiteral("#12")), QVariant(QStringLiteral("#0a141e ")),
                 QVariant(0x0a141e), QVariant(QByteArray("#0a141e"))})
            QVERIFY(!BackgroundDrawing::colorFromValue(value));
    }
};

LORVENDALE_TEST_MAIN(BackgroundTexturesTest)
#include "tst_backgroundtextures.moc"
