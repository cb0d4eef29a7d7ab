#include "IndexSamples.h"
#include "MacJournalFixture.h"
#include "support/TestEnvironment.h"

#include "Core/dates/DateAdditions.h"
#include "MacOS/exchange/macjournal/MacJournalDates.h"
#include "MacOS/exchange/macjournal/MacJournalIndexParser.h"
#include "MacOS/exchange/macjournal/MacJournalIndexReader.h"
#include "platform/foundation/GzipInflater.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTest>

#include <zlib.h>

#include <ctime>

using foundation::GzipInflater;
using namespace macjournaltest;

namespace {

struct Unpacked {
    GzipInflater::Status status = GzipInflater::Status::Unpacking;
    QByteArray output;
};

// Feeds the data in pieces of the given size (all at once for 0).
Unpacked unpack(const QByteArray& packed, qint64 limit = 1 << 20, qsizetype pieceSize = 0)
{
    Unpacked result;
    GzipInflater inflater(limit, [&result](QByteArrayView output) {
        result.output += output.toByteArray();
        return true;
    });
    const qsizetype step = pieceSize > 0 ? pieceSize : std::max<qsizetype>(packed.size(), 1);
    for (qsizetype offset = 0; offset < packed.size(); offset += step)
        inflater.add(packed.mid(offset, step));
    result.status = inflater.finish();
    return result;
}

// What the parser found, as one text, so that two readings can be compared whole.
QString dump(const MacJournalList& journals, int depth = 0)
{
    QString text;
    auto optional = [](const std::optional<QString>& value) { return value ? QLatin1Char('"') + *value + QLatin1Char('"') : QStringLiteral("-"); };
    for (const MacJournal& journal : journals) {
        text += QString(depth * 2, QLatin1Char(' '))
            + QStringLiteral("journal %1 %2 enc=%3 created=%4 modified=%5\n")
                  .arg(journal.identifier)
                  .arg(optional(journal.name), journal.encrypted ? QStringLiteral("yes") : QStringLiteral("no"), optional(journal.created),
                       optional(journal.modified));
        for (const MacJournalEntry& entry : journal.entries)
            text += QString(depth * 2 + 2, QLatin1Char(' '))
                + QStringLiteral("entry line %1 date=%2 created=%3 id=%4 topic=%5\n")
                      .arg(entry.line)
                      .arg(optional(entry.date), optional(entry.created), optional(entry.contentID), optional(entry.topic));
        text += dump(journal.subJournals, depth + 1);
    }
    return text;
}

std::optional<MacJournalList> parse(const QByteArray& xml, MacJournalIndexParser::Failure* failure = nullptr, qsizetype pieceSize = 0)
{
    MacJournalIndexParser parser;
    const qsizetype step = pieceSize > 0 ? pieceSize : std::max<qsizetype>(xml.size(), 1);
    for (qsizetype offset = 0; offset < xml.size(); offset += step)
        parser.add(xml.mid(offset, step));
    std::optional<MacJournalList> journals = parser.finish();
    if (failure)
        *failure = parser.failure();
    return journals;
}


} // namespace

class MacJournalIndexTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gzipMembersAreUnpackedWhole_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("output");
        const QByteArray text = QByteArray("journal entries ").repeated(200);
        using S = GzipInflater::Status;
        QTest::newRow("one member") << gzip(text) << int(S::Finished) << text;
        QTest::newRow("two members make one output") << gzip("first ") + gzip("second") << int(S::Finished) << QByteArray("first second");
        QTest::newRow("bytes after the last member are ignored") << gzip(text) + QByteArray("trailing bytes") << int(S::Finished) << text;
        QTest::newRow("a member of nothing") << gzip(QByteArray()) << int(S::Finished) << QByteArray();
        QTest::newRow("nothing at all") << QByteArray() << int(S::Broken) << QByteArray();
        QTest::newRow("no gzip data") << QByteArray("<macjournalml/>") << int(S::Broken) << QByteArray();
        QByteArray damaged = gzip(text);
        damaged[damaged.size() - 6] = char(damaged.at(damaged.size() - 6) ^ 0x55);
        QTest::newRow("a wrong checksum") << damaged << int(S::Broken) << QByteArray();
        QTest::newRow("a second member cut short") << gzip("first") + gzip("second").left(12) << int(S::Broken) << QByteArray();
    }

    void gzipMembersAreUnpackedWhole()
    {
        QFETCH(QByteArray, packed);
        QFETCH(int, status);
        QFETCH(QByteArray, output);
        for (const qsizetype pieceSize : {qsizetype(0), qsizetype(1), qsizetype(7)}) {
            const Unpacked unpacked = unpack(packed, 1 << 20, pieceSize);
            QCOMPARE(int(unpacked.status), status);
            if (status == int(GzipInflater::Status::Finished))
                QCOMPARE(unpacked.output, output);
        }
    }

    // However the data end early, they are broken, never a shorter whole.
    void everyCutOfAMemberIsBroken()
    {
        const QByteArray packed = gzip(QByteArray("an entry of a journal, ").repeated(50));
        for (qsizetype length = 1; length < packed.size(); ++length) {
            const Unpacked unpacked = unpack(packed.left(length));
            if (unpacked.status != GzipInflater::Status::Broken)
                QFAIL(qPrintable(QStringLiteral("%1 of %2 bytes gave status %3").arg(length).arg(packed.size()).arg(int(unpacked.status))));
        }
    }

    void theLimitCountsUnpackedBytes()
    {
        const QByteArray text = QByteArray(100000, 'x');
        const QByteArray packed = gzip(text, 9);
        QVERIFY(packed.size() < 1000);
        QCOMPARE(int(unpack(packed, text.size()).status), int(GzipInflater::Status::Finished));
        const Unpacked over = unpack(packed, text.size() - 1);
        QCOMPARE(int(over.status), int(GzipInflater::Status::TooLarge));
        QVERIFY(over.output.size() <= text.size() - 1);
    }

    // What the import reads of an index: paths from the last bookcase down, first elements,
    // attributes, texts with markup, entities and CDATA; elements in a namespace or in other places are passed by.
    void theIndexGivesTheJournalsOfTheLastBookcase()
    {
        MacJournalIndexParser::Failure failure;
        const std::optional<MacJournalList> journals = parse(IndexSamples::richIndex, &failure);
        QVERIFY(journals);
        QCOMPARE(int(failure), int(MacJournalIndexParser::Failure::None));
        QCOMPARE(journals->size(), size_t(2));

        const MacJournal& first = journals->at(0);
        QCOMPARE(first.journalName(), QStringLiteral("Tom & Jerry <raw>"));
        QVERIFY(first.encrypted);
        QCOMPARE(first.created, QStringLiteral("2010-01-02T08:00:00.000"));
        QCOMPARE(first.modified, QStringLiteral("2012-05-06T09:30:00.000"));
        QCOMPARE(first.entries.size(), 2);
        const MacJournalEntry& dated = first.entries.at(0);
        QCOMPARE(dated.date, QStringLiteral("2011-03-04T23:30:00.000"));
        QCOMPARE(dated.contentID, QStringLiteral("a&b"));
        QCOMPARE(dated.topic, QStringLiteral("First <topic>"));
        QVERIFY(!dated.created);
        QCOMPARE(dated.line, 14);
        const MacJournalEntry& undated = first.entries.at(1);
        QVERIFY(!undated.date);
        QCOMPARE(undated.created, QStringLiteral("2011-03-05T10:00:00"));
        QVERIFY(!undated.contentID);
        QVERIFY(!undated.topic);

        QCOMPARE(first.subJournals.size(), size_t(1));
        const MacJournal& inner = first.subJournals.at(0);
        QCOMPARE(inner.journalName(), QStringLiteral("Inner"));
        QVERIFY(!inner.encrypted);
        QCOMPARE(inner.entries.size(), 1);
        QCOMPARE(inner.entries.at(0).contentID, QStringLiteral("inner"));
        QCOMPARE(inner.subJournals.size(), size_t(1));
        QVERIFY(!inner.subJournals.at(0).encrypted);
        QCOMPARE(first.allSubJournals(), (QList<const MacJournal*>{&inner, &inner.subJournals.at(0)}));

        const MacJournal& second = journals->at(1);
        QCOMPARE(second.journalName(), QStringLiteral("Second"));
        QCOMPARE(second.entries.size(), 1);
        QCOMPARE(second.entries.at(0).topic, QStringLiteral("Only a topic"));
        // Document order tells journals apart, the inner ones included.
        QVERIFY(first.identifier < inner.identifier && inner.identifier < second.identifier);
    }

    // A document read in pieces, down to single bytes, reads as it does at once.
    void piecesOfAnySizeReadAlike()
    {
        const QString whole = dump(*parse(IndexSamples::richIndex));
        for (const qsizetype pieceSize : {qsizetype(1), qsizetype(3), qsizetype(64)})
            QCOMPARE(dump(*parse(IndexSamples::richIndex, nullptr, pieceSize)), whole);
        const QByteArray packed = gzip(IndexSamples::richIndex);
        for (const qsizetype pieceSize : {qsizetype(1), qsizetype(5), qsizetype(4096)}) {
            MacJournalIndexReader reader;
            for (qsizetype offset = 0; offset < packed.size(); offset += pieceSize)
                reader.add(packed.mid(offset, pieceSize));
            const std::optional<MacJournalList> journals = reader.finish();
            QVERIFY(journals);
            QCOMPARE(dump(*journals), whole);
        }
    }

    void indexesThatAreRefused_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<int>("failure");
        using F = MacJournalIndexReader::Failure;
        const QByteArray good = indexXml({journal(QStringLiteral("Diary"), {entry(QStringLiteral("2011-03-04T10:00:00.000"))})});
        QTest::newRow("cut short") << gzip(good).chopped(9) << int(F::Unreadable);
        // What a damaged index gave so far may be broken XML too: it is the damage that counts.
        QByteArray damaged = gzip(good);
        damaged[damaged.size() / 2] = char(damaged.at(damaged.size() / 2) ^ 0x24);
        QTest::newRow("damaged") << damaged << int(F::Unreadable);
        QTest::newRow("no gzip data") << good << int(F::Unreadable);
        QTest::newRow("nothing packed") << gzip(QByteArray()) << int(F::Unreadable);
        QTest::newRow("empty file") << QByteArray() << int(F::Unreadable);
        QTest::newRow("not well-formed") << gzip(good.chopped(20)) << int(F::NotWellFormed);
        QTest::newRow("not XML") << gzip("MacJournal") << int(F::NotWellFormed);
        QTest::newRow("two roots") << gzip(good + "<macjournalml/>") << int(F::NotWellFormed);
        QTest::newRow("declared entities") << gzip(IndexSamples::declaredEntities)
                                               << int(F::NotWellFormed);
        QTest::newRow("an external entity") << gzip(IndexSamples::externalEntity)
                                            << int(F::NotWellFormed);
        QTest::newRow("nested too deep") << gzip(QByteArray("<macjournalml>") + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300)
                                                 + "</macjournalml>")
                                         << int(F::NotWellFormed);
        QTest::newRow("another root") << gzip("<journals><bookcase><children/></bookcase></journals>") << int(F::NoBookcase);
        QTest::newRow("no bookcase") << gzip("<macjournalml><children><journal/></children></macjournalml>") << int(F::NoBookcase);
        QTest::newRow("in a namespace") << gzip(IndexSamples::defaultNamespace)
                                        << int(F::NoBookcase);
    }

    void indexesThatAreRefused()
    {
        QFETCH(QByteArray, packed);
        QFETCH(int, failure);
        MacJournalIndexReader::Failure found = MacJournalIndexReader::Failure::None;
        QString why;
        QVERIFY(!MacJournalIndexReader::read(packed, &found, &why));
        QCOMPARE(int(found), failure);
        QVERIFY(!why.isEmpty());
        // However the index arrives.
        for (const qsizetype pieceSize : {qsizetype(1), qsizetype(7)}) {
            MacJournalIndexReader reader;
            for (qsizetype offset = 0; offset < packed.size() && reader.add(packed.mid(offset, pieceSize)); offset += pieceSize) {
            }
            QVERIFY(!reader.finish());
            QCOMPARE(int(reader.failure()), failure);
        }
    }

    void aBookcaseWithoutJournalsIsNoFailure()
    {
        MacJournalIndexReader::Failure failure;
        const std::optional<MacJournalList> journals = MacJournalIndexReader::read(gzip("<macjournalml><bookcase/></macjournalml>"), &failure);
        QVERIFY(journals);
        QVERIFY(journals->empty());
        QCOMPARE(int(failure), int(MacJournalIndexReader::Failure::None));
        // A document type without entities reads, and loads nothing it names.
        QVERIFY(MacJournalIndexReader::read(gzip(IndexSamples::externalDocumentType)));
    }

    // The limit of the programs themselves: an index that unpacks beyond it, here from a
    // small file of blanks, is refused without being held in memory.
    void anIndexBeyondTheLimitIsRefused()
    {
        const qint64 limit = MacJournalIndexReader::defaultMaximumIndexSize;
        z_stream stream{};
        QVERIFY(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) == Z_OK);
        QByteArray packed;
        const QByteArray blanks(1 << 20, ' ');
        QByteArray out(1 << 16, Qt::Uninitialized);
        auto pack = [&](const QByteArray& in, int flush) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
            stream.avail_in = uInt(in.size());
            do {
                stream.next_out = reinterpret_cast<Bytef*>(out.data());
                stream.avail_out = uInt(out.size());
                deflate(&stream, flush);
                packed += out.left(out.size() - qsizetype(stream.avail_out));
            } while (stream.avail_out == 0);
        };
        pack("<macjournalml><bookcase><children>", Z_NO_FLUSH);
        for (qint64 written = 0; written <= limit; written += blanks.size())
            pack(blanks, Z_NO_FLUSH);
        pack("</children></bookcase></macjournalml>", Z_FINISH);
        deflateEnd(&stream);
        QVERIFY(packed.size() < 2 * 1024 * 1024);

        MacJournalIndexReader reader;
        bool accepted = true;
        for (qsizetype offset = 0; accepted && offset < packed.size(); offset += 65536)
            accepted = reader.add(packed.mid(offset, 65536));
        QVERIFY(!accepted);
        QVERIFY(!reader.finish());
        QCOMPARE(int(reader.failure()), int(MacJournalIndexReader::Failure::Unreadable));
        QVERIFY(reader.unpackedSize() <= limit);
        // The same index within the limit reads.
        QVERIFY(MacJournalIndexReader::read(packed, nullptr, nullptr, limit + 2 * blanks.size()));
    }

    void indexDatesAreUTCTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::newRow("fraction cut off") << QStringLiteral("2011-03-04T23:30:00.000") << QByteArray("UTC") << QDate(2011, 3, 4);
        QTest::newRow("east of UTC: the next day") << QStringLiteral("2011-03-04T23:30:00.000") << QByteArray("Europe/Berlin") << QDate(2011, 3, 5);
        QTest::newRow("west of UTC: the day before") << QStringLiteral("2011-03-04T02:00:00.000") << QByteArray("America/New_York") << QDate(2011, 3, 3);
        // The offset of the moment itself: summer time in July, wherever the clock stands today.
        QTest::newRow("summer time") << QStringLiteral("2011-07-04T22:30:00") << QByteArray("Europe/Berlin") << QDate(2011, 7, 5);
        QTest::newRow("zone behind the fraction") << QStringLiteral("2011-03-04T10:00:00.5+01:00") << QByteArray("UTC") << QDate(2011, 3, 4);
        QTest::newRow("no fraction") << QStringLiteral("2011-03-04T10:00:00") << QByteArray("UTC") << QDate(2011, 3, 4);
        QTest::newRow("a zone without a fraction") << QStringLiteral("2011-03-04T10:00:00Z") << QByteArray("UTC") << QDate();
        QTest::newRow("a day that does not exist") << QStringLiteral("2011-02-30T10:00:00") << QByteArray("UTC") << QDate();
        QTest::newRow("no time") << QStringLiteral("2011-03-04") << QByteArray("UTC") << QDate();
        QTest::newRow("not a date") << QStringLiteral("yesterday") << QByteArray("UTC") << QDate();
        QTest::newRow("empty") << QString() << QByteArray("UTC") << QDate();
    }

    void indexDatesAreUTCTimes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        qputenv("TZ", zone);
        tzset();
        DateAdditions::updateSystemTimeZone();
        const std::optional<QDateTime> found = MacJournalDates::diaryDayFromText(text);
        QCOMPARE(found.has_value(), day.isValid());
        if (found) {
            QCOMPARE(*found, QDateTime(day, QTime(0, 0), Qt::UTC));
            QCOMPARE(MacJournalDates::mediumDateText(text), MacJournalDates::mediumDateText(MacJournalDates::momentFromText(text)->date()));
        } else {
            QVERIFY(MacJournalDates::mediumDateText(text).isNull());
        }
    }

    void theJournalTreeShowsNameDatesAndEntries()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const std::optional<MacJournalList> journals = parse(IndexSamples::richIndex);
        QVERIFY(journals);
        const MacJournal& first = journals->at(0);
        QCOMPARE(first.journalCreatedDate(), QStringLiteral("Jan 2, 2010"));
        QCOMPARE(first.journalModifiedDate(), QStringLiteral("May 6, 2012"));
        QCOMPARE(first.journalEntryCount(QStringLiteral("Encrypted")), QStringLiteral("Encrypted"));
        QCOMPARE(journals->at(1).journalEntryCount(QStringLiteral("Encrypted")), QStringLiteral("1"));
        QVERIFY(journals->at(1).journalCreatedDate().isNull());
        QLocale::setDefault(QLocale::c());
    }
};

LORVENDALE_TEST_CORE_MAIN(MacJournalIndexTest)
#include "tst_macjournalindex.moc"
