#include "support/TestEnvironment.h"

#include "DiaryFixture.h"
#include "images/SampleImages.h"

#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/CameraImageFile.h"
#include "Core/model/CameraImageThumbnailFile.h"
#include "Core/model/Day.h"
#include "Core/model/ElementFileRemoval.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/PhotoFile.h"
#include "Core/model/PhotoThumbnailFile.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/model/ScreenCaptureFile.h"
#include "Core/model/ScreenCaptureThumbnailFile.h"
#include "Core/store/ContextAdditions.h"

#include <QCoreApplication>
#include <QImage>
#include <QtTest>

using diarytest::utc;
using sampleimages::jpeg;

class PictureElementsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    store::Context& context() { return m_fixture->context(); }
    Day* day() { return m_fixture->diary()->dayWithDate(utc(2010, 5, 3)); }

    // An item of the kind on the day, with a picture and a preview as the capture helpers make them.
    store::ManagedObject* addPicture(const QString& elementKind, const QString& itemKind, const QString& pictureKind, const QString& previewKind,
                                     const QByteArray& picture, const QByteArray& preview)
    {
        Element* element = day()->elementOfClass(*store::EntityClassRegistry::shared().classNamed(elementKind));
        store::ManagedObject* item = context().insertNewObject(itemKind);
        item->setValue(QStringLiteral("index"), qint64(0));
        for (const auto& [key, kind, bytes] : {std::tuple{QStringLiteral("file"), pictureKind, picture}, std::tuple{QStringLiteral("thumbnailFile"), previewKind, preview}}) {
            auto* file = static_cast<File*>(context().insertNewObject(kind));
            file->setDiary(m_fixture->diary());
            if (!file->copyData(bytes))
                return nullptr;
            item->setToOne(key, file);
        }
        item->setToOne(QStringLiteral("element"), element);
        return item;
    }

    static void addPictureKinds()
    {
        QTest::addColumn<QString>("elementKind");
        QTest::addColumn<QString>("itemKind");
        QTest::addColumn<QString>("pictureKind");
        QTest::addColumn<QString>("previewKind");
        QTest::addColumn<QString>("pictureExtension");
        QTest::addColumn<QString>("previewExtension");
        QTest::newRow("camera") << "CameraImageElement" << "CameraImageElementItem" << "CameraImageFile" << "CameraImageThumbnailFile" << "jpeg" << "jpeg";
        QTest::newRow("screen") << "ScreenCaptureElement" << "ScreenCaptureElementItem" << "ScreenCaptureFile" << "ScreenCaptureThumbnailFile" << "jpg"
                                << "jpg";
        QTest::newRow("photo") << "PhotoElement" << "PhotoElementItem" << "PhotoFile" << "PhotoThumbnailFile" << "png" << "jpeg";
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<diarytest::DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // The picture and its preview are written beside the store, read back after a reload, and
    // go with their item: the file objects are deleted, and their bytes once that is saved.
    void picturesAreWrittenReadBackAndRemovedWithTheirItem_data() { addPictureKinds(); }
    void picturesAreWrittenReadBackAndRemovedWithTheirItem()
    {
        QFETCH(QString, elementKind);
        QFETCH(QString, itemKind);
        QFETCH(QString, pictureKind);
        QFETCH(QString, previewKind);
        QFETCH(QString, pictureExtension);
        QFETCH(QString, previewExtension);
        const QByteArray picture = jpeg(QSize(640, 480), Qt::darkGreen);
        const QByteArray preview = jpeg(QSize(64, 48), Qt::darkGreen);
        QVERIFY(addPicture(elementKind, itemKind, pictureKind, previewKind, picture, preview));
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        const QList<store::ManagedObject*> items = ContextAdditions::fetchObjects(context(), *store::EntityClassRegistry::shared().classNamed(itemKind), {});
        QCOMPARE(items.size(), 1);
        store::ManagedObject* item = items.first();
        auto* pictureFile = dynamic_cast<File*>(item->toOne(QStringLiteral("file")));
        auto* previewFile = dynamic_cast<File*>(item->toOne(QStringLiteral("thumbnailFile")));
        QVERIFY(pictureFile && previewFile);
        QCOMPARE(pictureFile->extension(), pictureExtension);
        QCOMPARE(previewFile->extension(), previewExtension);
        QCOMPARE(pictureFile->readData(), picture);
        QCOMPARE(previewFile->readData(), preview);
        QCOMPARE(QImage::fromData(pictureFile->readData()).size(), QSize(640, 480));
        const QStringList paths{pictureFile->fullPath(), previewFile->fullPath()};
        QVERIFY(QFile::exists(paths.first()) && QFile::exists(paths.last()));
        auto* element = dynamic_cast<Element*>(item->toOne(QStringLiteral("element")));
        QVERIFY(!element->isEmpty());

        QStringList removedPaths;
        connect(&context(), &store::Context::didSave, this, [&](const store::ChangeSet& saved) {
            removedPaths = ElementFileRemoval::pathsOfDeletedFiles(saved, m_fixture->diary());
            ElementFileRemoval::removeFiles(removedPaths);
        });
        context().deleteObject(item);
        context().processPendingChanges();
        QVERIFY(pictureFile->isDeleted());
        QVERIFY(previewFile->isDeleted());
        QVERIFY(element->isEmpty());
        // Until the deletion is saved, the bytes stay: a rollback would bring the item back.
        QVERIFY(QFile::exists(paths.first()));
        QVERIFY(m_fixture->save());
        QCOMPARE(QSet<QString>(removedPaths.cbegin(), removedPaths.cend()), QSet<QString>(paths.cbegin(), paths.cend()));
        QVERIFY(!QFile::exists(paths.first()) && !QFile::exists(paths.last()));
    }

    void aPhotoElementEmptiedKeepsTheElement()
    {
        PhotoElement* photos = day()->photoElement();
        QVERIFY(photos->isEmpty());
        PhotoElementItem* photo = PhotoElementItem::insert(&context());
        photo->setName(QStringLiteral("Garden.png"));
        photo->setCreateDate(utc(2010, 5, 3, 17, 0));
        photo->setIndex(0);
        photos->addItemsObject(photo);
        QVERIFY(!photos->isEmpty());
        photos->deleteContents();
        context().processPendingChanges();
        QVERIFY(photos->isEmpty());
        QVERIFY(!photos->isDeleted());
        QCOMPARE(day()->photoElement(), photos);
    }

    void capturesAreListedByPositionNotByDate()
    {
        ScreenCaptureElement* captures = day()->screenCaptureElement();
        const struct {
            qint64 index;
            int hour;
        } taken[] = {{2, 8}, {0, 21}, {1, 13}};
        for (const auto& capture : taken) {
            ScreenCaptureElementItem* item = ScreenCaptureElementItem::insert(&context());
            item->setIndex(capture.index);
            item->setDate(utc(2010, 5, 3, capture.hour));
            item->setElement(captures);
        }
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        QList<qint64> order;
        QList<int> hours;
        for (const ScreenCaptureElementItem* item : day()->screenCaptureElement()->sortedItems()) {
            order.append(item->index().value_or(-1));
            hours.append(item->date().time().hour());
        }
        QCOMPARE(order, (QList<qint64>{0, 1, 2}));
        QCOMPARE(hours, (QList<int>{21, 13, 8}));
    }

    void cameraItemsKeepTheirFields()
    {
        CameraImageElement* camera = day()->cameraImageElement();
        CameraImageElementItem* item = CameraImageElementItem::insert(&context());
        item->setIndex(0);
        item->setDate(utc(2010, 5, 3, 10, 15));
        CameraImageFile* file = CameraImageFile::insert(&context());
        file->setDiary(m_fixture->diary());
        item->setFile(file);
        CameraImageThumbnailFile* thumbnail = CameraImageThumbnailFile::insert(&context());
        thumbnail->setDiary(m_fixture->diary());
        item->setThumbnailFile(thumbnail);
        camera->addItemsObject(item);
        QCOMPARE(item->importState(), 0);
        QCOMPARE(file->item(), item);
        QCOMPARE(camera->sortedItems(), QList<CameraImageElementItem*>{item});
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        CameraImageElementItem* stored = day()->cameraImageElement()->items().value(0);
        QVERIFY(stored);
        QCOMPARE(stored->date(), utc(2010, 5, 3, 10, 15));
        QVERIFY(stored->file());
        QVERIFY(stored->thumbnailFile());
        QCOMPARE(stored->file()->item(), stored);
    }
};

LORVENDALE_TEST_CORE_MAIN(PictureElementsTest)
#include "tst_pictureelements.moc"
