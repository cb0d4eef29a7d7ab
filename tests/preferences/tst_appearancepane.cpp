#include "PreferenceTestSupport.h"

#include "support/TestEnvironment.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/preferences/appearance/AppearancePreferenceViewController.h"
#include "MacOS/preferences/appearance/AppearanceValueTransformers.h"
#include "MacOS/preferences/appearance/ColorWell.h"
#include "MacOS/preferences/appearance/TextureBrowserCompanions.h"
#include "MacOS/shell/background/BackgroundDrawing.h"
#include "MacOS/shell/background/BackgroundTextureRegistry.h"
#include "MacOS/shell/background/WoodView.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Window.h"
#include "platform/kestromac/KSImageBrowser.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <utility>

namespace {

const QStringList builtIn{QStringLiteral("Wood_1"), QStringLiteral("Wood_2"), QStringLiteral("Wood_3"), QStringLiteral("Wood_4"),
                          QStringLiteral("Wood_5"), QStringLiteral("Wood_6"), QStringLiteral("Stars_1")};

QImage filled(const QColor& color)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

std::unique_ptr<QMimeData> filesContents(const QStringList& paths)
{
    auto contents = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    contents->setUrls(urls);
    return contents;
}

QColor drawnColor(WoodView& view)
{
    return view.grab().toImage().pixelColor(view.width() / 2, view.height() - 2);
}

} // namespace

