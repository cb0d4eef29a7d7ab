#include "support/TestEnvironment.h"

#include "MacOS/collectors/importing/DaemonElementImporter.h"

#include "Core/configuration/ElementConfigurationNode.h"

#include <QUuid>
#include <QtTest>

class DaemonElementImporterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void baseOperationsAreNotImplementedButLetTheImportGoOn()
    {
        ElementConfigurationNode node(QStringLiteral("Importing") + QUuid::createUuid().toString(QUuid::Id128));
        DaemonElementImporter importer(&node);
        QCOMPARE(importer.configuration(), &node);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": 'copyChangesFromDiary:toDiary:' not implemented$")));
        QVERIFY(importer.copyChangesFromDiary(nullptr, nullptr));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": 'mergeFromDiary:intoDiary:' not implemented$")));
        QVERIFY(importer.mergeFromDiary(nullptr, nullptr));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": 'handleImportConfirmation:' not implemented$")));
        QVERIFY(importer.handleImportConfirmation(QStringLiteral("confirmed")));
    }

    void disposeForgetsTheNodeAndLeavesItToItsOtherHolders()
    {
        ElementConfigurationNode node(QStringLiteral("Importing") + QUuid::createUuid().toString(QUuid::Id128));
        DaemonElementImporter importer(&node);
        importer.dispose();
        QCOMPARE(importer.configuration(), nullptr);
        QVERIFY(!node.isDisposed());
        node.setValue(QStringLiteral("still here"), QStringLiteral("Probe"));
        QCOMPARE(node.value(QStringLiteral("Probe")).toString(), QStringLiteral("still here"));
    }
};

LORVENDALE_TEST_CORE_MAIN(DaemonElementImporterTest)
#include "tst_daemonelementimporter.moc"
