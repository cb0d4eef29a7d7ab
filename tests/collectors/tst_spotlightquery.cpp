#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include "MacOS/collectors/query/SpotlightQuery.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sources/FileContentType.h"
#include "platform/sources/MetadataAttributes.h"
#include "platform/sources/SourceSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace std::chrono_literals;

namespace {

namespace Attribute = sources::MetadataAttribute;

struct Report {
    QStringList paths;
    QDateTime reached;
    QVariantList items;
};

// Records what the query reports and, unless told otherwise, lets it go on at once.
class RecordingDelegate : public QueryDelegate {
public:
    bool resumeAutomatically = true;
    QList<Report> reports;
    QList<foundation::Error> errors;

    void queryEncounteredError(Query&, const foundation::Error& error) override { errors << error; }
    void queryFoundItems(Query& query, const QVariantList& items, const QDateTime& suspendedAtDate) override
    {
        Report report{{}, suspendedAtDate, items};
        for (const QVariant& item : items)
            report.paths << QFileInfo(item.toMap().value(Attribute::path).toString()).fileName();
        report.paths.sort();
        reports << report;
        if (resumeAutomatically)
            query.resume();
    }
    QStringList allPaths() const
    {
        QStringList paths;
        for (const Report& report : reports)
            paths << report.paths;
        return paths;
    }
};

// Hands every found file on as it is, or as a test wants it.
class PassThroughQuery : public SpotlightQuery {
public:
    std::function<std::optional<QVariantMap>(const QVariantMap&)> prepare;

    PassThroughQuery()
    {
        setAttributes({Attribute::path, Attribute::contentModificationDate});
        setFilterExpression(QStringLiteral("kMDItemContentType='%1'").arg(sources::FileContentTypes::mailMessage));
        setWatchLatency(100ms);
    }

protected:
    std::optional<QVariantMap> prepareItem(const QVariantMap& attributes) const override
    {
        return prepare ? prepare(attributes) : attributes;
    }
};

QDateTime at(const char* text)
{
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    time.setTimeSpec(Qt::UTC);
    return time;
}

} // namespace

class SpotlightQueryTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_mail;
    QTemporaryDir m_staging;

    // Written aside and moved in, as mail programs deliver, so that the query never sees a
    // file half written.
    QString writeMessage(const QString& name, const QDateTime& modified)
    {
        const QString staged = m_staging.filePath(name);
        const QString path = m_mail.filePath(name);
        if (!testsupport::writeFile(staged, "5\nA: b\n") || !testsupport::setModificationTime(staged, modified) || !QFile::rename(staged, path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_mail.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_mail.path()));
        sources::SourceSettings::defaults().setValue(sources::SourceSettings::mailFoldersKey, QStringList{m_mail.path()});
    }

    void catchUpWindowsOverlapByAMinuteUntilLive()
    {
        const QDateTime present = at("2024-03-10T12:00:00");
        PassThroughQuery query;
        query.setClock([present] { return present; });
        RecordingDelegate delegate;
        query.setDelegate(&delegate);
        const QDateTime start = present.addDays(-3);
        query.startFromDate(start);
        QTRY_COMPARE_WITH_TIMEOUT(delegate.reports.size(), 4, 10000);
        QList<QDateTime> reached;
        for (const Report& report : delegate.reports)
            reached << report.reached;
        const QList<QDateTime> expected{
            start.addDays(1).addSecs(-60), // [start, start + 1 day]
            start.addDays(2).addSecs(-120), // from a minute before the end of the first
            present.addSecs(-180), // the third ends two minutes before now
            present.addSecs(-60), // the fourth would end tomorrow: live
        };
        QCOMPARE(reached, expected);
        QTest::qWait(300);
        QCOMPARE(delegate.reports.size(), 4);
    }

    void positionInTheFutureStartsNow()
    {
        const QDateTime present = at("2024-03-10T12:00:00");
        PassThroughQuery query;
        query.setClock([present] { return present; });
        RecordingDelegate delegate;
        query.setDelegate(&delegate);
        query.startFromDate(present.addDays(5));
        QTRY_COMPARE_WITH_TIMEOUT(delegate.reports.size(), 1, 10000);
        QCOMPARE(delegate.reports.first().reached, present.addSecs(-60));
    }

    void catchUpOverFilesOfSeveralDaysThenLiveChanges()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime start = now.addDays(-3);
        writeMessage(QStringLiteral("old.emlx"), now.addDays(-10));
        writeMessage(QStringLiteral("a.emlx"), start.addSecs(3600));
        writeMessage(QStringLiteral("b.emlx"), start.addDays(1).addSecs(3600));
        writeMessage(QStringLiteral("c.emlx"), start.addDays(2).addSecs(3600));
        writeMessage(QStringLiteral("d.emlx"), now.addSecs(-90));
        // In the minute of overlap between the first two windows: reported by both.
        writeMessage(QStringLiteral("overlap.emlx"), start.addDays(1).addSecs(-30));
        QVERIFY(testsupport::writeFile(m_mail.filePath(QStringLiteral("not-mail.txt")), "x"));

        PassThroughQuery query;
        RecordingDelegate delegate;
        query.setDelegate(&delegate);
        query.startFromDate(start);
        QTRY_COMPARE_WITH_TIMEOUT(delegate.reports.size(), 4, 10000);
        QCOMPARE(delegate.reports.at(0).paths, (QStringList{QStringLiteral("a.emlx"), QStringLiteral("overlap.emlx")}));
        QCOMPARE(delegate.reports.at(1).paths, (QStringList{QStringLiteral("b.emlx"), QStringLiteral("overlap.emlx")}));
        QCOMPARE(delegate.reports.at(2).paths, QStringList{QStringLiteral("c.emlx")});
        QCOMPARE(delegate.reports.at(3).paths, QStringList{QStringLiteral("d.emlx")});
        QVERIFY(delegate.reports.at(3).reached >= now.addSecs(-61));

        writeMessage(QStringLiteral("e.emlx"), QDateTime::currentDateTimeUtc());
        QTRY_VERIFY_WITH_TIMEOUT(delegate.allPaths().contains(QStringLiteral("e.emlx")), 20000);
        const Report& live = delegate.reports.last();
        QCOMPARE(live.paths, QStringList{QStringLiteral("e.emlx")});
        QVERIFY(live.reached >= now.addSecs(-60));
        QVERIFY(!delegate.allPaths().contains(QStringLiteral("old.emlx")));
    }

    void changesWaitForResume()
    {
        PassThroughQuery query;
        RecordingDelegate delegate;
        delegate.resumeAutomatically = false;
        query.setDelegate(&delegate);
        query.startFromDate(QDateTime::currentDateTimeUtc().addSecs(-5));
        QTRY_COMPARE_WITH_TIMEOUT(delegate.reports.size(), 1, 10000);
        query.resume();
        writeMessage(QStringLiteral("first.emlx"), QDateTime::currentDateTimeUtc());
        QTRY_COMPARE_WITH_TIMEOUT(delegate.reports.size(), 2, 20000);
        QCOMPARE(delegate.reports.last().paths, QStringList{QStringLiteral("first.emlx")});

        // Not resumed: the next change waits.
        writeMessage(QStringLiteral("second.emlx"), QDateTime::currentDateTimeUtc());
        QTest::qWait(1000);
        QCOMPARE(delegate.reports.size(), 2);
        query.resume();
        QTRY_COMPARE_WITH_TIMEOUT(delegate.reports.size(), 3, 20000);
        QCOMPARE(delegate.reports.last().paths, QStringList{QStringLiteral("second.emlx")});
    }

    void removedFilesWhenAsked()
    {
        const QString path = writeMessage(QStringLiteral("gone.emlx"), QDateTime::currentDateTimeUtc());
        PassThroughQuery query;
        query.setIncludeRemoveItems(true);
        RecordingDelegate delegate;
        query.setDelegate(&delegate);
        query.startFromDate(QDateTime::currentDateTimeUtc().addSecs(-60));
        QTRY_COMPARE_WITH_TIMEOUT(delegate.reports.size(), 1, 10000);
        QVERIFY(QFile::remove(path));
        QTRY_COMPARE_WITH_TIMEOUT(delegate.reports.size(), 2, 20000);
        const QVariantMap removed = delegate.reports.last().items.value(0).toMap();
        QCOMPARE(removed.value(Attribute::path).toString(), path);
        QCOMPARE(removed.value(SpotlightQuery::removedKey).toBool(), true);
    }

    void stopDropsDeliveriesOnTheirWay_data()
    {
        QTest::addColumn<bool>("stopBeforeTheHandOver");
        QTest::newRow("stopped while preparing") << true;
        QTest::newRow("stopped after the hand-over") << false;
    }

    void stopDropsDeliveriesOnTheirWay()
    {
        QFETCH(bool, stopBeforeTheHandOver);
        writeMessage(QStringLiteral("pending.emlx"), QDateTime::currentDateTimeUtc());
        QSemaphore preparing;
        QSemaphore goOn;
        PassThroughQuery query;
        query.prepare = [&](const QVariantMap& attributes) -> std::optional<QVariantMap> {
            preparing.release();
            goOn.acquire();
            return attributes;
        };
        RecordingDelegate delegate;
        query.setDelegate(&delegate);
        query.startFromDate(QDateTime::currentDateTimeUtc().addSecs(-60));
        // The main thread handles no events from here until the query is stopped.
        QVERIFY(preparing.tryAcquire(1, 10000));
        if (stopBeforeTheHandOver) {
            query.stop();
            goOn.release();
        } else {
            goOn.release();
            QThread::msleep(200);
            query.stop();
        }
        QTest::qWait(500);
        QVERIFY(delegate.reports.isEmpty());
    }

    void aFailingItemIsDroppedAlone()
    {
        writeMessage(QStringLiteral("good.emlx"), QDateTime::currentDateTimeUtc());
        writeMessage(QStringLiteral("bad.emlx"), QDateTime::currentDateTimeUtc());
        PassThroughQuery query;
        query.prepare = [](const QVariantMap& attributes) -> std::optional<QVariantMap> {
            if (attributes.value(Attribute::path).toString().endsWith(QLatin1String("bad.emlx")))
                throw foundation::Exception(QStringLiteral("cannot read"));
            return attributes;
        };
        RecordingDelegate delegate;
        query.setDelegate(&delegate);
        query.startFromDate(QDateTime::currentDateTimeUtc().addSecs(-60));
        QTRY_COMPARE_WITH_TIMEOUT(delegate.reports.size(), 1, 10000);
        QCOMPARE(delegate.reports.first().paths, QStringList{QStringLiteral("good.emlx")});
    }

    void unknownFilterIsReportedAsError()
    {
        PassThroughQuery query;
        query.setFilterExpression(QStringLiteral("kMDItemDisplayName == '*'"));
        RecordingDelegate delegate;
        query.setDelegate(&delegate);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unsupported query filter")));
        query.startFromDate(QDateTime::currentDateTimeUtc());
        QTRY_COMPARE_WITH_TIMEOUT(delegate.errors.size(), 1, 10000);
        QVERIFY(delegate.errors.first().localizedDescription().contains(QLatin1String("unsupported query filter")));
        QVERIFY(delegate.reports.isEmpty());
    }

    void disposedQueryCannotStart()
    {
        PassThroughQuery query;
        RecordingDelegate delegate;
        query.setDelegate(&delegate);
        query.dispose();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("query is disposed$")));
        query.startFromDate(QDateTime::currentDateTimeUtc());
        QTest::qWait(200);
        QVERIFY(delegate.reports.isEmpty());
    }
};

LORVENDALE_TEST_CORE_MAIN(SpotlightQueryTest)
#include "tst_spotlightquery.moc"