// The appearance pane: texture or gradient, the colours, and the textures added by dropping,
// pasting or choosing files, used as the background and deleted again.
class AppearancePaneTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_sources;
    std::unique_ptr<ConfigurationNode> m_appearance;
    std::unique_ptr<appkit::Window> m_window;
    std::unique_ptr<AppearancePreferenceViewController> m_pane;
    int m_beeps = 0;
    // The current folder a test left, put back after it.
    QString m_previousFolder;

    BackgroundTextureRegistry& registry() { return BackgroundTextureRegistry::registry(); }
    KSImageBrowser* browser() const { return m_pane->imageBrowser(); }
    auto dropTarget() const { return m_pane->draggingDelegate(); }

    QString source(const QString& name, const QColor& color = Qt::darkCyan)
    {
        const QString path = QDir(m_sources.path()).filePath(name);
        return filled(color).save(path) ? path : QString();
    }

    QString selectedTextureID() const
    {
        const QList<quint32> selected = browser()->selectedItemIndexes();
        return selected.size() == 1 ? m_pane->arrangedTextureIDs().value(qsizetype(selected.first())) : QString();
    }

    // Asks for the browser's menu over the item (or over empty space) and answers whether its
    // delete item is enabled.
    bool deleteEnabledOver(const QPoint& point)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, browser()->viewport()->mapToGlobal(point));
        QApplication::sendEvent(browser()->viewport(), &event);
        QMenu* menu = m_pane->browserDelegate()->menu();
        const bool enabled = m_pane->browserDelegate()->deleteItem()->isEnabled();
        menu->hide();
        return enabled;
    }

    QPoint centreOf(const QString& textureID) const
    {
        const qsizetype index = m_pane->arrangedTextureIDs().indexOf(textureID);
        return browser()->visualRect(browser()->model()->index(int(index), 0)).center();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_appearance = std::make_unique<ConfigurationNode>(BackgroundDrawing::appearanceNodeKey);
        appkit::setBeepHandler([this] { ++m_beeps; });
    }

    void cleanupTestCase()
    {
        appkit::setBeepHandler({});
        DisposeCenter::sharedCenter().disposeRef(&m_appearance);
    }

    void init()
    {
        QDir custom(registry().customTexturesPath());
        for (const QString& name : custom.entryList(QDir::Files | QDir::Hidden | QDir::System))
            custom.remove(name);
        registry().reloadCustomTextures();
        for (const QString& key : BackgroundDrawing::observedKeys())
            m_appearance->setValue(QVariant(), key);
        m_window = std::make_unique<appkit::Window>();
        m_pane = std::make_unique<AppearancePreferenceViewController>();
        m_window->resize(m_pane->view()->size());
        m_window->setContentView(m_pane->view());
        m_window->show();
        m_beeps = 0;
    }

    void cleanup()
    {
        AppearancePreferenceViewController::setFileChooser({});
        if (!m_previousFolder.isEmpty())
            QDir::setCurrent(std::exchange(m_previousFolder, QString()));
        DisposeCenter::sharedCenter().disposeRef(&m_pane);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aFreshInstallationShowsTheBuiltInTexturesWithTheFirstWood()
    {
        QCOMPARE(browser()->numberOfItems(), quint32(7));
        QStringList sorted = builtIn;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(m_pane->arrangedTextureIDs(), sorted);
        QCOMPARE(selectedTextureID(), QStringLiteral("Wood_1"));
        QVERIFY(m_pane->textureButton()->isChecked());
        QVERIFY(!m_pane->gradientButton()->isChecked());
        QCOMPARE(m_pane->fromColorWell()->color(), BackgroundDrawing::defaultFromColor());
        QCOMPARE(m_pane->toColorWell()->color(), BackgroundDrawing::defaultToColor());
        // Showing writes nothing.
        for (const QString& key : BackgroundDrawing::observedKeys())
            QVERIFY(!m_appearance->containsValueForKey(key));
    }

    // The window background follows the pane at once.
    void theGradientAndItsColoursAreStoredAndDrawn()
    {
        WoodView background;
        background.resize(200, 100);
        m_pane->gradientButton()->click();
        QCOMPARE(m_appearance->value(BackgroundDrawing::modeKey), QVariant(BackgroundDrawing::gradientMode));
        QVERIFY(!m_pane->textureButton()->isChecked());
        QVERIFY(!m_appearance->containsValueForKey(BackgroundDrawing::fromColorKey));
        m_pane->toColorWell()->chooseColor(QColor(200, 10, 20));
        QCOMPARE(m_appearance->value(BackgroundDrawing::toColorKey), QVariant(QStringLiteral("#c80a14")));
        m_pane->fromColorWell()->chooseColor(QColor(0, 0, 255, 128));
        QCOMPARE(m_appearance->value(BackgroundDrawing::fromColorKey), QVariant(QStringLiteral("#800000ff")));
        QTRY_VERIFY(background.drawing().isGradient());
        const QColor bottom = drawnColor(background);
        QVERIFY2(bottom.red() > 180 && bottom.green() < 40, qPrintable(bottom.name()));

        m_pane->textureButton()->click();
        QCOMPARE(m_appearance->value(BackgroundDrawing::modeKey), QVariant(BackgroundDrawing::textureMode));
        QVERIFY(!m_pane->gradientButton()->isChecked());
        QTRY_VERIFY(!background.drawing().isGradient());
        background.dispose();
    }

    void storedColoursThatAreNotOfTheStrictFormShowTheDefaults_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("hex") << QVariant(QStringLiteral("#102030")) << QColor(0x10, 0x20, 0x30);
        QTest::newRow("named colour") << QVariant(QStringLiteral("red")) << BackgroundDrawing::defaultToColor();
        QTest::newRow("archived bytes") << QVariant(QByteArray("\x04\x0bstreamtyped", 13)) << BackgroundDrawing::defaultToColor();
        QTest::newRow("a number") << QVariant(42) << BackgroundDrawing::defaultToColor();
        QTest::newRow("short hex") << QVariant(QStringLiteral("#fff")) << BackgroundDrawing::defaultToColor();
    }

    void storedColoursThatAreNotOfTheStrictFormShowTheDefaults()
    {
        QFETCH(QVariant, stored);
        QFETCH(QColor, shown);
        m_appearance->setValue(stored, BackgroundDrawing::toColorKey);
        // The pane hears of another node's change through the announcement.
        QTRY_COMPARE(m_pane->toColorWell()->color(), shown);
        QCOMPARE(AppearancePreferenceGradientToColorValueTransformer().transformedValue(stored).value<QColor>(), shown);
    }

    void modeTransformers_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<bool>("texture");
        QTest::newRow("unset") << QVariant() << true;
        QTest::newRow("texture") << QVariant(QStringLiteral("Texture")) << true;
        QTest::newRow("gradient") << QVariant(QStringLiteral("ColorGradient")) << false;
        QTest::newRow("other") << QVariant(QStringLiteral("Marble")) << true;
        QTest::newRow("not text") << QVariant(3) << true;
    }

    void modeTransformers()
    {
        QFETCH(QVariant, mode);
        QFETCH(bool, texture);
        QCOMPARE(AppearancePreferenceUseWoodTextureStateValueTransformer().transformedValue(mode).toBool(), texture);
        QCOMPARE(AppearancePreferenceUseColorGradientStateValueTransformer().transformedValue(mode).toBool(), !texture);
        m_appearance->setValue(mode, BackgroundDrawing::modeKey);
        QTRY_COMPARE(m_pane->textureButton()->isChecked(), texture);
        QTRY_COMPARE(m_pane->gradientButton()->isChecked(), !texture);
        QCOMPARE(AppearancePreferenceUseWoodTextureStateValueTransformer().reverseTransformedValue(0), QVariant());
        QCOMPARE(AppearancePreferenceUseColorGradientStateValueTransformer().reverseTransformedValue(1), QVariant(QStringLiteral("ColorGradient")));
    }

    // Dropped in another order, the files are added in the order of their names; the last is
    // chosen, becomes the background, and is deleted again from the browser's menu.
    void aTextureDroppedUsedAndRemoved()
    {
        WoodView background;
        background.resize(200, 100);
        const QString c = source(QStringLiteral("c.png"), QColor(10, 200, 30));
        const QString a = source(QStringLiteral("a.png"));
        const QString b = source(QStringLiteral("b.png"));
        const auto contents = filesContents({c, a, b});
        QCOMPARE(dropTarget()->draggingEntered(*contents), Qt::CopyAction);
        QSignalSpy added(&registry(), &BackgroundTextureRegistry::textureIDsChanged);
        QVERIFY(dropTarget()->performDragOperation(*contents));
        QCOMPARE(added.count(), 3);
        QCOMPARE(registry().textureIDs().mid(7), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}));
        QCOMPARE(m_appearance->value(BackgroundDrawing::textureKey), QVariant(QStringLiteral("c.png")));
        QTRY_COMPARE(selectedTextureID(), QStringLiteral("c.png"));
        QCOMPARE(browser()->numberOfItems(), quint32(10));
        QTRY_COMPARE(background.drawing().backgroundImage().pixelColor(1, 1), QColor(10, 200, 30));
        const QColor drawn = drawnColor(background);
        QVERIFY2(drawn.green() > 150 && drawn.red() < 80 && drawn.blue() < 80, qPrintable(drawn.name()));

        // The menu deletes added textures only, and nothing over empty space.
        QVERIFY(!deleteEnabledOver(centreOf(QStringLiteral("Wood_2"))));
        QVERIFY(!deleteEnabledOver(QPoint(browser()->viewport()->width() - 2, browser()->viewport()->height() - 2)));
        QVERIFY(deleteEnabledOver(centreOf(QStringLiteral("c.png"))));
        // Right-clicking does not choose the texture under the mouse.
        QCOMPARE(selectedTextureID(), QStringLiteral("c.png"));
        QVERIFY(deleteEnabledOver(centreOf(QStringLiteral("a.png"))));
        QCOMPARE(selectedTextureID(), QStringLiteral("c.png"));
        deleteEnabledOver(centreOf(QStringLiteral("c.png")));
        m_pane->browserDelegate()->deleteItem()->trigger();
        QVERIFY(!QFile::exists(QDir(registry().customTexturesPath()).filePath(QStringLiteral("c.png"))));
        QCOMPARE(browser()->numberOfItems(), quint32(9));
        // The choice stays stored; the background and the browser fall back to the first wood.
        QCOMPARE(m_appearance->value(BackgroundDrawing::textureKey), QVariant(QStringLiteral("c.png")));
        QCOMPARE(selectedTextureID(), QStringLiteral("Wood_1"));
        QTRY_COMPARE(background.drawing().backgroundImage(), registry().imageWithTextureID(QStringLiteral("Wood_1")));

        // A built-in texture is never deleted, even when asked past the disabled item.
        deleteEnabledOver(centreOf(QStringLiteral("Wood_2")));
        m_pane->browserDelegate()->deleteItem()->trigger();
        QCOMPARE(m_beeps, 0);
        m_pane->browserDelegate()->deleteItemUnderMouse();
        QCOMPARE(m_beeps, 1);
        QCOMPARE(browser()->numberOfItems(), quint32(9));
        background.dispose();
    }

    void droppedImageDataIsAddedAsAPngOfAUniqueName()
    {
        QMimeData contents;
        contents.setImageData(filled(QColor(250, 120, 0)));
        QCOMPARE(dropTarget()->draggingEntered(contents), Qt::CopyAction);
        QVERIFY(dropTarget()->performDragOperation(contents));
        const QStringList added = registry().textureIDs().mid(7);
        QCOMPARE(added.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F-]{36}\\.png$")).match(added.first()).hasMatch(), qPrintable(added.first()));
        QCOMPARE(m_appearance->value(BackgroundDrawing::textureKey), QVariant(added.first()));
        QTRY_COMPARE(selectedTextureID(), added.first());
        QCOMPARE(registry().imageWithTextureID(added.first()).pixelColor(5, 5), QColor(250, 120, 0));

        // Image data another program offers as TIFF.
        QBuffer tiff;
        tiff.open(QIODevice::WriteOnly);
        QVERIFY(filled(Qt::blue).save(&tiff, "TIFF"));
        QMimeData foreign;
        foreign.setData(QStringLiteral("image/tiff"), tiff.data());
        QVERIFY(dropTarget()->performDragOperation(foreign));
        QCOMPARE(registry().textureIDs().size(), 9);
    }

    void whatIsNoPictureIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << QStringLiteral("text");
        QTest::newRow("pipe of a picture's name") << QStringLiteral("fifo");
        QTest::newRow("folder of a picture's name") << QStringLiteral("folder");
        QTest::newRow("image data that is no picture") << QStringLiteral("data");
        // An address that names a picture only when read from the current folder.
        QTest::newRow("relative address") << QStringLiteral("relative");
    }

    void whatIsNoPictureIsRefused()
    {
        QFETCH(QString, kind);
        QDir folder(m_sources.path());
        std::unique_ptr<QMimeData> contents;
        if (kind == QLatin1String("text")) {
            QFile text(folder.filePath(QStringLiteral("notes.txt")));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("hello");
            text.close();
            contents = filesContents({text.fileName()});
        } else if (kind == QLatin1String("fifo")) {
            const QString pipe = folder.filePath(QStringLiteral("pipe.png"));
            QFile::remove(pipe);
            QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            contents = filesContents({pipe});
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(folder.mkpath(QStringLiteral("album.png")));
            contents = filesContents({folder.filePath(QStringLiteral("album.png"))});
        } else if (kind == QLatin1String("relative")) {
            QVERIFY(!source(QStringLiteral("moss.png")).isEmpty());
            m_previousFolder = QDir::currentPath();
            QVERIFY(QDir::setCurrent(folder.path()));
            contents = std::make_unique<QMimeData>();
            contents->setData(QStringLiteral("text/uri-list"), "file:moss.png\r\n");
        } else {
            contents = std::make_unique<QMimeData>();
            contents->setData(QStringLiteral("image/png"), QByteArray("not a picture at all"));
        }
        QCOMPARE(dropTarget()->draggingEntered(*contents), Qt::IgnoreAction);
        // Dropped all the same, nothing is added, and nothing waits for a pipe.
        QVERIFY(dropTarget()->performDragOperation(*contents));
        QCOMPARE(registry().textureIDs(), builtIn);
        QVERIFY(!m_appearance->containsValueForKey(BackgroundDrawing::textureKey));
    }

    // A drop reaches the pane through the browser as the desktop delivers it.
    void aDropOnTheBrowserAddsTheTexture()
    {
        const auto contents = filesContents({source(QStringLiteral("moss.png"))});
        const QPoint point = centreOf(QStringLiteral("Wood_3"));
        QDragEnterEvent enter(point, Qt::CopyAction, contents.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(browser()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(point, Qt::CopyAction, contents.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(browser()->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(selectedTextureID(), QStringLiteral("moss.png"));
    }

    void aPastedPictureIsAdded()
    {
        QApplication::clipboard()->setImage(filled(Qt::magenta));
        m_pane->pasteTexture();
        QCOMPARE(registry().textureIDs().size(), 8);
        QTRY_COMPARE(selectedTextureID(), registry().textureIDs().last());
        QCOMPARE(registry().imageWithTextureID(selectedTextureID()).pixelColor(1, 1), QColor(Qt::magenta));
        QApplication::clipboard()->setText(QStringLiteral("no picture"));
        m_pane->pasteTexture();
        QCOMPARE(m_beeps, 1);
        QCOMPARE(registry().textureIDs().size(), 8);
    }

    // The file chooser's files are added in its order; only the last one's result chooses.
    void chosenFilesAreAddedAndTheLastIsChosen()
    {
        const QString first = source(QStringLiteral("zebra.png"));
        const QString second = source(QStringLiteral("apple.png"));
        QStringList offered;
        AppearancePreferenceViewController::setFileChooser([&](QWidget*, const QStringList& extensions, std::function<void(const QStringList&)> chosen) {
            offered = extensions;
            chosen({first, second, second});
        });
        m_pane->addTextureButton()->click();
        QCOMPARE(offered, BackgroundTextureRegistry::allowedImageTypes());
        QCOMPARE(registry().textureIDs().mid(7), (QStringList{QStringLiteral("apple 1.png"), QStringLiteral("apple.png"), QStringLiteral("zebra.png")}));
        QCOMPARE(m_appearance->value(BackgroundDrawing::textureKey), QVariant(QStringLiteral("apple 1.png")));

        // A last file that is not taken leaves the choice as it was.
        AppearancePreferenceViewController::setFileChooser([&](QWidget*, const QStringList&, std::function<void(const QStringList&)> chosen) {
            chosen({first, QDir(m_sources.path()).filePath(QStringLiteral("missing.gif"))});
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to copy the texture")));
        m_pane->addTextureButton()->click();
        QCOMPARE(m_appearance->value(BackgroundDrawing::textureKey), QVariant(QStringLiteral("apple 1.png")));
        QCOMPARE(registry().textureIDs().size(), 11);
    }

    // Textures that come and go in the folder by hand show in an open pane, and a selection
    // in the browser is written at once.
    void theBrowserFollowsTheFolderAndWritesTheChoice()
    {
        QVERIFY(QFile::copy(source(QStringLiteral("hand.png")), QDir(registry().customTexturesPath()).filePath(QStringLiteral("hand.png"))));
        QTRY_COMPARE_WITH_TIMEOUT(browser()->numberOfItems(), quint32(8), 15000);
        QCOMPARE(selectedTextureID(), QStringLiteral("Wood_1"));
        browser()->setSelectedIndexes({quint32(m_pane->arrangedTextureIDs().indexOf(QStringLiteral("hand.png")))});
        QCOMPARE(m_appearance->value(BackgroundDrawing::textureKey), QVariant(QStringLiteral("hand.png")));
        // A click on empty space keeps the selection.
        const QPoint empty(browser()->viewport()->width() - 2, browser()->viewport()->height() - 2);
        QTest::mouseClick(browser()->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        QCOMPARE(selectedTextureID(), QStringLiteral("hand.png"));
        // Another program's choice moves the selection.
        ConfigurationNode other(BackgroundDrawing::appearanceNodeKey);
        other.setValue(QStringLiteral("Stars_1"), BackgroundDrawing::textureKey);
        QTRY_COMPARE(selectedTextureID(), QStringLiteral("Stars_1"));
    }

    void theSelectionTransformerFallsBackToTheDefault_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("selected");
        QTest::newRow("shown") << QVariant(QStringLiteral("Wood_4")) << QStringLiteral("Wood_4");
        QTest::newRow("unset") << QVariant() << QStringLiteral("Wood_1");
        QTest::newRow("not shown") << QVariant(QStringLiteral("gone.png")) << QStringLiteral("Wood_1");
        QTest::newRow("a path") << QVariant(QStringLiteral("../../etc/passwd")) << QStringLiteral("Wood_1");
        QTest::newRow("not text") << QVariant(7) << QStringLiteral("Wood_1");
    }

    void theSelectionTransformerFallsBackToTheDefault()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, selected);
        m_appearance->setValue(stored, BackgroundDrawing::textureKey);
        QTRY_COMPARE(selectedTextureID(), selected);
        QCOMPARE(m_appearance->value(BackgroundDrawing::textureKey), stored);
        const AppearancePreferenceBackgroundTextureSelectionValueTransformer transformer(registry(), [] { return QStringList{QStringLiteral("a.png")}; });
        QCOMPARE(transformer.transformedValue(stored).value<QList<quint32>>(), QList<quint32>{});
        QCOMPARE(transformer.reverseTransformedValue(QVariant::fromValue(QList<quint32>{0})), QVariant(QStringLiteral("a.png")));
        QCOMPARE(transformer.reverseTransformedValue(QVariant::fromValue(QList<quint32>{1})), QVariant());
        QCOMPARE(transformer.reverseTransformedValue(QVariant::fromValue(QList<quint32>{})), QVariant());
        QCOMPARE(transformer.reverseTransformedValue(QVariant(0)), QVariant());
    }
};

LORVENDALE_TEST_MAIN(AppearancePaneTest)
#include "tst_appearancepane.moc"
