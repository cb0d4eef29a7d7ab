#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include "platform/foundation/PropertyList.h"
#include "platform/sources/FileQuery.h"
#include "platform/sources/MetadataAttributes.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

namespace Attribute = sources::MetadataAttribute;

sources::FileContentType textFiles(const QStringList& folders)
{
    return sources::FileContentType(QStringLiteral("test.text"), folders, [](const QString& path) { return path.endsWith(QLatin1String(".txt")); });
}

QStringList names(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result << QFileInfo(path).fileName();
    return result;
}

} // namespace

class FileQueryTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    QTemporaryDir m_staging;
    const QDateTime m_day = QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC);

    // Written aside and moved in, so that a watching query never sees a file half written.
    void write(const QString& name, const QDateTime& modified)
    {
        const QString staged = m_staging.filePath(QFileInfo(name).fileName());
        const QString path = m_folder.filePath(name);
        QVERIFY(testsupport::writeFile(staged, "x"));
        QVERIFY(testsupport::setModificationTime(staged, modified));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) == 0);
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_folder.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder.path()));
    }

    void windowBoundsBelongToTheWindow()
    {
        write(QStringLiteral("before.txt"), m_day.addMSecs(-1));
        write(QStringLiteral("first.txt"), m_day);
        write(QStringLiteral("inside/deeper/middle.txt"), m_day.addSecs(3600));
        write(QStringLiteral("last.txt"), m_day.addDays(1));
        write(QStringLiteral("after.txt"), m_day.addDays(1).addMSecs(1));
        write(QStringLiteral("other.dat"), m_day.addSecs(3600));
        QVERIFY(QFile::link(m_folder.filePath(QStringLiteral("first.txt")), m_folder.filePath(QStringLiteral("link.txt"))));

        sources::FileQuery query(textFiles({m_folder.path(), m_folder.filePath(QStringLiteral("missing"))}), m_day, m_day.addDays(1));
        QSignalSpy finished(&query, &sources::FileQuery::gatheringFinished);
        query.execute(false);
        QVERIFY(finished.wait(5000));
        QCOMPARE(names(query.results()), (QStringList{QStringLiteral("first.txt"), QStringLiteral("middle.txt"), QStringLiteral("last.txt")}));

        const std::optional<QVariantMap> values = query.valuesOfResult(m_folder.filePath(QStringLiteral("inside/deeper/middle.txt")));
        QVERIFY(values);
        QCOMPARE(values->value(Attribute::contentModificationDate).toDateTime(), m_day.addSecs(3600));
        QCOMPARE(values->value(Attribute::displayName).toString(), QStringLiteral("middle.txt"));
        QCOMPARE(values->value(Attribute::contentType).toString(), QStringLiteral("test.text"));
        QVERIFY(!query.valuesOfResult(m_folder.filePath(QStringLiteral("before.txt"))));
    }

    void requestedAttributesOnly()
    {
        write(QStringLiteral("a.txt"), m_day);
        sources::FileQuery query(textFiles({m_folder.path()}), m_day, std::nullopt, {Attribute::path, Attribute::subject});
        QSignalSpy finished(&query, &sources::FileQuery::gatheringFinished);
        query.execute(false);
        QVERIFY(finished.wait(5000));
        QCOMPARE(query.valuesOfResult(query.results().value(0)).value_or(QVariantMap()),
            (QVariantMap{{Attribute::path, m_folder.filePath(QStringLiteral("a.txt"))}}));
    }

    void changesAreToldOnceUpdatesAreOn()
    {
        write(QStringLiteral("kept.txt"), QDateTime::currentDateTimeUtc());
        write(QStringLiteral("changed.txt"), QDateTime::currentDateTimeUtc());
        write(QStringLiteral("removed.txt"), QDateTime::currentDateTimeUtc());
        sources::FileQuery query(textFiles({m_folder.path()}), QDateTime::currentDateTimeUtc().addSecs(-60), std::nullopt);
        query.setWatchLatency(100ms);
        QSignalSpy finished(&query, &sources::FileQuery::gatheringFinished);
        QSignalSpy updated(&query, &sources::FileQuery::resultsUpdated);
        query.execute(true);
        QVERIFY(finished.wait(5000));
        query.disableUpdates();

        write(QStringLiteral("added.txt"), QDateTime::currentDateTimeUtc());
        write(QStringLiteral("changed.txt"), QDateTime::currentDateTimeUtc().addSecs(5));
        QVERIFY(QFile::remove(m_folder.filePath(QStringLiteral("removed.txt"))));
        QTest::qWait(500);
        QCOMPARE(updated.size(), 0);

        query.enableUpdates();
        QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 1, 10000);
        const auto changes = updated.first().first().value<sources::FileQueryChanges>();
        QCOMPARE(names(changes.added), QStringList{QStringLiteral("added.txt")});
        QCOMPARE(names(changes.changed), QStringList{QStringLiteral("changed.txt")});
        QCOMPARE(changes.removed.size(), 1);
        QCOMPARE(changes.removed.first().value(Attribute::path).toString(), m_folder.filePath(QStringLiteral("removed.txt")));
        QCOMPARE(query.results().size(), 3);
    }

    void folderMadeLaterIsFoundByTheRescan()
    {
        const QString later = m_folder.filePath(QStringLiteral("later"));
        sources::FileQuery query(textFiles({later}), QDateTime::currentDateTimeUtc().addSecs(-60), std::nullopt);
        query.setRescanInterval(300ms);
        query.setWatchLatency(100ms);
        QSignalSpy finished(&query, &sources::FileQuery::gatheringFinished);
        QSignalSpy updated(&query, &sources::FileQuery::resultsUpdated);
        query.execute(true);
        QVERIFY(finished.wait(5000));
        QVERIFY(query.results().isEmpty());
        QVERIFY(QDir().mkpath(later));
        write(QStringLiteral("later/new.txt"), QDateTime::currentDateTimeUtc());
        QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 1, 10000);
        QCOMPARE(names(updated.first().first().value<sources::FileQueryChanges>().added), QStringList{QStringLiteral("new.txt")});
        // Once watched, the folder's changes come without waiting for the rescan.
        query.setRescanInterval(1h);
        write(QStringLiteral("later/second.txt"), QDateTime::currentDateTimeUtc());
        QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 2, 10000);
    }

    void filterExpressions_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("single quotes") << QStringLiteral("kMDItemContentType='com.apple.mail.emlx'") << QStringLiteral("com.apple.mail.emlx");
        QTest::newRow("double equals, double quotes") << QStringLiteral(" kMDItemContentType == \"com.apple.ical.ics.event\" ")
                                                      << QStringLiteral("com.apple.ical.ics.event");
        QTest::newRow("mixed quotes") << QStringLiteral("kMDItemContentType='x\"") << QString();
        QTest::newRow("other attribute") << QStringLiteral("kMDItemDisplayName='x'") << QString();
        QTest::newRow("more than one clause") << QStringLiteral("kMDItemContentType='a' || kMDItemContentType='b'") << QString();
    }

    void filterExpressions()
    {
        QFETCH(QString, filter);
        QFETCH(QString, identifier);
        QCOMPARE(sources::FileContentTypes::identifierInFilter(filter).value_or(QString()), identifier);
    }

    void knownContentTypes()
    {
        for (const QString& identifier :
            {sources::FileContentTypes::mailMessage, sources::FileContentTypes::calendarEvent, sources::FileContentTypes::webHistory})
            QVERIFY(sources::FileContentTypes::forIdentifier(identifier));
        QVERIFY(!sources::FileContentTypes::forIdentifier(QStringLiteral("public.data")));
        const auto calendar = sources::FileContentTypes::forIdentifier(sources::FileContentTypes::calendarEvent);
        QVERIFY(calendar->isMember(QStringLiteral("/x/Birthdays.ICS")));
        QVERIFY(!calendar->isMember(QStringLiteral("/x/notes.txt")));
        // Defaults lie below the private home of this test.
        const auto mail = sources::FileContentTypes::forIdentifier(sources::FileContentTypes::mailMessage);
        for (const QString& folder : mail->folders())
            QVERIFY2(folder.startsWith(testsupport::homePath()), qPrintable(folder));
    }

    void webHistoryEntries()
    {
        const QString folder = m_folder.filePath(QStringLiteral("history"));
        const QString path = folder + QStringLiteral("/visit.webhistory");
        QVERIFY(testsupport::writeFile(path, foundation::PropertyList::writeXml(QVariantMap{
                                                 {QStringLiteral("URL"), QStringLiteral("https://example.org/")}, {QStringLiteral("Name"), QStringLiteral("Example")}})));
        QVERIFY(testsupport::writeFile(folder + QStringLiteral("/broken.webhistory"), "not a list"));
        const auto type = sources::FileContentTypes::forIdentifier(sources::FileContentTypes::webHistory);
        sources::FileQuery query(sources::FileContentType(type->identifier(), {folder}, [&](const QString& p) { return type->isMember(p); }),
            QDateTime::currentDateTimeUtc().addSecs(-60), std::nullopt);
        QSignalSpy finished(&query, &sources::FileQuery::gatheringFinished);
        query.execute(false);
        QVERIFY(finished.wait(5000));
        QCOMPARE(query.results().size(), 2);
        const QVariantMap values = query.valuesOfResult(path).value_or(QVariantMap());
        QCOMPARE(values.value(Attribute::url).toString(), QStringLiteral("https://example.org/"));
        QCOMPARE(values.value(Attribute::displayName).toString(), QStringLiteral("Example"));
        QVERIFY(!query.valuesOfResult(folder + QStringLiteral("/broken.webhistory")));
    }
};

LORVENDALE_TEST_CORE_MAIN(FileQueryTest)
#include "tst_filequery.moc"
