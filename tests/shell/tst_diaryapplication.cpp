#include "support/TestEnvironment.h"

#include "MacOS/shell/entry/DiaryApplication.h"
#include "platform/foundation/PropertyList.h"
#include "platform/kestromac/KSComponentCheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The application object of the main program and the component check it runs.
class DiaryApplicationTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString recordPath() const { return m_folder.filePath(QStringLiteral("record.plist")); }

private Q_SLOTS:
    void init() { QFile::remove(recordPath()); }

    void versionsThatServeTheBuild_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("compatible");
        QTest::newRow("same") << QStringLiteral("6.4.2") << QStringLiteral("6.4.2") << true;
        QTest::newRow("newer patch") << QStringLiteral("6.4.2") << QStringLiteral("6.4.3") << true;
        QTest::newRow("older patch") << QStringLiteral("6.4.2") << QStringLiteral("6.4.0") << true;
        QTest::newRow("newer minor") << QStringLiteral("6.4.2") << QStringLiteral("6.5.0") << true;
        QTest::newRow("older minor") << QStringLiteral("6.4.2") << QStringLiteral("6.3.9") << false;
        QTest::newRow("other major") << QStringLiteral("6.4.2") << QStringLiteral("5.15.2") << false;
        QTest::newRow("garbage") << QStringLiteral("6.4.2") << QStringLiteral("x") << false;
    }

    void versionsThatServeTheBuild()
    {
        QFETCH(QString, built);
        QFETCH(QString, running);
        QFETCH(bool, compatible);
        QCOMPARE(KSComponentCheck::isCompatible(built, running), compatible);
    }

    void findsTheLoadedQtLibraries()
    {
        const QStringList libraries = KSComponentCheck::loadedQtLibraries();
        const bool hasCore = std::any_of(libraries.cbegin(), libraries.cend(), [](const QString& path) { return path.contains(QStringLiteral("libQt6Core.so")); });
        QVERIFY2(hasCore, qPrintable(libraries.join(QLatin1Char(' '))));
        QCOMPARE(KSComponentCheck::versionOfLibrary(QStringLiteral("/usr/lib/libQt6Widgets.so.6.4.2")), QStringLiteral("6.4.2"));
        QCOMPARE(KSComponentCheck::versionOfLibrary(QStringLiteral("/opt/qt/lib/libQt6Gui.so.6")), QString());
        QVERIFY(KSComponentCheck(QStringLiteral(QT_VERSION_STR), recordPath()).checkComponentCompatibility());
    }

    void aFailedCheckRunsNothing()
    {
        auto* application = DiaryApplication::shared();
        QVERIFY(application);
        KSComponentCheck tooNew(QStringLiteral("6.99.0"), recordPath());
        bool loopRan = false;
        QTimer::singleShot(0, application, [&loopRan] {
            loopRan = true;
            QCoreApplication::exit(7);
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("built with Qt 6.99.0, but Qt .* was found")));
        QTest::ignoreMessage(QtInfoMsg, "DiaryApplication: exit due to failed component compatibility check");
        QCOMPARE(application->run(tooNew), 1);
        QVERIFY(!loopRan);
        QVERIFY(!QFile::exists(recordPath()));
        QCoreApplication::processEvents(); // the pending timer quits nothing that runs now
    }

    void aPassedCheckRunsUntilTerminated()
    {
        auto* application = DiaryApplication::shared();
        KSComponentCheck check(QStringLiteral(QT_VERSION_STR), recordPath());
        QTimer::singleShot(20, application, [application] { application->terminate(); });
        QCOMPARE(application->run(check), 0);
        const QVariantMap record = foundation::PropertyList::readFile(recordPath()).value_or(QVariant()).toMap();
        QVERIFY(record.value(QStringLiteral("LastRunEnded")).toDateTime().isValid());
        QCOMPARE(record.value(QStringLiteral("RanWithQtVersion")).toString(), QString::fromLatin1(qVersion()));
    }

    void startedIsAnnouncedOnChange()
    {
        auto* application = DiaryApplication::shared();
        QVERIFY(!application->started());
        QSignalSpy changes(application, &DiaryApplication::startedChanged);
        application->setStarted(true);
        application->setStarted(true);
        application->setStarted(false);
        QCOMPARE(changes.size(), 2);
    }
};

int main(int argc, char** argv)
{
    testsupport::isolateHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DiaryApplication application(argc, argv);
    DiaryApplicationTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_diaryapplication.moc"
