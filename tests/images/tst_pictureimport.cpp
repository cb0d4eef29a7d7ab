#include "support/TestEnvironment.h"

#include "SampleImages.h"
#include "model/DiaryFixture.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/CameraImageFile.h"
#include "Core/model/CameraImageThumbnailFile.h"
#include "Core/model/Day.h"
#include "Core/store/ContextAdditions.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/PhotoFile.h"
#include "Core/model/PhotoThumbnailFile.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/model/ScreenCaptureFile.h"
#include "Core/model/ScreenCaptureThumbnailFile.h"
#include "MacOS/collectors/capture/ScreenCaptureHelper.h"
#include "MacOS/collectors/images/CameraImageHelper.h"
#include "MacOS/collectors/images/PhotoImportHelper.h"
#include "MacOS/collectors/images/PictureItems.h"

#include <QDir>
#include <QtTest>

using namespace sampleimages;

namespace {

enum class Kind { Camera, ScreenCapture, PhotoFromFile, PhotoFromImage, PhotoWithData };

// What an import added, whatever its kind.
struct Added {
    store::ManagedObject* item = nullptr;
    File* picture = nullptr;
    File* thumbnail = nullptr;
};

const char* kindName(Kind kind)
{
    return kind == Kind::Camera ? "camera" : kind == Kind::ScreenCapture ? "screen capture" : "photo file";
}

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class PictureImportTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_sources;

