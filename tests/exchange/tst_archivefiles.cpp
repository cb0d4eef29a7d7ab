#include "support/TestEnvironment.h"

#include "MacOS/exchange/archive/ArchiveReplacement.h"

#include "platform/files/NoFollowDirectory.h"
#include "platform/files/PiecewiseFileCopy.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What reads and writes the files of an archive: its XML, its folders without following links,
// copies in pieces, and the replacing of an old archive.
class ArchiveFilesTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;

    QString path(const QString& name) const { return m_folder.filePath(name); }

private Q_SLOTS:
    void lenientReadingRepairsWhatItCan_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<bool>("lenient");
        QTest::addColumn<QString>("rootName");
        QTest::newRow("well-formed") << QByteArray("<?xml version=\"1.0\"?><Day><Element id=\"Text\"/></Day>") << true << true << "Day";
        QTest::newRow("no declaration") << QByteArray("<Day/>") << true << true << "Day";
        QTest::newRow("unclosed") << QByteArray("<Day><Element id=\"Text\">") << false << true << "Day";
        QTest::newRow("not XML") << QByteArray("\x01\x02 garbage") << false << false << QString();
        QTest::newRow("empty") << QByteArray("") << false << false << QString();
        QTest::newRow("entities declared")
            << QByteArray("<!DOCTYPE Day [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><Day><Element id=\"&b;\"/></Day>") << false << false
            << QString();
        QTest::newRow("external document type") << QByteArray("<!DOCTYPE Day SYSTEM \"http://127.0.0.1/x.dtd\"><Day/>") << false << false << QString();
    }
    void lenientReadingRepairsWhatItCan()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, strict);
        QFETCH(bool, lenient);
        QFETCH(QString, rootName);
        QString why;
        QCOMPARE(xml::Document::read(xml, xml::Document::Reading::Strict, &why).has_value(), strict);
        const std::optional<xml::Document> repaired = xml::Document::read(xml, xml::Document::Reading::Lenient, &why);
        QCOMPARE(repaired.has_value(), lenient);
        if (repaired)
            QCOMPARE(repaired->root().name(), rootName);
        else
            QVERIFY(!why.isEmpty());
    }

    void attributesTellAbsentFromEmpty()
    {
        const auto document = xml::Document::read("<Day><Element id=\"\" name=\"a &amp; b\"/><x:Element xmlns:x=\"urn:x\" id=\"no\"/></Day>",
                                                  xml::Document::Reading::Strict);
        QVERIFY(document);
        const QList<xml::Element> elements = document->root().children(QStringLiteral("Element"));
        QCOMPARE(elements.size(), 1);
        QCOMPARE(elements.first().attribute(QStringLiteral("id")), std::optional<QString>(QString()));
        QCOMPARE(elements.first().attribute(QStringLiteral("name")), std::optional<QString>(QStringLiteral("a & b")));
        QCOMPARE(elements.first().attribute(QStringLiteral("fileID")), std::nullopt);
    }

    void writtenDocumentsReadBackAsWritten()
    {
        xml::Document document = xml::Document::withRoot(QStringLiteral("Day"));
        xml::Element element = document.root().appendChild(QStringLiteral("Element"));
        element.setAttribute(QStringLiteral("id"), QStringLiteral("Photo"));
        // Characters XML cannot carry are left out; all others come back as they were.
        element.appendChild(QStringLiteral("Image")).setAttribute(QStringLiteral("name"), QStringLiteral("<Beach>\t\"1\"\n\u00e9\U0001F600\u0001"));
        document.root().appendChild(QStringLiteral("Element")).setAttribute(QStringLiteral("id"), QStringLiteral("Text"));
        const QByteArray bytes = document.toIndentedXml();
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(bytes.contains("\n  <Element id=\"Text\"/>"));
        const auto again = xml::Document::read(bytes, xml::Document::Reading::Strict);
        QVERIFY(again);
        const QList<xml::Element> elements = again->root().children(QStringLiteral("Element"));
        QCOMPARE(elements.size(), 2);
        QCOMPARE(elements.first().children(QStringLiteral("Image")).first().attribute(QStringLiteral("name")).value(),
                 QStringLiteral("<Beach>\t\"1\"\n\u00e9\U0001F600"));
    }

    void foldersAreReadWithoutFollowingLinks()
    {
        const QString archive = path(QStringLiteral("links"));
        QVERIFY(QDir().mkpath(archive + QStringLiteral("/day")));
        writeFile(archive + QStringLiteral("/day/file"), "bytes");
        writeFile(path(QStringLiteral("secret")), "secret");
        QVERIFY(QFile::link(path(QStringLiteral("secret")), archive + QStringLiteral("/day/link")));
        QVERIFY(QFile::link(archive + QStringLiteral("/day"), archive + QStringLiteral("/linked-day")));
        QCOMPARE(mkfifo(QFile::encodeName(archive + QStringLiteral("/day/pipe")).constData(), 0600), 0);

        QString why;
        QVERIFY(!files::NoFollowDirectory::open(archive + QStringLiteral("/linked-day"), &why));
        QVERIFY2(why.contains(QStringLiteral("symbolic link")), qPrintable(why));
        const auto folder = files::NoFollowDirectory::open(archive);
        QVERIFY(folder);
        QVERIFY(!folder->openSubdirectory("linked-day", &why));
        QVERIFY2(why.contains(QStringLiteral("symbolic link")), qPrintable(why));
        QVERIFY(!folder->openSubdirectory("..", &why));
        const auto day = folder->openSubdirectory("day");
        QVERIFY(day);
        const auto entries = day->entries(10);
        QVERIFY(entries);
        QCOMPARE(entries->size(), 3);

        QVERIFY(!day->openRegularFile("link", 100, &why));
        QVERIFY2(why.contains(QStringLiteral("symbolic link")), qPrintable(why));
        // A pipe nobody writes into is refused at once, not waited on.
        QElapsedTimer opening;
        opening.start();
        QVERIFY(!day->openRegularFile("pipe", 100, &why));
        QVERIFY2(why.contains(QStringLiteral("pipe")), qPrintable(why));
        QVERIFY(opening.elapsed() < 5000);
        QVERIFY(!day->openRegularFile("file", 4, &why));
        QVERIFY2(why.contains(QStringLiteral("larger")), qPrintable(why));
        const auto file = day->openRegularFile("file", 5);
        QVERIFY(file);
        QCOMPARE(files::readWhole(*file).value(), QByteArray("bytes"));
        QVERIFY(!day->entries(2, &why));
        QVERIFY2(why.contains(QStringLiteral("more than 2")), qPrintable(why));
    }

    void largeFilesAreCopiedInPieces()
    {
        QByteArray bytes(int(files::PiecewiseFileCopy::pieceSize * 2 + 1234), Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        writeFile(path(QStringLiteral("large")), bytes);
        QString why;
        auto copy = files::PiecewiseFileCopy::start(path(QStringLiteral("large")), path(QStringLiteral("copy")), 0600, &why);
        QVERIFY2(copy, qPrintable(why));
        int pieces = 1;
        while (copy->copyPiece(&why) == files::PiecewiseFileCopy::Step::Continuing)
            ++pieces;
        QCOMPARE(pieces, 3);
        QCOMPARE(readFile(path(QStringLiteral("copy"))), bytes);
        QVERIFY(!files::PiecewiseFileCopy::start(path(QStringLiteral("large")), path(QStringLiteral("copy")), 0600, &why));

        // A copy given up leaves nothing behind.
        {
            auto abandoned = files::PiecewiseFileCopy::start(path(QStringLiteral("large")), path(QStringLiteral("abandoned")), 0600);
            QVERIFY(abandoned);
            QCOMPARE(abandoned->copyPiece(), files::PiecewiseFileCopy::Step::Continuing);
        }
        QVERIFY(!QFile::exists(path(QStringLiteral("abandoned"))));
    }

    void onlyArchivesAreReplaced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("occupant");
        using Occupant = ArchiveReplacement::Occupant;
        QTest::newRow("nothing") << QStringLiteral("Free.lorvendale-archive") << QStringList() << int(Occupant::Nothing);
        QTest::newRow("archive") << QStringLiteral("Old.lorvendale-archive") << QStringList{"2011.04.05/", ".DS_Store"} << int(Occupant::Archive);
        QTest::newRow("empty archive") << QStringLiteral("Empty.lorvendale-archive") << QStringList{""} << int(Occupant::Archive);
        QTest::newRow("folder of other things") << QStringLiteral("Documents.lorvendale-archive") << QStringList{"2011.04.05/", "letter.odt"}
                                                << int(Occupant::SomethingElse);
        QTest::newRow("folder with another name") << QStringLiteral("Documents") << QStringList{"2011.04.05/"} << int(Occupant::SomethingElse);
        QTest::newRow("file") << QStringLiteral("File.lorvendale-archive") << QStringList{"file"} << int(Occupant::SomethingElse);
    }
    void onlyArchivesAreReplaced()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        QFETCH(int, occupant);
        const QString target = path(name);
        for (const QString& entry : entries) {
            if (entry == QStringLiteral("file"))
                writeFile(target, "not a folder");
            else if (entry.isEmpty() || entry.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(target + QLatin1Char('/') + entry));
            else
                writeFile(target + QLatin1Char('/') + entry, "x");
        }
        QCOMPARE(int(ArchiveReplacement::occupantOf(target)), occupant);
    }

    void aFinishedArchiveTakesTheOldOnesPlace()
    {
        const QString target = path(QStringLiteral("Swap.lorvendale-archive"));
        QVERIFY(QDir().mkpath(target + QStringLiteral("/2010.01.01")));
        QString why;
        const QString partial = ArchiveReplacement::makeFolderBeside(target, &why);
        QVERIFY2(!partial.isEmpty(), qPrintable(why));
        QVERIFY(QFileInfo(partial).fileName().startsWith(QLatin1Char('.')));
        QVERIFY(QDir().mkpath(partial + QStringLiteral("/2011.04.05")));
        QVERIFY(ArchiveReplacement::syncFileSystem(partial, &why));
        QString old;
        QVERIFY(ArchiveReplacement::putInPlace(partial, target, ArchiveReplacement::occupantOf(target), &old, &why));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/2011.04.05")));
        QVERIFY(QFileInfo::exists(old + QStringLiteral("/2010.01.01")));
        // Something made at a free path meanwhile is not overwritten.
        const QString other = ArchiveReplacement::makeFolderBeside(target);
        const QString taken = path(QStringLiteral("Taken.lorvendale-archive"));
        QVERIFY(QDir().mkpath(taken + QStringLiteral("/2012.01.01")));
        QVERIFY(!ArchiveReplacement::putInPlace(other, taken, ArchiveReplacement::Occupant::Nothing, &old, &why));
        QVERIFY(QFileInfo::exists(taken + QStringLiteral("/2012.01.01")));
    }
};

LORVENDALE_TEST_CORE_MAIN(ArchiveFilesTest)
#include "tst_archivefiles.moc"
