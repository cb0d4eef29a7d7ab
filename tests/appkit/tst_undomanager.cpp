#include "support/TestEnvironment.h"

#include "platform/appkit/UndoManager.h"

#include <QApplication>
#include <QtTest>

using appkit::UndoManager;

// A counter whose every change registers its own reverse, as the program's undoable actions do:
// the change is made first, then its undo is registered.
struct Counter {
    explicit Counter(UndoManager& undoManager)
        : manager(undoManager)
    {
    }

    UndoManager& manager;
    int value = 0;
    QStringList log;

    void add(int amount, const QString& name = {})
    {
        value += amount;
        log << QStringLiteral("add %1").arg(amount);
        manager.registerUndo(this, [this, amount] { add(-amount); });
        if (!name.isNull())
            manager.setActionName(name);
    }
};

class UndoManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void undoRegistersIntoRedoAndRedoIntoUndo()
    {
        UndoManager manager;
        manager.setGroupsByEvent(false);
        Counter counter{manager};
        manager.beginUndoGrouping();
        counter.add(5, QStringLiteral("Add five"));
        manager.endUndoGrouping();
        QVERIFY(manager.canUndo());
        QVERIFY(!manager.canRedo());
        QCOMPARE(manager.undoActionName(), QStringLiteral("Add five"));

        for (int round = 0; round < 3; ++round) {
            manager.undo();
            QCOMPARE(counter.value, 0);
            QVERIFY(!manager.canUndo());
            QVERIFY(manager.canRedo());
            // The redo step keeps the name of the step it reverses.
            QCOMPARE(manager.redoActionName(), QStringLiteral("Add five"));
            manager.redo();
            QCOMPARE(counter.value, 5);
            QVERIFY(manager.canUndo());
            QVERIFY(!manager.canRedo());
            QCOMPARE(manager.undoActionName(), QStringLiteral("Add five"));
        }
    }

    void aNewActionForgetsWhatCouldBeRedone()
    {
        UndoManager manager;
        manager.setGroupsByEvent(false);
        Counter counter{manager};
        manager.beginUndoGrouping();
        counter.add(1);
        manager.endUndoGrouping();
        manager.undo();
        QVERIFY(manager.canRedo());
        manager.beginUndoGrouping();
        counter.add(2);
        manager.endUndoGrouping();
        QVERIFY(!manager.canRedo());
        QCOMPARE(counter.value, 2);
    }

    void registrationsOfOneEventUndoAsOneStep()
    {
        UndoManager manager;
        Counter counter{manager};
        counter.add(1);
        counter.add(2);
        manager.setActionName(QStringLiteral("Both"));
        QCOMPARE(manager.groupingLevel(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(manager.groupingLevel(), 0);
        counter.add(4);
        QCOMPARE(manager.undoActionName(), QString());

        // Undo closes the open group of this event first.
        manager.undo();
        QCOMPARE(counter.value, 3);
        QCOMPARE(manager.undoActionName(), QStringLiteral("Both"));
        manager.undo();
        QCOMPARE(counter.value, 0);
        QVERIFY(!manager.canUndo());
        manager.redo();
        QCOMPARE(counter.value, 3);
        // The actions of a group are undone last first.
        QCOMPARE(counter.log.mid(3, 2), (QStringList{QStringLiteral("add -4"), QStringLiteral("add -2")}));
    }

    void nestedGroupsUndoInsideTheirOuterGroup()
    {
        UndoManager manager;
        manager.setGroupsByEvent(false);
        Counter counter{manager};
        manager.beginUndoGrouping();
        counter.add(1);
        manager.beginUndoGrouping();
        counter.add(10);
        manager.endUndoGrouping();
        QCOMPARE(manager.groupingLevel(), 1);
        manager.endUndoGrouping();
        manager.undo();
        QCOMPARE(counter.value, 0);
        QVERIFY(!manager.canUndo());
    }

    void emptyGroupsAndDisabledRegistrationLeaveNothing()
    {
        UndoManager manager;
        manager.setGroupsByEvent(false);
        Counter counter{manager};
        manager.beginUndoGrouping();
        manager.endUndoGrouping();
        QVERIFY(!manager.canUndo());

        manager.disableUndoRegistration();
        manager.beginUndoGrouping();
        counter.add(3);
        manager.endUndoGrouping();
        manager.enableUndoRegistration();
        QVERIFY(!manager.canUndo());
        QCOMPARE(counter.value, 3);

        // Without an open group and without grouping by event nothing can be recorded.
        QTest::ignoreMessage(QtWarningMsg, "undo registration without an open group is ignored");
        counter.add(1);
        QVERIFY(!manager.canUndo());
    }

    void actionsOfATargetCanBeRemoved()
    {
        UndoManager manager;
        manager.setGroupsByEvent(false);
        Counter first{manager};
        Counter second{manager};
        manager.beginUndoGrouping();
        first.add(1);
        second.add(2);
        manager.endUndoGrouping();
        manager.beginUndoGrouping();
        first.add(3);
        manager.endUndoGrouping();
        manager.removeAllActionsWithTarget(&first);
        manager.undo();
        QCOMPARE(first.value, 4);
        QCOMPARE(second.value, 0);
        QVERIFY(!manager.canUndo());
    }

    void levelsOfUndoKeepTheNewestSteps()
    {
        UndoManager manager;
        manager.setGroupsByEvent(false);
        manager.setLevelsOfUndo(2);
        Counter counter{manager};
        for (int i = 1; i <= 3; ++i) {
            manager.beginUndoGrouping();
            counter.add(i);
            manager.endUndoGrouping();
        }
        manager.undo();
        manager.undo();
        QVERIFY(!manager.canUndo());
        QCOMPARE(counter.value, 1);
    }
};

LORVENDALE_TEST_MAIN(UndoManagerTest)
#include "tst_undomanager.moc"
