#include "support/TestEnvironment.h"

#include "platform/appkit/ArrayController.h"

#include <QApplication>
#include <QRandomGenerator>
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

// The content changed in place, as the lists of the day page change theirs.
class UpdatingController : public ArrayController {
public:
    using ArrayController::updateContent;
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

    void aContentChangedInPlaceIsArrangedAsAFreshOne_data()
    {
        // Sort keys in order, "-" before a descending one.
        QTest::addColumn<QStringList>("sortKeys");
        QTest::addColumn<bool>("filtered");
        QTest::newRow("by rank, many equal") << QStringList{"rank"} << false;
        QTest::newRow("by rank descending, filtered") << QStringList{"-rank"} << true;
        QTest::newRow("by rank, then name descending") << QStringList{"rank", "-name"} << true;
        QTest::newRow("unsorted") << QStringList{} << true;
    }

    void aContentChangedInPlaceIsArrangedAsAFreshOne()
    {
        QFETCH(QStringList, sortKeys);
        QFETCH(bool, filtered);
        QList<store::SortDescriptor> sort;
        for (const QString& key : std::as_const(sortKeys))
            sort.append({key.startsWith(QLatin1Char('-')) ? key.mid(1) : key, !key.startsWith(QLatin1Char('-'))});
        const store::Predicate filter = filtered ? store::Predicate::parse(QStringLiteral("deleted == NO")) : store::Predicate();
        UpdatingController controller;
        controller.setSortDescriptors(sort);
        controller.setFilterPredicate(filter);
        QRandomGenerator random(7);
        int made = 0;
        const auto some = [&](int count) {
            QVariantList objects;
            for (int i = 0; i < count; ++i, ++made)
                objects.append(entry(QStringLiteral("o%1").arg(made), int(random.bounded(6)), random.bounded(5) == 0));
            return objects;
        };
        controller.setContent(some(40));
        for (int round = 0; round < 30; ++round) {
            // Some leave (ranks picked at random), some join, some of them equal to those there.
            const int leavingRank = int(random.bounded(12));
            controller.updateContent([leavingRank](const QVariant& object) { return object.toMap().value(QStringLiteral("rank")).toInt() == leavingRank; },
                                     some(int(random.bounded(8))));
            ArrayController fresh;
            fresh.setSortDescriptors(sort);
            fresh.setFilterPredicate(filter);
            fresh.setContent(controller.content());
            QCOMPARE(names(controller.arrangedObjects()), names(fresh.arrangedObjects()));
        }
    }

    void aSelectionStaysWhileTheContentChangesInPlace()
    {
        UpdatingController controller;
        controller.setSortDescriptors({{QStringLiteral("rank"), true}});
        controller.setContent({entry("a", 1), entry("c", 3)});
        controller.setSelectedObjects({entry("c", 3)});
        QSignalSpy arranged(&controller, &ArrayController::arrangedObjectsChanged);
        QSignalSpy selection(&controller, &ArrayController::selectionChanged);
        controller.updateContent([](const QVariant& object) { return names({object}) == QStringList{"a"}; }, {entry("b", 2), entry("d", 0)});
        QCOMPARE(names(controller.arrangedObjects()), QStringList({"d", "b", "c"}));
        QCOMPARE(names(controller.selectedObjects()), QStringList{"c"});
        QCOMPARE(arranged.count(), 1);
        QCOMPARE(selection.count(), 1); // its index moved
        controller.updateContent([](const QVariant& object) { return names({object}) == QStringList{"c"}; }, {});
        QCOMPARE(names(controller.selectedObjects()), QStringList{"d"});
    }
};

LORVENDALE_TEST_MAIN(ArrayControllerTest)
#include "tst_arraycontroller.moc"
