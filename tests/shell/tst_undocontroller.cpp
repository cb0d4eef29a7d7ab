#include "support/TestEnvironment.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/undo/UndoController.h"

#include <QApplication>
#include <QtTest>

namespace {

// A stand-in for a change the page makes to the diary: the change is made, then its undo is
// registered; every undo or redo registers its opposite.
struct Topics {
    QStringList names;

    void add(UndoController& controller, const QString& name, const QString& actionName)
    {
        names << name;
        controller.registerUndo(actionName, [this, name](UndoController& target) { remove(target, name); });
    }
    void remove(UndoController& controller, const QString& name)
    {
        names.removeAll(name);
        controller.registerUndo([this, name](UndoController& target) { add(target, name, QString()); });
    }
};

} // namespace

class UndoControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void undoAndRedoAlternateWithoutLimit()
    {
        UndoController controller;
        appkit::UndoManager* manager = controller.undoManager();
        QVERIFY(manager);
        Topics topics;
        topics.add(controller, QStringLiteral("Holiday"), QStringLiteral("Adding 1 topic"));
        QCoreApplication::processEvents();
        QCOMPARE(manager->undoActionName(), QStringLiteral("Adding 1 topic"));
        for (int round = 0; round < 4; ++round) {
            manager->undo();
            QVERIFY(topics.names.isEmpty());
            QCOMPARE(manager->redoActionName(), QStringLiteral("Adding 1 topic"));
            manager->redo();
            QCOMPARE(topics.names, QStringList{QStringLiteral("Holiday")});
            QCOMPARE(manager->undoActionName(), QStringLiteral("Adding 1 topic"));
        }
    }

    void changesOfOneEventUndoTogether()
    {
        UndoController controller;
        Topics topics;
        topics.add(controller, QStringLiteral("Work"), QStringLiteral("Adding 2 topics"));
        topics.add(controller, QStringLiteral("Sport"), QStringLiteral("Adding 2 topics"));
        controller.undoManager()->undo();
        QVERIFY(topics.names.isEmpty());
        controller.undoManager()->redo();
        QCOMPARE(topics.names.size(), 2);
    }

    void anEmptyNameStillRegisters()
    {
        UndoController controller;
        controller.registerUndo(QString(), [](UndoController&) {});
        QVERIFY(controller.undoManager()->canUndo());
        QCOMPARE(controller.undoManager()->undoActionName(), QString());
    }

    void afterDisposeNothingIsRegistered()
    {
        auto controller = std::make_unique<UndoController>();
        QPointer<appkit::UndoManager> manager = controller->undoManager();
        DisposeCenter::sharedCenter().dispose(controller.get());
        QCOMPARE(controller->undoManager(), nullptr);
        int runs = 0;
        controller->registerUndo(QStringLiteral("Lost"), [&](UndoController&) { ++runs; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!manager);
    }

    void aFailingStepLeavesTheManagerUsable()
    {
        UndoController controller;
        appkit::UndoManager* manager = controller.undoManager();
        controller.registerUndo([](UndoController&) { throw foundation::Exception(QStringLiteral("fetch error: gone")); });
        QCoreApplication::processEvents();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("undo step failed: fetch error: gone")));
        manager->undo();
        QVERIFY(!manager->isUndoing());
        QVERIFY(!manager->canUndo());
        int runs = 0;
        controller.registerUndo([&](UndoController&) { ++runs; });
        manager->undo();
        QCOMPARE(runs, 1);
    }

    void aStepOutlivingItsControllerDoesNothing()
    {
        appkit::UndoManager* manager = nullptr;
        int runs = 0;
        {
            auto controller = std::make_unique<UndoController>();
            controller->registerUndo([&](UndoController&) { ++runs; });
            manager = controller->undoManager();
            manager->setParent(nullptr);
        }
        manager->undo();
        QCOMPARE(runs, 0);
        delete manager;
    }
};

LORVENDALE_TEST_MAIN(UndoControllerTest)
#include "tst_undocontroller.moc"
