#include "support/TestEnvironment.h"

#include "platform/appkit/DraggedContents.h"
#include "platform/appkit/ImageDataCheck.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QtEndian>

// Pictures another program offers as data: read when they are pictures, refused unread when they
// are too large or claim more than they hold.
class DraggedContentsTest : public QObject {
    Q_OBJECT

    static QByteArray png()
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return data;
    }

    // The PNG with a text chunk before its end that claims the given length but holds four bytes.
    static QByteArray pngWithChunkClaiming(quint32 length)
    {
        QByteArray data = png();
        const qsizetype end = data.lastIndexOf("IEND") - 4;
        QByteArray chunk(4, '\0');
        qToBigEndian(length, chunk.data());
        chunk += QByteArrayLiteral("tEXtabcd") + QByteArray(4, '\0');
        data.insert(end, chunk);
        return data;
    }

private Q_SLOTS:
    void pngBlocksAreCheckedAgainstTheData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("plausible");
        QTest::newRow("a whole picture") << png() << true;
        QTest::newRow("a chunk that holds what it claims") << pngWithChunkClaiming(4) << true;
        // Four bytes of text, its checksum and the end chunk follow the claiming chunk's head.
        QTest::newRow("a chunk that claims just the rest") << pngWithChunkClaiming(16) << true;
        QTest::newRow("a chunk that claims a byte beyond the end") << pngWithChunkClaiming(17) << false;
        QTest::newRow("a chunk that claims two gigabytes") << pngWithChunkClaiming(0x7fff0000u) << false;
        QTest::newRow("a chunk length beyond the format's") << pngWithChunkClaiming(0xffffffffu) << false;
        QTest::newRow("cut short between chunks") << png().left(33) << true;
        QTest::newRow("only the signature") << png().left(8) << true;
        QTest::newRow("not a PNG") << QByteArrayLiteral("GIF89a\xff\xff\xff\xff") << true;
        QTest::newRow("empty") << QByteArray() << true;
    }

    void pngBlocksAreCheckedAgainstTheData()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, plausible);
        QCOMPARE(appkit::ImageDataCheck::declaresNoMoreThanItHolds(data), plausible);

        // A file is looked at the same way, from where it stands, and left there.
        QByteArray file = QByteArrayLiteral("lead") + data;
        QBuffer device(&file);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QVERIFY(device.seek(4));
        QCOMPARE(appkit::ImageDataCheck::declaresNoMoreThanItHolds(device), plausible);
        QCOMPARE(device.pos(), 4);
    }

    void imageDataIsReadWithinItsLimits()
    {
        const QByteArray data = png();
        QMimeData contents;
        contents.setData(QStringLiteral("image/png"), data);

        const std::optional<QImage> image = appkit::DraggedContents::image(contents, data.size());
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(4, 3));
        QVERIFY(!appkit::DraggedContents::image(contents, data.size() - 1));
    }

    void pictureClaimingMoreThanItHoldsIsNotDecoded()
    {
        // Found by fuzzing: a few hundred bytes that made the decoder ask for two gigabytes at once.
        QFile file(QStringLiteral(FIXTURES_DIR "/dragged/oversized-chunk.png"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QMimeData contents;
        contents.setData(QStringLiteral("image/png"), file.readAll());
        QVERIFY(!appkit::DraggedContents::image(contents, 1 << 20));

        QMimeData claiming;
        claiming.setData(QStringLiteral("image/png"), pngWithChunkClaiming(0x7fff0000u));
        QVERIFY(!appkit::DraggedContents::image(claiming, 1 << 20));
    }
};

LORVENDALE_TEST_MAIN(DraggedContentsTest)
#include "tst_draggedcontents.moc"
