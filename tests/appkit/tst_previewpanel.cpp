#include "support/TestEnvironment.h"

#include "platform/appkit/PreviewPanel.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Items : public appkit::PreviewPanelDataSource {
public:
    QList<appkit::PreviewItem> items;
    int numberOfPreviewItems(appkit::PreviewPanel&) override { return int(items.size()); }
    appkit::PreviewItem previewItemAt(appkit::PreviewPanel&, int index) override { return items.at(index); }
};

} // namespace

// The preview window: pictures, prepared texts, and nothing from elsewhere.
class PreviewPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itShowsPicturesTextsAndNothingFromTheNetwork()
    {
        QTemporaryDir folder;
        const QString picture = QDir(folder.path()).filePath(QStringLiteral("red.png"));
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(picture));

        Items source;
        source.items = {{QUrl::fromLocalFile(picture), QStringLiteral("Red"), QString()},
                        {QUrl(), QStringLiteral("A mail"), QStringLiteral("Subject: Hello\n\nThe text.")},
                        {QUrl(QStringLiteral("https://example.org/picture.png")), QStringLiteral("Far away"), QString()}};
        appkit::PreviewPanel* panel = appkit::PreviewPanel::sharedPreviewPanel();
        panel->setDataSource(&source);
        panel->setCurrentPreviewItemIndex(0);
        QCOMPARE(panel->shownImage().size(), QSize(40, 30));
        QCOMPARE(panel->shownTitle(), QStringLiteral("Red"));
        panel->setCurrentPreviewItemIndex(1);
        QCOMPARE(panel->shownText(), QStringLiteral("Subject: Hello\n\nThe text."));
        QVERIFY(panel->shownImage().isNull());
        panel->setCurrentPreviewItemIndex(2);
        QVERIFY(panel->shownImage().isNull());
        QVERIFY(panel->shownText().isEmpty());
        // An index beyond the items shows nothing.
        panel->setCurrentPreviewItemIndex(7);
        QVERIFY(panel->shownTitle().isEmpty());
        panel->setDataSource(nullptr);
    }

    // A picture fills the panel as far as its proportions allow, centred, and follows the panel
    // when it is resized.
    void aPictureFitsThePanelAtEverySize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("a photo in the panel as it opens") << QSize(480, 360) << QSize(560, 640) << QRect(0, 110, 560, 420);
        QTest::newRow("the panel made smaller") << QSize(480, 360) << QSize(300, 500) << QRect(0, 137, 300, 225);
        QTest::newRow("the panel made wider than high") << QSize(480, 360) << QSize(900, 400) << QRect(183, 0, 533, 400);
        QTest::newRow("an upright picture") << QSize(300, 900) << QSize(560, 640) << QRect(173, 0, 213, 640);
        QTest::newRow("a large photo, read smaller") << QSize(4000, 3000) << QSize(560, 640) << QRect(0, 110, 560, 420);
    }
    void aPictureFitsThePanelAtEverySize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, panel);
        QFETCH(QRect, shown);
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("photo.png"));
        QImage photo(picture, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(file));
        Items source;
        source.items = {{QUrl::fromLocalFile(file), QStringLiteral("Photo"), QString()}};

        appkit::PreviewPanel* preview = appkit::PreviewPanel::sharedPreviewPanel();
        preview->resize(560, 640);
        preview->setDataSource(&source);
        preview->setCurrentPreviewItemIndex(0);
        preview->makeKeyAndOrderFront();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        preview->resize(panel);
        QTRY_COMPARE(preview->size(), panel);
        QCOMPARE(preview->shownImageRect(), shown);

        // What the panel shows: the picture where it says, the panel's ground around it.
        const QImage look = preview->grab().toImage();
        const qreal ratio = look.devicePixelRatio();
        auto colourAt = [&](const QPoint& point) { return look.pixelColor((QPointF(point) * ratio).toPoint()); };
        QCOMPARE(colourAt(shown.center()), QColor(Qt::red));
        QCOMPARE(colourAt(shown.topLeft() + QPoint(2, 2)), QColor(Qt::red));
        QCOMPARE(colourAt(shown.bottomRight() - QPoint(2, 2)), QColor(Qt::red));
        if (shown.top() > 2)
            QVERIFY(colourAt(QPoint(shown.center().x(), shown.top() - 2)) != QColor(Qt::red));
        if (shown.left() > 2)
            QVERIFY(colourAt(QPoint(shown.left() - 2, shown.center().y())) != QColor(Qt::red));
        if (!qEnvironmentVariableIsEmpty("LORVENDALE_TEST_PICTURES"))
            look.save(qEnvironmentVariable("LORVENDALE_TEST_PICTURES") + QStringLiteral("/preview-%1.png").arg(QTest::currentDataTag()));
        preview->orderOut();
        preview->setDataSource(nullptr);
    }
};

LORVENDALE_TEST_MAIN(PreviewPanelTest)
#include "tst_previewpanel.moc"
