#include "support/TestEnvironment.h"

#include "platform/appkit/ArrayController.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

using appkit::ArrayController;

namespace {

QVariant entry(const QString& name, int rank, bool deleted = false)
{
    return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("rank"), rank}, {QStringLiteral("deleted"), deleted}};
}

QStringList names(const QVariantList& objects)
{
    QStringList result;
    for (const QVariant& object : objects)
        result.append(object.toMap().value(QStringLiteral("name")).toString());
    return result;
}

// An object that offers its values as properties.
class Song : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int duration MEMBER duration)
public:
    Song(QString title, int duration) : title(std::move(title)), duration(duration) {}
    QString title;
    int duration;
};

} // namespace

class ArrayControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filtersAndSorts()
    {
        ArrayController controller;
        controller.setContent({entry("c", 3), entry("a", 1), entry("gone", 0, true), entry("b", 2)});
        QCOMPARE(names(controller.arrangedObjects()), QStringList({"c", "a", "gone", "b"}));
        controller.setFilterPredicate(store::Predicate::parse(QStringLiteral("deleted == NO")));
        controller.setSortDescriptors({{QStringLiteral("rank"), false}});
        QCOMPARE(names(controller.arrangedObjects()), QStringList({"c", "b", "a"}));
        QCOMPARE(controller.content().size(), 4);

        // Properties of QObjects are keys too.
        Song longSong(QStringLiteral("long"), 300);
        Song shortSong(QStringLiteral("short"), 5);
        ArrayController songs;
        songs.setFilterPredicate(store::Predicate::withFormat(QStringLiteral("duration >= %@"), 10));
        songs.setContent({QVariant::fromValue<QObject*>(&shortSong), QVariant::fromValue<QObject*>(&longSong)});
        QCOMPARE(songs.arrangedObjects(), QVariantList{QVariant::fromValue<QObject*>(&longSong)});
    }

    void selectionFollowsItsObjects()
    {
        ArrayController controller;
        QSignalSpy arranged(&controller, &ArrayController::arrangedObjectsChanged);
        QSignalSpy selection(&controller, &ArrayController::selectionChanged);
        controller.setSortDescriptors({{QStringLiteral("rank"), true}});
        controller.setContent({entry("a", 1), entry("b", 2), entry("c", 3)});
        // Never empty while there are objects.
        QCOMPARE(controller.selectionIndex(), 0);
        QVERIFY(controller.setSelectionIndex(2));
        QVERIFY(!controller.setSelectionIndex(2));
        QCOMPARE(names(controller.selectedObjects()), QStringList{"c"});

        // Re-sorted: the same object stays selected at its new place.
        selection.clear();
        controller.setSortDescriptors({{QStringLiteral("rank"), false}});
        QCOMPARE(controller.selectionIndex(), 0);
        QCOMPARE(names(controller.selectedObjects()), QStringList{"c"});
        QCOMPARE(selection.count(), 1);

        // An object inserted before it moves it down; the insert becomes the selection.
        controller.setSortDescriptors({});
        controller.insertObject(entry("new", 9), 0);
        QCOMPARE(names(controller.arrangedObjects()).first(), QStringLiteral("new"));
        QCOMPARE(names(controller.selectedObjects()), QStringList{"new"});
        controller.setSelectsInsertedObjects(false);
        controller.setSelectedObjects({entry("b", 2)});
        controller.addObject(entry("last", 0));
        QCOMPARE(names(controller.selectedObjects()), QStringList{"b"});

        // Gone from the content: the first object, or nothing when empty selections are allowed.
        controller.removeObject(entry("b", 2));
        QCOMPARE(controller.selectionIndex(), 0);
        controller.setAvoidsEmptySelection(false);
        controller.setSelectionIndex(ArrayController::notFound);
        QCOMPARE(controller.selectionIndex(), ArrayController::notFound);
        controller.setContent({});
        QVERIFY(controller.selectedObjects().isEmpty());
        QVERIFY(arranged.count() >= 6);
    }
};

LORVENDALE_TEST_MAIN(ArrayControllerTest)
#include "tst_arraycontroller.moc"