    store::Context& context() { return m_fixture->context(); }
    Day* day() { return m_fixture->diary()->dayWithDate(DateAdditions::dateWithYear(2011, 3, 14)); }
    QDir filesFolder() const { return QDir(QDir(m_fixture->diary()->dataPath()).filePath(File::filesFolderName)); }
    QStringList storedFiles() const { return filesFolder().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

    QString sourceFile(const QString& name, const QByteArray& data)
    {
        QFile file(QDir(m_sources->path()).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            qFatal("cannot write a sample file");
        return file.fileName();
    }

    int insertedFileObjects()
    {
        int count = 0;
        for (store::ManagedObject* object : context().insertedObjects())
            count += dynamic_cast<File*>(object) ? 1 : 0;
        return count;
    }

    // Adds the encoded picture as the kind does; photos from a file come from "Picture.<extension>".
    Added add(Kind kind, const QByteArray& data, qint64 index = foundation::NotFound, foundation::Error* error = nullptr,
              const QString& extension = QStringLiteral("png"))
    {
        const auto added = [](auto* item) {
            return item ? Added{item, item->file(), item->thumbnailFile()} : Added{};
        };
        switch (kind) {
        case Kind::Camera:
            return added(CameraImageHelper::createElement(day()->cameraImageElement(), data, index, error));
        case Kind::ScreenCapture:
            return added(ScreenCaptureHelper::importImageData(data, day()->screenCaptureElement(), index, error));
        case Kind::PhotoFromFile:
            return added(PhotoImportHelper::importImageFile(sourceFile(extension.isEmpty() ? QStringLiteral("Picture") : QStringLiteral("Picture.") + extension, data), day()->photoElement(), index, error));
        case Kind::PhotoFromImage:
            return added(PhotoImportHelper::importImage(QImage::fromData(data), day()->photoElement(), index, QStringLiteral("Pasted"), error));
        case Kind::PhotoWithData:
            return added(PhotoImportHelper::importImageWithData(QImage::fromData(data), data, extension, day()->photoElement(), index,
                                                                QStringLiteral("Dropped"), error));
        }
        return {};
    }

    static void addKinds()
    {
        QTest::addColumn<Kind>("kind");
        for (const Kind kind : {Kind::Camera, Kind::ScreenCapture, Kind::PhotoFromFile})
            QTest::newRow(kindName(kind)) << kind;
    }

    template <class Element>
    static QList<qint64> positions(Element* element)
    {
        QList<qint64> result;
        for (const auto* item : element->sortedItems())
            result.append(item->index().value_or(-1));
        return result;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        m_sources = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_sources.reset();
    }

    // The preview fits 100 by 100 without being enlarged, is JPEG whatever the source, shows the
    // picture upright with transparency on white; the picture itself is stored as it came. (The
    // camera and the screen send JPEG; photos come in every format.)
    void previewsFitTheBoxAndPicturesAreKeptAsTheyCame_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QSize>("previewSize");
        // Colours at a quarter and three quarters of the preview's height, in the middle.
        QTest::addColumn<QColor>("upper");
        QTest::addColumn<QColor>("lower");
        const QColor blue(40, 120, 200);
        QTest::newRow("wide") << QStringLiteral("jpg") << jpeg({640, 480}) << QSize(100, 75) << blue << blue;
        QTest::newRow("tall") << QStringLiteral("jpg") << jpeg({480, 640}) << QSize(75, 100) << blue << blue;
        QTest::newRow("tiny, not enlarged") << QStringLiteral("jpg") << jpeg({80, 60}) << QSize(80, 60) << blue << blue;
        QTest::newRow("exactly the box") << QStringLiteral("jpg") << jpeg({100, 100}) << QSize(100, 100) << blue << blue;
        QTest::newRow("one pixel too wide") << QStringLiteral("jpg") << jpeg({101, 100}) << QSize(100, 99) << blue << blue;
        QTest::newRow("thin strip keeps a pixel") << QStringLiteral("png") << encoded(plain({1000, 2}, Qt::darkGreen), "png") << QSize(100, 1) << QColor(Qt::darkGreen)
                                                  << QColor(Qt::darkGreen);
        QTest::newRow("huge, decoded small") << QStringLiteral("jpeg") << encoded(plain({9000, 6000}, QColor(90, 90, 90), QImage::Format_Grayscale8), "jpeg", 50)
                                             << QSize(100, 67) << QColor(90, 90, 90) << QColor(90, 90, 90);
        QTest::newRow("transparent png on white") << QStringLiteral("png") << encoded(plain({300, 150}, Qt::transparent, QImage::Format_ARGB32), "png") << QSize(100, 50)
                                                  << QColor(Qt::white) << QColor(Qt::white);
        QImage halfClear = plain({200, 200}, Qt::transparent, QImage::Format_ARGB32);
        for (int y = 100; y < 200; ++y) {
            for (int x = 0; x < 200; ++x)
                halfClear.setPixelColor(x, y, Qt::black);
        }
        QTest::newRow("half transparent") << QStringLiteral("png") << encoded(halfClear, "png") << QSize(100, 100) << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("paletted gif") << QStringLiteral("gif") << transparentGif() << QSize(1, 1) << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("tga") << QStringLiteral("tga") << tga({120, 60}, QColor(0, 160, 0)) << QSize(100, 50) << QColor(0, 160, 0) << QColor(0, 160, 0);
        QTest::newRow("tiff") << QStringLiteral("tiff") << encoded(plain({200, 200}, Qt::darkRed), "tiff") << QSize(100, 100) << QColor(Qt::darkRed) << QColor(Qt::darkRed);
        QTest::newRow("icns") << QStringLiteral("icns") << encoded(plain({128, 128}, Qt::darkBlue, QImage::Format_ARGB32), "icns") << QSize(100, 100) << QColor(Qt::darkBlue)
                              << QColor(Qt::darkBlue);
        QTest::newRow("16-bit grey png") << QStringLiteral("png") << encoded(plain({150, 100}, QColor(200, 200, 200), QImage::Format_Grayscale16), "png") << QSize(100, 67)
                                         << QColor(200, 200, 200) << QColor(200, 200, 200);
        QTest::newRow("64-bit colour png") << QStringLiteral("png") << encoded(plain({150, 100}, QColor(10, 200, 100), QImage::Format_RGBA64), "png") << QSize(100, 67)
                                           << QColor(10, 200, 100) << QColor(10, 200, 100);
        QFile cmyk(QStringLiteral(FIXTURES_DIR "/images/cmyk.jpg"));
        QVERIFY(cmyk.open(QIODevice::ReadOnly));
        QTest::newRow("cmyk jpeg") << QStringLiteral("jpg") << cmyk.readAll() << QSize(100, 75) << QColor(0, 255, 255) << QColor(0, 255, 255);
        // Stored 160 by 120 with the left half red; upright it is 120 by 160 with the top half red.
        QTest::newRow("turned by its orientation") << QStringLiteral("jpeg") << jpegTurnedClockwise({160, 120}) << QSize(75, 100) << QColor(Qt::red) << QColor(Qt::blue);
    }
    void previewsFitTheBoxAndPicturesAreKeptAsTheyCame()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, source);
        QFETCH(QSize, previewSize);
        QFETCH(QColor, upper);
        QFETCH(QColor, lower);
        foundation::Error error;
        const Added added = add(Kind::PhotoFromFile, source, foundation::NotFound, &error, extension);
        QVERIFY2(added.item, qPrintable(error.description()));
        QCOMPARE(added.picture->readData(), source);
        const QByteArray preview = added.thumbnail->readData();
        QVERIFY(preview.startsWith("\xff\xd8\xff"));
        const QImage shown = QImage::fromData(preview, "jpeg");
        QCOMPARE(shown.size(), previewSize);
        if (shown.width() > 1 && QTest::currentDataTag() == QByteArray("cmyk jpeg")) {
            // Left half cyan, right half yellow.
            QVERIFY(near(shown.pixelColor(10, shown.height() / 2), QColor(0, 255, 255)) || near(shown.pixelColor(10, shown.height() / 2), QColor(0, 174, 239)));
            QVERIFY(shown.pixelColor(90, shown.height() / 2).blue() < 100 && shown.pixelColor(90, shown.height() / 2).red() > 180);
            return;
        }
        const int x = shown.width() / 2;
        QVERIFY2(near(shown.pixelColor(x, shown.height() / 4), upper), qPrintable(shown.pixelColor(x, shown.height() / 4).name()));
        QVERIFY2(near(shown.pixelColor(x, shown.height() * 3 / 4), lower), qPrintable(shown.pixelColor(x, shown.height() * 3 / 4).name()));
    }

    // Each kind names its files by its own extensions; photos keep their file's extension as it
    // was spelled and its name. Everything survives a save and a reload.
    void eachKindStoresItsFilesUnderItsExtensions_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("sourceExtension");
        QTest::addColumn<QString>("pictureExtension");
        QTest::addColumn<QString>("thumbnailExtension");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("storedAsItCame");
        QTest::newRow("camera") << Kind::Camera << QString() << "jpeg" << "jpeg" << QString() << true;
        QTest::newRow("screen capture") << Kind::ScreenCapture << QString() << "jpg" << "jpg" << QString() << true;
        QTest::newRow("photo file in capitals") << Kind::PhotoFromFile << "JPG" << "JPG" << "jpeg" << "Picture.JPG" << true;
        QTest::newRow("photo file, tga") << Kind::PhotoFromFile << "tga" << "tga" << "jpeg" << "Picture.tga" << true;
        QTest::newRow("photo file without extension") << Kind::PhotoFromFile << "" << "jpeg" << "jpeg" << "Picture" << true;
        QTest::newRow("photo from a picture") << Kind::PhotoFromImage << QString() << "jpeg" << "jpeg" << "Pasted" << false;
        QTest::newRow("photo with its data") << Kind::PhotoWithData << "png" << "png" << "jpeg" << "Dropped" << true;
        // The extension becomes part of a path: one that is no plain word gives way to the format.
        QTest::newRow("photo with a path for extension") << Kind::PhotoWithData << "/../../outside" << "jpeg" << "jpeg" << "Dropped" << true;
        QTest::newRow("photo with blanks in its extension") << Kind::PhotoWithData << "p ng" << "jpeg" << "jpeg" << "Dropped" << true;
    }
    void eachKindStoresItsFilesUnderItsExtensions()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, sourceExtension);
        QFETCH(QString, pictureExtension);
        QFETCH(QString, thumbnailExtension);
        QFETCH(QString, name);
        QFETCH(bool, storedAsItCame);
        const QByteArray source = sourceExtension == QLatin1String("tga") ? tga({320, 200}, Qt::darkCyan)
            : sourceExtension == QLatin1String("png")                     ? encoded(plain({320, 200}, Qt::darkCyan), "png")
                                                                          : jpeg({320, 200}, Qt::darkCyan);
        const QDateTime before = DateAdditions::currentDiaryDate();
        const qint64 firstNumber = m_fixture->diary()->nextFileID();
        const Added added = add(kind, source, foundation::NotFound, nullptr, sourceExtension);
        QVERIFY(added.item);
        const QDateTime after = DateAdditions::currentDiaryDate();
        QCOMPARE(storedFiles(), (QStringList{QStringLiteral("%1.%2").arg(firstNumber).arg(pictureExtension),
                                             QStringLiteral("%1.%2").arg(firstNumber + 1).arg(thumbnailExtension)}));
        QCOMPARE(added.item->value(QStringLiteral("index")).toLongLong(), 0);
        const bool photo = kind != Kind::Camera && kind != Kind::ScreenCapture;
        const QDateTime date = added.item->value(photo ? QStringLiteral("createDate") : QStringLiteral("date")).toDateTime();
        QVERIFY(date >= before.addMSecs(-1) && date <= after.addMSecs(1));
        if (photo)
            QCOMPARE(added.item->value(QStringLiteral("name")).toString(), name);
        QVERIFY(m_fixture->save());
        const QString itemClass = added.item->entity().name();

        m_fixture->reopen();
        store::ManagedObject* item = ContextAdditions::fetchObject(context(), *store::EntityClassRegistry::shared().classNamed(itemClass), {});
        QVERIFY(item);
        auto* picture = static_cast<File*>(item->toOne(QStringLiteral("file")));
        auto* thumbnail = static_cast<File*>(item->toOne(QStringLiteral("thumbnailFile")));
        QCOMPARE(picture->extension(), pictureExtension);
        QCOMPARE(thumbnail->extension(), thumbnailExtension);
        if (storedAsItCame)
            QCOMPARE(picture->readData(), source);
        else
            QCOMPARE(QImage::fromData(picture->readData(), "jpeg").size(), QSize(320, 200));
        // 100 / float(1.6) is a little less than 62.5.
        QCOMPARE(QImage::fromData(thumbnail->readData(), "jpeg").size(), QSize(100, 62));
        QVERIFY(!static_cast<Element*>(item->toOne(QStringLiteral("element")))->isEmpty());
    }

    // Data that is no picture adds nothing: no item, no file object, no bytes on disk.
    void dataThatIsNoPictureIsRefused_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("source");
        const QList<std::pair<const char*, QByteArray>> sources{
            {"empty", QByteArray()},
            {"text", QByteArrayLiteral("this is no picture at all")},
            {"a picture's first bytes only", jpeg({64, 64}).left(20)},
            {"a header claiming 100000 by 100000", pngClaimingAHugeSize()},
        };
        for (const auto& [tag, source] : sources) {
            for (const Kind kind : {Kind::Camera, Kind::ScreenCapture, Kind::PhotoFromFile}) {
                QTest::addRow("%s: %s", kindName(kind), tag) << kind << source;
            }
        }
    }
    void dataThatIsNoPictureIsRefused()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, source);
        day()->cameraImageElement();
        day()->screenCaptureElement();
        day()->photoElement();
        const qint64 nextNumber = m_fixture->diary()->nextFileID();
        foundation::Error error;
        const Added added = add(kind, source, foundation::NotFound, &error);
        QVERIFY(!added.item);
        QVERIFY(error);
        const bool unreadableFile = kind == Kind::PhotoFromFile && source.isEmpty();
        QCOMPARE(error.code(), qint64(unreadableFile ? PictureItems::Failure::UnreadableFile : PictureItems::Failure::UnreadableImage));
        QCOMPARE(error.localizedDescription(), unreadableFile ? QStringLiteral("unable to load the file") : QStringLiteral("unable to create the image"));
        QCOMPARE(insertedFileObjects(), 0);
        QCOMPARE(m_fixture->diary()->nextFileID(), nextNumber);
        QVERIFY(storedFiles().isEmpty());
        QVERIFY(day()->cameraImageElement()->isEmpty());
        QVERIFY(day()->screenCaptureElement()->isEmpty());
        QVERIFY(day()->photoElement()->isEmpty());
    }

    // Without an error to hand it to, the refusal is logged under the helper's name.
    void photoFilesThatCannotBeReadAreLogged_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/Lost.jpg") << QStringLiteral("unable to load the file");
        QTest::newRow("a folder") << QStringLiteral("/tmp") << QStringLiteral("unable to load the file");
        QTest::newRow("no picture") << QStringLiteral("text.png") << QStringLiteral("unable to create the image");
    }
    void photoFilesThatCannotBeReadAreLogged()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        if (QFileInfo(path).isRelative())
            path = sourceFile(path, "plain words");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("PhotoImportHelper.*%1").arg(message)));
        QVERIFY(!PhotoImportHelper::importImageFile(path, day()->photoElement()));
        QCOMPARE(insertedFileObjects(), 0);
        QVERIFY(day()->photoElement()->isEmpty());
    }

    // The new item takes the asked position; the others keep their order, numbered densely from
    // 0 around it.
    void newItemsTakeTheirPositionAndTheOthersMakeRoom_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QList<qint64>>("existing");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QList<qint64>>("existingAfter");
        QTest::addColumn<qint64>("newPosition");
        const QList<Kind> kinds{Kind::Camera, Kind::ScreenCapture, Kind::PhotoFromFile};
        const auto rows = [&](const char* tag, const QList<qint64>& existing, qint64 target, const QList<qint64>& after, qint64 position) {
            for (const Kind kind : kinds) {
                QTest::addRow("%s: %s", kindName(kind), tag) << kind << existing << target << after << position;
            }
        };
        rows("into 0 1 2 at 1", {0, 1, 2}, 1, {0, 2, 3}, 1);
        rows("into 0 1 2 at the end", {0, 1, 2}, foundation::NotFound, {0, 1, 2}, 3);
        rows("into 0 1 2 at 0", {0, 1, 2}, 0, {1, 2, 3}, 0);
        rows("into 0 5 9 at the end", {0, 5, 9}, foundation::NotFound, {0, 1, 2}, 3);
        rows("into 0 5 9 at 1", {0, 5, 9}, 1, {0, 2, 3}, 1);
        rows("beyond the last leaves a gap", {0, 1}, 5, {0, 1}, 5);
        rows("into nothing", {}, foundation::NotFound, {}, 0);
        rows("negative goes first", {0, 1, 2}, -3, {1, 2, 3}, 0);
    }
    void newItemsTakeTheirPositionAndTheOthersMakeRoom()
    {
        QFETCH(Kind, kind);
        QFETCH(QList<qint64>, existing);
        QFETCH(qint64, target);
        QFETCH(QList<qint64>, existingAfter);
        QFETCH(qint64, newPosition);
        QList<store::ManagedObject*> items;
        for (qsizetype i = 0; i < existing.size(); ++i) {
            items.append(add(kind, jpeg({20, 20})).item);
            QVERIFY(items.last());
        }
        for (qsizetype i = 0; i < existing.size(); ++i)
            items.at(i)->setValue(QStringLiteral("index"), existing.at(i));
        QVERIFY(m_fixture->save());
        if (target < 0 && target != foundation::NotFound)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("invalid target item index %1$").arg(target)));
        foundation::Error error;
        const Added added = add(kind, jpeg({20, 20}), target, &error);
        QVERIFY2(added.item, qPrintable(error.description()));
        QList<qint64> after;
        for (store::ManagedObject* item : std::as_const(items))
            after.append(item->value(QStringLiteral("index")).toLongLong());
        QCOMPARE(after, existingAfter);
        QCOMPARE(added.item->value(QStringLiteral("index")).toLongLong(), newPosition);
        // Items that already had their number were left alone.
        for (qsizetype i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i)->isUpdated(), existing.at(i) != existingAfter.at(i));
    }

    // A picture whose bytes cannot be written adds nothing, and bytes already written go.
    void picturesThatCannotBeWrittenLeaveNothing_data()
    {
        addKinds();
    }
    void picturesThatCannotBeWrittenLeaveNothing()
    {
        QFETCH(Kind, kind);
        // The preview would be the second file: a folder in its place makes its write fail.
        const qint64 pictureNumber = m_fixture->diary()->nextFileID();
        const QString previewExtension = kind == Kind::ScreenCapture ? QStringLiteral("jpg") : QStringLiteral("jpeg");
        QVERIFY(QDir().mkpath(filesFolder().filePath(QStringLiteral("%1.%2").arg(pictureNumber + 1).arg(previewExtension))));
        foundation::Error error;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create file at path")));
        const Added added = add(kind, jpeg({120, 120}), foundation::NotFound, &error);
        QVERIFY(!added.item);
        QCOMPARE(error.code(), qint64(PictureItems::Failure::UnwritableFile));
        context().processPendingChanges();
        QCOMPARE(insertedFileObjects(), 0);
        QCOMPARE(storedFiles(), QStringList{QStringLiteral("%1.%2").arg(pictureNumber + 1).arg(previewExtension)});
        QVERIFY(day()->cameraImageElement()->isEmpty() && day()->screenCaptureElement()->isEmpty() && day()->photoElement()->isEmpty());
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        QCOMPARE(ContextAdditions::fetchObjects(context(), File::staticEntityClass(), {}).size(), 0);
    }

    void aDiaryWithoutDataFolderStoresNothing()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing diary data path")));
        const QString dataPath = m_fixture->diary()->dataPath();
        m_fixture->diary()->setDataPath(QString());
        foundation::Error error;
        QVERIFY(!ScreenCaptureHelper::importImageData(jpeg({50, 50}), day()->screenCaptureElement(), foundation::NotFound, &error));
        m_fixture->diary()->setDataPath(dataPath);
        QCOMPARE(error.code(), qint64(PictureItems::Failure::UnwritableFile));
        QCOMPARE(insertedFileObjects(), 0);
        QVERIFY(!filesFolder().exists() || storedFiles().isEmpty());
    }

    // A picture handed over as such is stored as JPEG, transparency on white; the caller's
    // picture is not touched.
    void picturesWithoutDataAreStoredAsJpeg()
    {
        QImage picture = plain({400, 300}, Qt::transparent, QImage::Format_ARGB32);
        const QImage copy = picture;
        PhotoElementItem* item = PhotoImportHelper::importImage(picture, day()->photoElement(), foundation::NotFound, QStringLiteral("Clip"));
        QVERIFY(item);
        QCOMPARE(picture, copy);
        QCOMPARE(picture.size(), QSize(400, 300));
        const QImage stored = QImage::fromData(item->file()->readData(), "jpeg");
        QCOMPARE(stored.size(), QSize(400, 300));
        QVERIFY(near(stored.pixelColor(200, 150), Qt::white));
        QCOMPARE(item->file()->extension(), QStringLiteral("jpeg"));
    }

    void theFittingRuleIsTheSameEverywhere()
    {
        for (const QSizeF size : {QSizeF(640, 480), QSizeF(101, 100), QSizeF(3, 7000)}) {
            const QSizeF photo = PhotoImportHelper::proportionallyScaleSize(size, {100, 100});
            const QSizeF capture = ScreenCaptureHelper::proportionallyScaleSize(size, {100, 100});
            QVERIFY(photo.width() == capture.width() && photo.height() == capture.height());
        }
    }
};

LORVENDALE_TEST_MAIN(PictureImportTest)
#include "tst_pictureimport.moc"
