#include "support/TestEnvironment.h"

#include "CaptureFakes.h"
#include "images/SampleImages.h"
#include "model/DiaryFixture.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Bookmark.h"
#include "Core/model/Day.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/model/ScreenCaptureFile.h"
#include "Core/model/ScreenCaptureThumbnailFile.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/capture/ScreenCaptureHelper.h"
#include "MacOS/collectors/capture/ScreenCaptureStoring.h"
#include "platform/appkit/Beep.h"

#include <QDir>
#include <QtTest>

using capturetest::FakeGrabber;
using capturetest::RecordingSoundBackend;

class ScreenCaptureStoringTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::shared_ptr<FakeGrabber> m_grabber;
    std::shared_ptr<RecordingSoundBackend> m_sounds;
    int m_beeps = 0;

    store::Context& context() { return m_fixture->context(); }
    Diary* diary() { return m_fixture->diary(); }
    static ConfigurationNode* node() { return ElementInfo::elementInfoForElementClass(&ScreenCaptureElement::staticEntityClass())->configuration(); }
    static QVariant lastCapture() { return node()->value(ScreenCaptureStoring::lastCaptureKey); }
    QStringList storedFiles() const
    {
        return QDir(QDir(m_fixture->diary()->dataPath()).filePath(File::filesFolderName)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    QList<ScreenCaptureElementItem*> storedCaptures() { return ContextAdditions::fetchObjectsOf<ScreenCaptureElementItem>(context(), {}); }

    // Nothing of a capture is left: no item, no file object, no bytes, no note of it; and nothing
    // is left unsaved.
    void verifyNothingStored()
    {
        QVERIFY(!context().hasChanges());
        m_fixture->reopen();
        QVERIFY(storedCaptures().isEmpty());
        QVERIFY(ContextAdditions::fetchObjects(context(), File::staticEntityClass(), {}).isEmpty());
        QVERIFY(storedFiles().isEmpty());
        QVERIFY(!lastCapture().isValid());
    }

    // Saves pass until an unsaved screen capture is among the changes.
    void refuseSavingCaptures()
    {
        context().setEditorCommitHook([this] {
            for (store::ManagedObject* object : context().insertedObjects()) {
                if (dynamic_cast<ScreenCaptureElementItem*>(object))
                    return false;
            }
            return true;
        });
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        // A new diary starts unsaved.
        QVERIFY(m_fixture->save());
        m_grabber = std::make_shared<FakeGrabber>();
        appkit::ScreenGrabber::setShared(m_grabber);
        m_sounds = std::make_shared<RecordingSoundBackend>();
        appkit::SoundLibrary::setBackend(m_sounds);
        m_beeps = 0;
        appkit::setBeepHandler([this] { ++m_beeps; });
        node()->setValue(QVariant(), ScreenCaptureStoring::lastCaptureKey);
    }

    void cleanup()
    {
        appkit::setBeepHandler({});
        appkit::ScreenGrabber::setShared(nullptr);
        appkit::SoundLibrary::setBackend(nullptr);
        m_fixture.reset();
    }

    // Each capture goes to the end of today's element, made when missing, with its preview; it
    // is saved, and "LastCapture" says when.
    void capturesAreStoredAtTheEndOfToday()
    {
        const QDateTime before = DateAdditions::currentDiaryDate();
        const QByteArray first = sampleimages::jpeg({1280, 800}, Qt::darkGreen);
        const QByteArray second = sampleimages::jpeg({640, 480}, Qt::darkRed);
        foundation::Error error;
        QVERIFY2(ScreenCaptureStoring::storeCapturedData(diary(), first, &error), qPrintable(error.description()));
        QVERIFY(ScreenCaptureStoring::storeCapturedData(diary(), second));
        const QDateTime noted = lastCapture().toDateTime();
        QVERIFY(noted >= before.addMSecs(-1) && noted <= DateAdditions::currentDiaryDate().addMSecs(1));
        QVERIFY(!context().hasChanges());
        QCOMPARE(m_beeps, 0);

        m_fixture->reopen();
        Day* today = diary()->dayWithDate(DateAdditions::currentDiaryDate(), false);
        QVERIFY(today);
        const QList<ScreenCaptureElementItem*> items = today->screenCaptureElement()->sortedItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0)->index(), std::optional<qint64>(0));
        QCOMPARE(items.at(1)->index(), std::optional<qint64>(1));
        QCOMPARE(items.at(0)->file()->readData(), first);
        QCOMPARE(items.at(1)->file()->readData(), second);
        QCOMPARE(QImage::fromData(items.at(0)->thumbnailFile()->readData(), "jpeg").size(), QSize(100, 62));
        QCOMPARE(QImage::fromData(items.at(1)->thumbnailFile()->readData(), "jpeg").size(), QSize(100, 75));
        QCOMPARE(items.at(0)->file()->extension(), QStringLiteral("jpg"));
        QCOMPARE(items.at(0)->thumbnailFile()->extension(), QStringLiteral("jpg"));
        QVERIFY(items.at(0)->date() >= before.addMSecs(-1));
        QCOMPARE(storedFiles().size(), 4);
    }

    // Unsaved changes of others are saved before the capture, and a failed capture keeps them.
    void othersChangesAreSavedFirstAndSurviveAFailure()
    {
        Bookmark* bookmark = Bookmark::insert(&context());
        bookmark->setDiary(diary());
        bookmark->setTitle(QStringLiteral("kept"));
        refuseSavingCaptures();
        foundation::Error error;
        QVERIFY(!ScreenCaptureStoring::storeCapturedData(diary(), sampleimages::jpeg({200, 100}), &error));
        QVERIFY(error);
        QCOMPARE(m_beeps, 0);
        context().setEditorCommitHook({});
        verifyNothingStored();
        const QList<Bookmark*> bookmarks = ContextAdditions::fetchObjectsOf<Bookmark>(context(), {});
        QCOMPARE(bookmarks.size(), 1);
        QCOMPARE(bookmarks.first()->title(), QStringLiteral("kept"));
    }

    // When the changes of others cannot be saved, the capture is refused and they stay as they were.
    void aCaptureIsRefusedWhileOthersChangesCannotBeSaved()
    {
        Bookmark* bookmark = Bookmark::insert(&context());
        bookmark->setDiary(diary());
        context().setEditorCommitHook([] { return false; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unsaved changes could not be saved before storing the capture")));
        QVERIFY(!ScreenCaptureStoring::storeCapturedData(diary(), sampleimages::jpeg({200, 100})));
        QVERIFY(bookmark->isInserted() && bookmark->isValid());
        QCOMPARE(context().insertedObjects(), QList<store::ManagedObject*>{bookmark});
        QVERIFY(!lastCapture().isValid());
        context().setEditorCommitHook({});
        QVERIFY(storedFiles().isEmpty());
    }

    // Refused data stores nothing and leaves "LastCapture" alone.
    void dataThatIsNoCaptureIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no picture") << QByteArrayLiteral("GET / HTTP/1.0");
        QTest::newRow("a picture's first bytes") << sampleimages::jpeg({300, 200}).left(40);
        QTest::newRow("a header claiming a giant") << sampleimages::pngClaimingAHugeSize();
        QTest::newRow("beyond the size limit") << sampleimages::jpeg({16, 16}) + QByteArray(ScreenCaptureStoring::maximumCapturedDataSize, '\0');
    }
    void dataThatIsNoCaptureIsRefused()
    {
        QFETCH(QByteArray, data);
        foundation::Error error;
        QVERIFY(!ScreenCaptureStoring::storeCapturedData(diary(), data, &error));
        QVERIFY(error);
        verifyNothingStored();
    }

    // A save that fails after the capture was added rolls it back: the item, its file objects
    // and the bytes already written all go.
    void aFailedSaveLeavesNothingBehind()
    {
        diary()->currentDay()->screenCaptureElement();
        QVERIFY(m_fixture->save());
        refuseSavingCaptures();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the capture could not be saved")));
        QVERIFY(!ScreenCaptureStoring::storeCapturedData(diary(), sampleimages::jpeg({640, 400})));
        QVERIFY(storedFiles().isEmpty());
        context().setEditorCommitHook({});
        verifyNothingStored();
    }

    // The capture taken for today flashes and sounds; a capture that fails beeps and stores nothing.
    void capturingIntoTodayStoresTheScreen()
    {
        QVERIFY(ScreenCaptureStoring::captureIntoToday(diary(), QRectF(0, 0, 320, 200)));
        QCOMPARE(m_grabber->requests().size(), 1);
        QCOMPARE(m_grabber->requests().first().rect, QRect(0, 0, 320, 200));
        QCOMPARE(m_sounds->played(), QStringList{QStringLiteral("ScreenCaptureSound.aiff")});
        QCOMPARE(m_beeps, 0);
        QVERIFY(lastCapture().isValid());
        const QList<ScreenCaptureElementItem*> captures = storedCaptures();
        QCOMPARE(captures.size(), 1);
        QCOMPARE(QImage::fromData(captures.first()->file()->readData(), "jpeg").size(), QSize(320, 200));
    }

    void aFailedCaptureBeepsAndStoresNothing()
    {
        m_grabber->failure = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("The screen could not be captured")));
        QVERIFY(!ScreenCaptureStoring::captureIntoToday(diary()));
        QCOMPARE(m_beeps, 1);
        verifyNothingStored();
    }

    void aFailedStoreAfterACaptureBeeps()
    {
        refuseSavingCaptures();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the capture could not be saved")));
        QVERIFY(!ScreenCaptureStoring::captureIntoToday(diary(), QRectF(0, 0, 64, 64)));
        QCOMPARE(m_beeps, 1);
        context().setEditorCommitHook({});
        verifyNothingStored();
    }

    // The helper's own capture adds to the element it is given and leaves the saving to its caller.
    void helperCapturesAddToTheElementWithoutSaving()
    {
        ScreenCaptureElement* element = diary()->currentDay()->screenCaptureElement();
        QVERIFY(m_fixture->save());
        ScreenCaptureElementItem* first = ScreenCaptureHelper::captureScreenRect(QRectF(0, 0, 200, 100), element);
        ScreenCaptureElementItem* second = ScreenCaptureHelper::captureScreen(element);
        QVERIFY(first && second);
        QCOMPARE(first->index(), std::optional<qint64>(0));
        QCOMPARE(second->index(), std::optional<qint64>(1));
        QVERIFY(first->isInserted() && context().hasChanges());
        QCOMPARE(m_sounds->played().size(), 2);
        QVERIFY(!lastCapture().isValid());

        m_grabber->failure = true;
        foundation::Error error;
        QVERIFY(!ScreenCaptureHelper::captureScreen(element, &error));
        QCOMPARE(error.localizedDescription(), QStringLiteral("The screen could not be captured."));
        QCOMPARE(element->items().size(), 2);
    }
};

LORVENDALE_TEST_MAIN(ScreenCaptureStoringTest)
#include "tst_screencapturestoring.moc"
