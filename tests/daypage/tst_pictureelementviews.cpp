// The picture elements as their boxes on the day page show them: order, deletion, drops, empty views and the thumbnails
// of a day with many photos.
#include "DayPageFixture.h"
#include "ListViewFixture.h"
#include "capture/CaptureFakes.h"
#include "images/SampleImages.h"
#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "Core/dates/DiaryClock.h"
#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/capture/ScreenCaptureHelper.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/collectors/images/CameraImageHelper.h"
#include "MacOS/collectors/images/PhotoImportHelper.h"
#include "MacOS/daypage/images/CameraImageViewController.h"
#include "MacOS/daypage/images/PhotoElementViewController.h"
#include "MacOS/daypage/images/PictureElementViews.h"
#include "MacOS/daypage/images/PictureEmptyTextField.h"
#include "MacOS/daypage/images/PictureOrder.h"
#include "MacOS/daypage/images/ScreenCaptureElementViewController.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/Sound.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Range.h"
#include "platform/objectstore/Context.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(PictureKind)

using daypagetest::DayPageFixture;
using daypagetest::day;

namespace {

QString controllerClassOf(PictureKind kind)
{
    switch (kind) {
    case PictureKind::CameraImages:
        return QStringLiteral("CameraImageViewController");
    case PictureKind::ScreenCaptures:
        return QStringLiteral("ScreenCaptureElementViewController");
    case PictureKind::Photos:
        break;
    }
    return QStringLiteral("PhotoElementViewController");
}

Element* pictureElement(Day* day, PictureKind kind)
{
    return day->elementOfClass(PictureKinds::elementClass(kind), Day::Creation::CreateIfMissing);
}

// Adds a picture of the colour to the element, through the kind's own helper.
store::ManagedObject* addPicture(PictureKind kind, Element* element, const QColor& colour, const QString& name = QStringLiteral("photo.jpg"))
{
    const QByteArray jpeg = sampleimages::jpeg(QSize(320, 240), colour);
    switch (kind) {
    case PictureKind::CameraImages:
        return CameraImageHelper::createElement(dynamic_cast<CameraImageElement*>(element), jpeg, foundation::NotFound);
    case PictureKind::ScreenCaptures:
        return ScreenCaptureHelper::importImageData(jpeg, dynamic_cast<ScreenCaptureElement*>(element), foundation::NotFound);
    case PictureKind::Photos:
        break;
    }
    return PhotoImportHelper::importImage(sampleimages::plain(QSize(320, 240), colour), dynamic_cast<PhotoElement*>(element), foundation::NotFound, name);
}

// The items of the element in their stored order.
QList<store::ManagedObject*> orderedItems(Element* element)
{
    QList<store::ManagedObject*> items = element->toMany(QStringLiteral("items"));
    std::sort(items.begin(), items.end(), [](store::ManagedObject* a, store::ManagedObject* b) {
        return a->value(QStringLiteral("index")).toLongLong() < b->value(QStringLiteral("index")).toLongLong();
    });
    return items;
}

QStringList names(const QList<store::ManagedObject*>& items)
{
    QStringList result;
    for (store::ManagedObject* item : items)
        result.append(item->value(QStringLiteral("name")).toString());
    return result;
}

QList<qint64> storedIndexes(const QList<store::ManagedObject*>& items)
{
    QList<qint64> result;
    for (store::ManagedObject* item : items)
        result.append(item->value(QStringLiteral("index")).toLongLong());
    return result;
}

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& data)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The thumbnails the browser shows, in its order, and those of the items in their stored order.
QStringList shownThumbnails(KSImageBrowser& browser)
{
    QStringList paths;
    for (quint32 index = 0; index < browser.numberOfItems(); ++index) {
        QString path;
        browser.dataSource()->imageBrowserImageOrPathOfItemAtIndex(browser, nullptr, &path, index);
        paths.append(path);
    }
    return paths;
}

QStringList thumbnailsOf(const QList<store::ManagedObject*>& items)
{
    QStringList paths;
    for (const store::ManagedObject* item : items)
        paths.append(PictureKinds::thumbnailPath(item));
    return paths;
}

std::unique_ptr<QMimeData> filesDrag(const QStringList& paths)
{
    auto contents = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    contents->setUrls(urls);
    return contents;
}

} // namespace

class PictureElementViewsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DayPageFixture> m_fixture;
    std::shared_ptr<capturetest::RecordingSoundBackend> m_sounds;

    std::unique_ptr<daypagetest::ShownElementView> m_shown;

    // The day's element of the kind in a window of its own, as its box on the page shows it.
    PictureElementViewController* shownView(const QDateTime& date, PictureKind kind)
    {
        m_shown.reset();
        m_shown = std::make_unique<daypagetest::ShownElementView>(controllerClassOf(kind), pictureElement(dayOf(date), kind));
        if (!QTest::qWaitForWindowExposed(m_shown->window()))
            qWarning("the view did not show");
        return m_shown->controller<PictureElementViewController>();
    }
    QWidget* shownWindow() const { return m_shown->window(); }

    Day* dayOf(const QDateTime& date) { return m_fixture->diary()->dayWithDate(date); }

    // A day with photos named after the colours, saved.
    Element* photosOn(const QDateTime& date, const QStringList& colours)
    {
        Element* element = pictureElement(dayOf(date), PictureKind::Photos);
        for (const QString& colour : colours)
            addPicture(PictureKind::Photos, element, QColor(colour), colour);
        if (!ContextAdditions::save(m_fixture->context()))
            qFatal("the photos could not be saved");
        return element;
    }

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registerPictureElementViewClasses(registry);
        m_sounds = std::make_shared<capturetest::RecordingSoundBackend>();
        appkit::SoundLibrary::setBackend(m_sounds);
    }
    void cleanupTestCase() { appkit::SoundLibrary::setBackend(nullptr); }
    void init() { m_fixture = std::make_unique<DayPageFixture>(); }
    void cleanup()
    {
        KSImageBrowser::setImageReadObserver({});
        m_shown.reset();
        m_fixture.reset();
    }

    void movedOrder_data()
    {
        QTest::addColumn<QList<quint32>>("moved");
        QTest::addColumn<quint32>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one item forward, before the anchor") << QList<quint32>{0} << 3u << "BCADEF";
        QTest::newRow("one item backward") << QList<quint32>{4} << 1u << "AEBCDF";
        QTest::newRow("target at the end appends") << QList<quint32>{1} << 6u << "ACDEFB";
        QTest::newRow("target past the end appends") << QList<quint32>{1, 2} << 40u << "ADEFBC";
        QTest::newRow("scattered items keep their order") << QList<quint32>{4, 0} << 3u << "BCAEDF";
        QTest::newRow("scattered items, anchor among them") << QList<quint32>{4, 0, 2} << 2u << "BDACEF";
        QTest::newRow("anchor among the moved keeps the target") << QList<quint32>{1, 2} << 2u << "ADBCEF";
        QTest::newRow("anchor moved, target never past the end") << QList<quint32>{3, 4, 5} << 5u << "ABCDEF";
        QTest::newRow("indexes out of range are left out") << QList<quint32>{9} << 0u << "ABCDEF";
    }
    void movedOrder()
    {
        QFETCH(QList<quint32>, moved);
        QFETCH(quint32, target);
        QFETCH(QString, expected);
        const QList<QChar> items{'A', 'B', 'C', 'D', 'E', 'F'};
        const QList<QChar> result = PictureOrder::movedOrder(items, moved, target);
        QCOMPARE(QString(result.constData(), result.size()), expected);
    }

    void reorderingRenumbersTheElementAndSurvivesReload()
    {
        const QDateTime date = day(2022, 5, 3);
        Element* element = photosOn(date, {"red", "green", "blue", "white"});
        {
                PictureElementViewController* view = shownView(date, PictureKind::Photos);
            QVERIFY(view);
            PictureBrowser* browser = view->imageBrowser();
            QCOMPARE(browser->numberOfItems(), 4u);
            QCOMPARE(view->summaryLine(), QStringLiteral("4"));
            // Blue and white dragged before green.
            QVERIFY(browser->dataSource()->imageBrowserMoveItemsAtIndexes(*browser, {2, 3}, 1));
            QCOMPARE(browser->shownTitleAtIndex(1), QStringLiteral("blue"));
            QCOMPARE(names(orderedItems(element)), (QStringList{"red", "blue", "white", "green"}));
            QCOMPARE(storedIndexes(orderedItems(element)), (QList<qint64>{0, 1, 2, 3}));
        }
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        m_shown.reset();
        m_fixture.reset();
        m_fixture = std::make_unique<DayPageFixture>();
        PictureBrowser* browser = shownView(date, PictureKind::Photos)->imageBrowser();
        QStringList shown;
        for (quint32 index = 0; index < browser->numberOfItems(); ++index)
            shown.append(browser->shownTitleAtIndex(index));
        QCOMPARE(shown, (QStringList{"red", "blue", "white", "green"}));
    }

    void picturesAddedWhileShownTakeTheirStoredPlace_data()
    {
        QTest::addColumn<PictureKind>("kind");
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("camera pictures") << PictureKind::CameraImages << day(2022, 7, 1);
        QTest::newRow("screen captures") << PictureKind::ScreenCaptures << day(2022, 7, 2);
        QTest::newRow("photos") << PictureKind::Photos << day(2022, 7, 3);
    }
    void picturesAddedWhileShownTakeTheirStoredPlace()
    {
        QFETCH(PictureKind, kind);
        QFETCH(QDateTime, date);
        Element* element = pictureElement(dayOf(date), kind);
        addPicture(kind, element, Qt::red, QStringLiteral("red"));
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        PictureBrowser* browser = shownView(date, kind)->imageBrowser();

        // As a capture, the camera sheet or the open panel adds them: at the end, then in between.
        addPicture(kind, element, Qt::green, QStringLiteral("green"));
        m_fixture->context().processPendingChanges();
        QCOMPARE(browser->numberOfItems(), 2u);
        QCOMPARE(shownThumbnails(*browser), thumbnailsOf(orderedItems(element)));
        QVERIFY(PictureKinds::storeImage(kind, element, sampleimages::plain(QSize(40, 30), Qt::blue), 1));
        m_fixture->context().processPendingChanges();
        QCOMPARE(browser->numberOfItems(), 3u);
        QCOMPARE(shownThumbnails(*browser), thumbnailsOf(orderedItems(element)));
    }

    void deletion_data()
    {
        QTest::addColumn<PictureKind>("kind");
        QTest::addColumn<bool>("trashSound");
        QTest::newRow("camera pictures, silently") << PictureKind::CameraImages << false;
        QTest::newRow("screen captures") << PictureKind::ScreenCaptures << true;
        QTest::newRow("photos") << PictureKind::Photos << true;
    }
    void deletion()
    {
        QFETCH(PictureKind, kind);
        QFETCH(bool, trashSound);
        const QDateTime date = day(2022, 5, 4);
        Element* element = pictureElement(dayOf(date), kind);
        QList<store::ManagedObject*> items;
        for (const char* colour : {"red", "green", "blue"})
            items.append(addPicture(kind, element, QColor(colour)));
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        const QStringList filesBefore = {PictureKinds::picturePath(items.at(0)), PictureKinds::thumbnailPath(items.at(2))};

        PictureBrowser* browser = shownView(date, kind)->imageBrowser();
        QWidget* window = shownWindow();

        // Nothing selected: no question.
        browser->clearSelection();
        browser->deleteRequested();
        QVERIFY(!appkit::attachedSheet(window));

        browser->setSelectedIndexes({0, 2});
        browser->deleteRequested();
        QTRY_VERIFY(appkit::attachedSheet(window));
        QPushButton* confirm = daypagetest::sheetButton(window, QStringLiteral("Delete"));
        QVERIFY(confirm);
        const qsizetype soundsBefore = m_sounds->played().size();
        confirm->click();
        QTRY_VERIFY(!appkit::attachedSheet(window));
        QCOMPARE(element->toMany(QStringLiteral("items")).size(), 1);
        QCOMPARE(browser->numberOfItems(), 1u);
        QCOMPARE(m_sounds->played().mid(soundsBefore).contains(QStringLiteral("DragToTrash")), trashSound);
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        for (const QString& path : filesBefore)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
    }

    void questionActsOnTheItemsAskedAbout()
    {
        // A picture that arrives while the question is open moves the positions; the ones
        // asked about go, no other.
        const QDateTime date = day(2022, 5, 5);
        Element* element = photosOn(date, {"red", "green", "blue"});
        PictureBrowser* browser = shownView(date, PictureKind::Photos)->imageBrowser();
        browser->setSelectedIndexes({1});
        browser->deleteRequested();
        QTRY_VERIFY(appkit::attachedSheet(shownWindow()));
        auto* photos = dynamic_cast<PhotoElement*>(element);
        PhotoImportHelper::importImage(sampleimages::plain(QSize(20, 20), Qt::black), photos, 0, QStringLiteral("black"));
        m_fixture->context().processPendingChanges();
        daypagetest::sheetButton(shownWindow(), QStringLiteral("Delete"))->click();
        QTRY_VERIFY(!appkit::attachedSheet(shownWindow()));
        QCOMPARE(names(orderedItems(element)), (QStringList{"black", "red", "blue"}));
    }

    void drops_data()
    {
        QTest::addColumn<PictureKind>("kind");
        QTest::addColumn<bool>("startEmpty");
        QTest::addColumn<QDateTime>("date");
        // Past days: drops do not depend on the day.
        QTest::newRow("photos on a filled element") << PictureKind::Photos << false << day(2021, 11, 2);
        QTest::newRow("camera pictures on a filled element") << PictureKind::CameraImages << false << day(2021, 11, 3);
        QTest::newRow("screen captures on an empty element") << PictureKind::ScreenCaptures << true << day(2021, 11, 4);
        QTest::newRow("photos on an empty element") << PictureKind::Photos << true << day(2021, 11, 5);
    }
    void drops()
    {
        QFETCH(PictureKind, kind);
        QFETCH(bool, startEmpty);
        QTemporaryDir folder;
        const QString b = writeFile(folder, QStringLiteral("b.png"), sampleimages::encoded(sampleimages::plain(QSize(40, 30), Qt::blue), "png"));
        const QString a = writeFile(folder, QStringLiteral("a.jpg"), sampleimages::jpeg(QSize(40, 30), Qt::yellow));
        const QString c = writeFile(folder, QStringLiteral("c.txt"), "not a picture");

        QFETCH(QDateTime, date);
        Element* element = pictureElement(dayOf(date), kind);
        if (!startEmpty) {
            addPicture(kind, element, Qt::red, QStringLiteral("first"));
            addPicture(kind, element, Qt::green, QStringLiteral("last"));
        }
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        PictureElementViewController* view = shownView(date, kind);
        QVERIFY(view);
        PictureDraggingDestination* destination = view->draggingDestination();
        const std::unique_ptr<QMimeData> contents = filesDrag({b, a, c});
        QCOMPARE(destination->draggingEntered(*contents), Qt::CopyAction);

        QSignalSpy arrived(view->imageBrowser(), &KSImageBrowser::imagesLoaded);
        if (startEmpty) {
            // The empty element shows the empty line, which takes the drop.
            auto* field = qobject_cast<PictureEmptyTextField*>(view->visibleView());
            QVERIFY(field);
            QVERIFY(field->acceptDrops());
            QVERIFY(destination->performDragOperation(*contents));
        } else {
            // Dropped between the two pictures.
            PictureBrowser* browser = view->imageBrowser();
            const QRect second = browser->visualRect(browser->model()->index(1, 0));
            QCOMPARE(browser->dropIndexAt(second.topLeft() + QPoint(3, 10)), 1u);
            QDragEnterEvent enter(second.topLeft() + QPoint(3, 10), Qt::CopyAction, contents.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(browser->viewport(), &enter);
            QVERIFY(enter.isAccepted());
            QCOMPARE(browser->currentDragDestinationIndex(), 1u);
            QDropEvent drop(QPointF(second.topLeft() + QPoint(3, 10)), Qt::CopyAction, contents.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(browser->viewport(), &drop);
            QVERIFY(drop.isAccepted());
        }
        const QList<store::ManagedObject*> items = orderedItems(element);
        QCOMPARE(items.size(), startEmpty ? 2 : 4);
        const int first = startEmpty ? 0 : 1;
        // a.jpg before b.png, where the drop went, two seconds apart.
        const QDateTime aDate = PictureKinds::itemDate(kind, items.at(first));
        QCOMPARE(PictureKinds::itemDate(kind, items.at(first + 1)), aDate.addSecs(2));
        QImage firstPicture(PictureKinds::picturePath(items.at(first)));
        QCOMPARE(firstPicture.pixelColor(5, 5).red() > 200 && firstPicture.pixelColor(5, 5).green() > 200, true);
        if (kind == PictureKind::Photos)
            QCOMPARE(names({items.at(first), items.at(first + 1)}), (QStringList{"a.jpg", "b.png"}));
        if (!startEmpty)
            QCOMPARE(PictureKinds::itemDate(kind, items.last()).isValid(), true);
        QCOMPARE(storedIndexes(items), startEmpty ? (QList<qint64>{0, 1}) : (QList<qint64>{0, 1, 2, 3}));
        QTRY_COMPARE(view->summaryLine(), QString::number(items.size()));
    }

    void refusedAndFailingDrops()
    {
        QTemporaryDir folder;
        const QString good = writeFile(folder, QStringLiteral("1-good.png"), sampleimages::encoded(sampleimages::plain(QSize(20, 20), Qt::red), "png"));
        const QString fake = writeFile(folder, QStringLiteral("2-fake.png"), "this is text dressed as a picture");
        const QString later = writeFile(folder, QStringLiteral("3-later.png"), sampleimages::encoded(sampleimages::plain(QSize(20, 20), Qt::blue), "png"));
        const QString text = writeFile(folder, QStringLiteral("notes.txt"), "text");
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.png")));
        const QString fifo = folder.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        const QDateTime date = day(2021, 12, 3);
        Element* element = pictureElement(dayOf(date), PictureKind::Photos);
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        PictureDraggingDestination* destination = shownView(date, PictureKind::Photos)->draggingDestination();

        // Neither text, a folder nor a pipe counts as a picture; none of them is read.
        QCOMPARE(destination->draggingEntered(*filesDrag({text, folder.filePath(QStringLiteral("folder.png")), fifo})), Qt::IgnoreAction);
        QVERIFY(destination->performDragOperation(*filesDrag({fifo, text})));
        QCOMPARE(element->toMany(QStringLiteral("items")).size(), 0);

        // A file that only claims to be a picture ends the drop; what came before stays.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create item for file '.*2-fake.png'")));
        QVERIFY(!destination->performDragOperation(*filesDrag({later, fake, good})));
        QCOMPARE(names(orderedItems(element)), QStringList{"1-good.png"});

        // A list without pictures that also carries image data is taken, and adds nothing.
        std::unique_ptr<QMimeData> both = filesDrag({text});
        both->setImageData(sampleimages::plain(QSize(10, 10), Qt::green));
        QCOMPARE(destination->draggingEntered(*both), Qt::CopyAction);
        QVERIFY(destination->performDragOperation(*both));
        QCOMPARE(element->toMany(QStringLiteral("items")).size(), 1);
    }

    void imageDataDrops_data()
    {
        QTest::addColumn<PictureKind>("kind");
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("photos") << PictureKind::Photos << day(2021, 12, 4);
        QTest::newRow("camera pictures") << PictureKind::CameraImages << day(2021, 12, 5);
        QTest::newRow("screen captures") << PictureKind::ScreenCaptures << day(2021, 12, 6);
    }
    void imageDataDrops()
    {
        QFETCH(PictureKind, kind);
        QFETCH(QDateTime, date);
        Element* element = pictureElement(dayOf(date), kind);
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        PictureDraggingDestination* destination = shownView(date, kind)->draggingDestination();

        QMimeData nothing;
        nothing.setText(QStringLiteral("just words"));
        QCOMPARE(destination->draggingEntered(nothing), Qt::IgnoreAction);

        // Image data as another program offers it: encoded under a picture type.
        QMimeData contents;
        contents.setData(QStringLiteral("image/png"), sampleimages::encoded(sampleimages::plain(QSize(64, 48), Qt::magenta), "png"));
        QCOMPARE(destination->draggingEntered(contents), Qt::CopyAction);
        QVERIFY(destination->performDragOperation(contents));
        const QList<store::ManagedObject*> items = orderedItems(element);
        QCOMPARE(items.size(), 1);
        QFile stored(PictureKinds::picturePath(items.first()));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY2(stored.read(3) == QByteArray::fromHex("ffd8ff"), "stored as JPEG");
        if (kind == PictureKind::Photos)
            QCOMPARE(items.first()->value(QStringLiteral("name")).toString(), QStringLiteral("Image"));
        else
            QVERIFY(PictureKinds::itemDate(kind, items.first()).isValid());
    }

    void openPanelAddsChosenPhotosUntilTheFirstFailure()
    {
        QTemporaryDir folder;
        const QString good = writeFile(folder, QStringLiteral("good.png"), sampleimages::encoded(sampleimages::plain(QSize(20, 20), Qt::red), "png"));
        const QString fake = writeFile(folder, QStringLiteral("fake.jpg"), "words, not a picture");
        const QString later = writeFile(folder, QStringLiteral("later.png"), sampleimages::encoded(sampleimages::plain(QSize(20, 20), Qt::blue), "png"));
        const QDateTime date = day(2022, 5, 9);
        Element* element = photosOn(date, {"white"});
        auto* view = qobject_cast<PhotoElementViewController*>(shownView(date, PictureKind::Photos));
        QVERIFY(view);
        QWidget* window = shownWindow();

        view->openPanelDidEnd(0, {good});
        QCOMPARE(names(orderedItems(element)), QStringList{"white"});

        view->openPanelDidEnd(1, {good, fake, later});
        QCOMPARE(names(orderedItems(element)), (QStringList{"white", "good.png"}));
        QTRY_VERIFY(appkit::attachedSheet(window));
        QStringList texts;
        for (const QLabel* label : appkit::attachedSheet(window)->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY2(texts.contains(QStringLiteral("The picture could not be loaded.")), qPrintable(texts.join(QLatin1Char('|'))));
        QPushButton* ok = daypagetest::sheetButton(window, QStringLiteral("OK"));
        QVERIFY(ok);
        ok->click();
        QTRY_VERIFY(!appkit::attachedSheet(window));
    }

    void dragOutCarriesPicturesNotThumbnails()
    {
        const QDateTime date = day(2022, 5, 6);
        Element* element = photosOn(date, {"red", "green"});
        PictureBrowser* browser = shownView(date, PictureKind::Photos)->imageBrowser();
        QMimeData contents;
        QVERIFY(browser->dataSource()->imageBrowserWriteItemsAtIndexes(*browser, {0, 1}, contents));
        const QList<store::ManagedObject*> items = orderedItems(element);
        QCOMPARE(contents.urls(), (QList<QUrl>{QUrl::fromLocalFile(PictureKinds::picturePath(items.at(0))),
                                              QUrl::fromLocalFile(PictureKinds::picturePath(items.at(1)))}));
    }

    void previewShowsTheFullPicture()
    {
        const QDateTime date = day(2022, 5, 8);
        photosOn(date, {"red", "green"});
        PictureBrowser* browser = shownView(date, PictureKind::Photos)->imageBrowser();
        shownWindow()->activateWindow();
        browser->setFocus(Qt::MouseFocusReason);
        appkit::PreviewPanel* panel = appkit::PreviewPanel::sharedPreviewPanel();
        panel->orderOut();
        // Space with nothing selected shows nothing.
        browser->clearSelection();
        QTest::keyClick(browser, Qt::Key_Space);
        QVERIFY(!panel->isVisible());
        browser->setSelectedIndexes({1});
        QTest::keyClick(browser, Qt::Key_Space);
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(panel->currentPreviewItemIndex(), 1);
        QCOMPARE(panel->shownImage().size(), QSize(320, 240));
        const QColor shown = panel->shownImage().pixelColor(10, 10);
        QVERIFY2(shown.green() > 100 && shown.red() < 30 && shown.blue() < 30, "the second photo, green");
        panel->orderOut();
    }

    void keyboardFocusAndSelection()
    {
        const QDateTime date = day(2022, 5, 7);
        photosOn(date, {"red", "green"});
        PictureBrowser* browser = shownView(date, PictureKind::Photos)->imageBrowser();
        // The next field of the window, where Tab goes.
        QLineEdit next(shownWindow());
        next.show();
        shownWindow()->activateWindow();
        browser->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(browser->hasFocus());
        browser->setSelectedIndexes({1});
        // A menu or a sheet taking the keyboard keeps the selection; Tab leaves and clears it.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(browser, &popup);
        QCOMPARE(browser->selectedItemIndexes(), QList<quint32>{1});
        QTest::keyClick(browser, Qt::Key_Tab);
        QTRY_VERIFY(next.hasFocus());
        QVERIFY(browser->selectedItemIndexes().isEmpty());
    }

    void emptyViews_data()
    {
        QTest::addColumn<PictureKind>("kind");
        QTest::addColumn<bool>("today");
        QTest::addColumn<bool>("printing");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("addingShown");
        QTest::newRow("camera, today") << PictureKind::CameraImages << true << false << "EmptyViewToday" << true;
        QTest::newRow("camera, another day") << PictureKind::CameraImages << false << false << "EmptyViewOther" << false;
        QTest::newRow("camera, today printed") << PictureKind::CameraImages << true << true << "EmptyViewOther" << false;
        QTest::newRow("captures, today") << PictureKind::ScreenCaptures << true << false << "EmptyViewToday" << true;
        QTest::newRow("captures, another day") << PictureKind::ScreenCaptures << false << false << "EmptyViewOther" << false;
        QTest::newRow("photos, another day") << PictureKind::Photos << false << false << "EmptyViewToday" << true;
        QTest::newRow("photos, printed") << PictureKind::Photos << true << true << "EmptyViewOther" << false;
    }
    void emptyViews()
    {
        QFETCH(PictureKind, kind);
        QFETCH(bool, today);
        QFETCH(bool, printing);
        QFETCH(QString, shown);
        QFETCH(bool, addingShown);
        const QDateTime date = today ? DateAdditions::currentDiaryDateWithZeroTime() : day(2020, 2, 2);
        // The diary lives on between rows: start each one empty.
        pictureElement(dayOf(date), kind)->deleteContents();
        Element* element = pictureElement(dayOf(date), kind);
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        daypagetest::ShownElementView elementView(controllerClassOf(kind), element, printing);
        auto* view = elementView.controller<PictureElementViewController>();
        QVERIFY(view);
        QCOMPARE(view->visibleView()->objectName(), shown);
        QCOMPARE(view->addingControlsShown(), addingShown);
    }

    void atMidnightTheControlsLeaveYesterdaysPage_data()
    {
        QTest::addColumn<PictureKind>("kind");
        QTest::newRow("camera pictures") << PictureKind::CameraImages;
        QTest::newRow("screen captures") << PictureKind::ScreenCaptures;
    }
    void atMidnightTheControlsLeaveYesterdaysPage()
    {
        QFETCH(PictureKind, kind);
        const QDateTime evening = day(2022, 6, 14);
        QDateTime now = evening.addSecs(23 * 3600 + 59 * 60);
        CurrentDayDetector detector(DiaryClock([&now] { return now; }));
        pictureElement(dayOf(evening), kind)->deleteContents();
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        PictureElementViewController* view = shownView(evening, kind);
        QVERIFY(view);
        QWidget* browserBefore = view->imageBrowser();
        view->setDayDetector(detector);
        QVERIFY(view->addingControlsShown());
        QCOMPARE(view->visibleView()->objectName(), QStringLiteral("EmptyViewToday"));

        now = evening.addDays(1).addSecs(60);
        detector.check();
        QVERIFY(!view->addingControlsShown());
        QCOMPARE(view->visibleView()->objectName(), QStringLiteral("EmptyViewOther"));
        // The same view, not a reloaded page.
        QCOMPARE(view->imageBrowser(), browserBefore);
    }

    void manyPhotosOpenWithoutDecodingPicturesOnTheMainThread()
    {
        const QDateTime date = day(2022, 6, 1);
        Element* element = pictureElement(dayOf(date), PictureKind::Photos);
        for (int i = 0; i < 200; ++i)
            addPicture(PictureKind::Photos, element, QColor::fromHsv(i % 360, 200, 200), QStringLiteral("photo %1").arg(i));
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        QSet<QString> thumbnails;
        for (store::ManagedObject* item : element->toMany(QStringLiteral("items")))
            thumbnails.insert(PictureKinds::thumbnailPath(item));

        KSImageBrowser::clearImageCache();
        QMutex mutex;
        QStringList read;
        int onMainThread = 0;
        QThread* mainThread = QThread::currentThread();
        KSImageBrowser::setImageReadObserver([&](const QString& path) {
            const QMutexLocker lock(&mutex);
            read.append(path);
            if (QThread::currentThread() == mainThread)
                ++onMainThread;
        });
        PictureBrowser* browser = shownView(date, PictureKind::Photos)->imageBrowser();
        QCOMPARE(browser->numberOfItems(), 200u);
        QTRY_VERIFY(!browser->hasPendingImages());
        const QMutexLocker lock(&mutex);
        QCOMPARE(onMainThread, 0);
        QVERIFY(!read.isEmpty());
        for (const QString& path : std::as_const(read))
            QVERIFY2(thumbnails.contains(path), qPrintable(path));
        QVERIFY(!browser->shownImageAtIndex(0).isNull());
        QVERIFY(browser->shownImageAtIndex(0).width() <= 100);
    }
};

LORVENDALE_TEST_MAIN(PictureElementViewsTest)
#include "tst_pictureelementviews.moc"
