// The full-text index files: words of any script without accents, user text that stays data,
// numbers never given twice, and files left unclean by a holder that died.
#include "platform/sources/SearchIndexFile.h"
#include "platform/sources/TextWords.h"

#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using sources::SearchIndexFile;

namespace {

// Run as a child: adds one document to the file and ends without committing, as a program
// that is killed does.
int addAndDie(const QString& path)
{
    std::unique_ptr<SearchIndexFile> file = SearchIndexFile::open(path);
    if (!file)
        return 2;
    file->addDocument(QStringLiteral("x-vorad://a/b"), QStringLiteral("lost words"));
    ::_exit(0);
}

QList<qint64> ids(std::initializer_list<qint64> list)
{
    return QList<qint64>(list);
}

} // namespace

class SearchIndexFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_directory;

    QString path(const QString& name) const { return m_directory.filePath(name); }

    std::unique_ptr<SearchIndexFile> fileWith(const QString& name, const QStringList& texts)
    {
        std::unique_ptr<SearchIndexFile> file = SearchIndexFile::create(path(name));
        for (const QString& text : texts)
            file->addDocument(QStringLiteral("x-vorad://u/d"), text);
        return file;
    }

private Q_SLOTS:
    void wordsOfAnyScriptWithoutAccents_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("found");
        QTest::newRow("accent in the text") << "Un café au lait" << "cafe" << true;
        QTest::newRow("accent in the search") << "Un cafe au lait" << "café" << true;
        QTest::newRow("capitals and accents") << "ÉCOLE NORMALE" << "ecole" << true;
        QTest::newRow("german sharp s folds") << "Straße" << "STRASSE" << true;
        QTest::newRow("cyrillic") << "Встреча в Москве" << "москв" << true;
        QTest::newRow("greek with tonos") << "Καλημέρα κόσμε" << "καλημερα" << true;
        QTest::newRow("arabic") << "مرحبا بالعالم" << "مرحبا" << true;
        QTest::newRow("hebrew") << "שלום עולם" << "עולם" << true;
        QTest::newRow("ideographs one by one") << "我们在東京见面" << "東京" << true;
        QTest::newRow("ideographs in order only") << "我们在東京见面" << "京東" << false;
        QTest::newRow("katakana word") << "東京タワーに行く" << "タワー" << true;
        QTest::newRow("full-width latin") << "ＵＮＩＣＯＤＥ text" << "unicode" << true;
        QTest::newRow("vietnamese") << "Tiếng Việt" << "tieng viet" << true;
        QTest::newRow("prefix of a word") << "applesauce" << "apple" << true;
        QTest::newRow("not inside a word") << "pineapple" << "apple" << false;
        QTest::newRow("all words needed") << "apple pie" << "apple cake" << false;
        QTest::newRow("words in any order") << "pie with apple" << "apple pie" << true;
    }
    void wordsOfAnyScriptWithoutAccents()
    {
        QFETCH(QString, document);
        QFETCH(QString, search);
        QFETCH(bool, found);
        std::unique_ptr<SearchIndexFile> file = fileWith(QStringLiteral("scripts"), {document});
        const std::optional<QList<qint64>> documents = file->query(search);
        QVERIFY(documents);
        QCOMPARE(!documents->isEmpty(), found);
    }

    // The terms a search finds in a document are found again in its text, folded alike, so that
    // the page marks the words as they stand: with their accents, capitals and widths.
    void termsAreFoundWhereTheyStandInTheText_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("umlaut") << "Ein Abend in Köln" << "koln" << QStringList{"Köln"};
        QTest::newRow("umlaut in the search too") << "Ein Abend in Köln" << "KÖLN" << QStringList{"Köln"};
        QTest::newRow("a longer word holds the shorter") << "Köln und der Kölner Dom" << "kol" << QStringList{"Köln", "Köln", "Kölner"};
        QTest::newRow("decomposed accent") << u"Ko\u0308ln am Rhein"_qs << "koln" << QStringList{u"Ko\u0308ln"_qs};
        QTest::newRow("sharp s") << "Die Straße" << "strasse" << QStringList{"Straße"};
        QTest::newRow("full width") << "ＵＮＩＣＯＤＥ text" << "unicode" << QStringList{"ＵＮＩＣＯＤＥ"};
        QTest::newRow("vietnamese") << "Tiếng Việt" << "viet" << QStringList{"Việt"};
        QTest::newRow("greek") << "Καλημέρα κόσμε" << "καλημ" << QStringList{"Καλημέρα"};
        QTest::newRow("cyrillic") << "Встреча в Москве" << "москв" << QStringList{"Москве"};
    }
    void termsAreFoundWhereTheyStandInTheText()
    {
        QFETCH(QString, document);
        QFETCH(QString, search);
        QFETCH(QStringList, marked);
        std::unique_ptr<SearchIndexFile> file = fileWith(QStringLiteral("marks"), {document});
        const std::optional<QList<qint64>> documents = file->query(search);
        QVERIFY(documents && documents->size() == 1);
        const std::optional<QStringList> terms = file->matchingTerms(documents->first(), search);
        QVERIFY(terms && !terms->isEmpty());
        QStringList found;
        for (const QString& term : *terms) {
            for (const sources::TextSpan& span : sources::TextWords::occurrences(document, term))
                found.append(document.mid(span.start, span.end - span.start));
        }
        QCOMPARE(found, marked);
    }
    void occurrencesOfNothing()
    {
        QVERIFY(sources::TextWords::occurrences(QStringLiteral("text"), QString()).isEmpty());
        QVERIFY(sources::TextWords::occurrences(QString(), QStringLiteral("text")).isEmpty());
        QVERIFY(sources::TextWords::occurrences(QStringLiteral("text"), QStringLiteral("!")).isEmpty());
        // One character folded into two: the whole character, once per place found.
        QCOMPARE(sources::TextWords::occurrences(QStringLiteral("aßb"), QStringLiteral("s")),
                 (QList<sources::TextSpan>{{1, 2}, {1, 2}}));
    }

    // Whatever the user types is looked for as words: quotes, operators, column filters and
    // the other signs of the query syntax neither fail the search nor widen or narrow it.
    void userTextNeverBecomesQuerySyntax_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("a quote inside a word") << "o\"brien" << ids({1});
        QTest::newRow("an unclosed quote") << "\"apple" << ids({2, 3});
        QTest::newRow("OR is a word") << "apple OR pear" << ids({3});
        QTest::newRow("AND is a word") << "apple AND" << ids({});
        QTest::newRow("NOT does not exclude") << "apple NOT pie" << ids({});
        QTest::newRow("NEAR group") << "NEAR(apple pear)" << ids({});
        QTest::newRow("NEAR as words of a document") << "near apple" << ids({3});
        QTest::newRow("column filter") << "address:u" << ids({});
        QTest::newRow("column filter on the body") << "body:apple" << ids({});
        QTest::newRow("braced column filter") << "{address body}: apple" << ids({});
        QTest::newRow("initial token") << "^apple" << ids({2, 3});
        QTest::newRow("star in the middle") << "app* pear" << ids({});
        QTest::newRow("parentheses") << "(apple" << ids({2, 3});
        QTest::newRow("plus and minus") << "-apple +pear" << ids({3});
        QTest::newRow("only signs") << "\" * ( ) :" << ids({});
        QTest::newRow("sql text") << "'); DROP TABLE docs; --" << ids({});
    }
    void userTextNeverBecomesQuerySyntax()
    {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, expected);
        std::unique_ptr<SearchIndexFile> file = fileWith(QStringLiteral("hostile"), {QStringLiteral("o\"brien wrote"),
                                                                                   QStringLiteral("apple pie"),
                                                                                   QStringLiteral("apple or pear, near the tree")});
        const std::optional<QList<qint64>> documents = file->query(search);
        QVERIFY2(documents, qPrintable(SearchIndexFile::matchExpression(search)));
        QCOMPARE(*documents, expected);
        QVERIFY(file->hasDocument(1));
    }

    void matchExpressionQuotesEveryWord()
    {
        QCOMPARE(SearchIndexFile::matchExpression(QStringLiteral("say \"hi\" now")), QStringLiteral("\"say\" \"\"\"hi\"\"\" \"now\"*"));
        QCOMPARE(SearchIndexFile::matchExpression(QStringLiteral("  ")), QString());
    }

    void termsOfADocumentBeginWithTheFoldedText()
    {
        std::unique_ptr<SearchIndexFile> file = fileWith(QStringLiteral("terms"), {QStringLiteral("Applesauce and apple pie, Äpfel")});
        QCOMPARE(file->matchingTerms(1, QStringLiteral("APP")), QStringList({QStringLiteral("applesauce"), QStringLiteral("apple")}));
        QCOMPARE(file->matchingTerms(1, QStringLiteral("ÄPF")), QStringList({QStringLiteral("apfel")}));
        QCOMPARE(file->matchingTerms(1, QStringLiteral("apple pie")), QStringList());
        QVERIFY(!file->matchingTerms(7, QStringLiteral("app")));
    }

    void numbersAreNeverGivenTwice()
    {
        std::unique_ptr<SearchIndexFile> file = fileWith(QStringLiteral("numbers"), {QStringLiteral("one"), QStringLiteral("two")});
        QCOMPARE(file->removeDocument(2), SearchIndexFile::Result::Done);
        QVERIFY(file->flush());
        file.reset();
        file = SearchIndexFile::open(path(QStringLiteral("numbers")));
        QVERIFY(!file->wasLeftUnclean());
        QCOMPARE(file->addDocument(QStringLiteral("x"), QStringLiteral("three")), std::optional<qint64>(3));
        file->reserveDocumentIDs(40);
        QCOMPARE(file->addDocument(QStringLiteral("x"), QStringLiteral("four")), std::optional<qint64>(41));
    }

    void aHolderThatDiesBeforeCommittingLeavesTheFileUnclean()
    {
        fileWith(QStringLiteral("dying"), {QStringLiteral("kept words")})->flush();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--add-and-die"), path(QStringLiteral("dying"))});
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitCode(), 0);
        std::unique_ptr<SearchIndexFile> file = SearchIndexFile::open(path(QStringLiteral("dying")));
        QVERIFY(file);
        QVERIFY(file->wasLeftUnclean());
        QCOMPARE(file->query(QStringLiteral("lost")), std::optional<QList<qint64>>(QList<qint64>()));
        QCOMPARE(file->query(QStringLiteral("kept")), std::optional<QList<qint64>>(ids({1})));
        QVERIFY(file->flush());
    }

    void aDamagedFileDoesNotOpen()
    {
        QFile damaged(path(QStringLiteral("damaged")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        foundation::Error why;
        QVERIFY(!SearchIndexFile::open(path(QStringLiteral("damaged")), &why));
        QVERIFY(!why.isNull());
        QVERIFY(SearchIndexFile::create(path(QStringLiteral("damaged"))));
    }

    void changesAreCommittedOnClose()
    {
        fileWith(QStringLiteral("closing"), {QStringLiteral("committed at the close")});
        std::unique_ptr<SearchIndexFile> file = SearchIndexFile::open(path(QStringLiteral("closing")));
        QVERIFY(!file->wasLeftUnclean());
        QCOMPARE(file->query(QStringLiteral("close")), std::optional<QList<qint64>>(ids({1})));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--add-and-die") == 0) {
        QCoreApplication app(argc, argv);
        return addAndDie(QString::fromLocal8Bit(argv[2]));
    }
    testsupport::isolateHome();
    QCoreApplication app(argc, argv);
    SearchIndexFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_searchindexfile.moc"
