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
};

LORVENDALE_TEST_MAIN(PreviewPanelTest)
#include "tst_previewpanel.moc"
