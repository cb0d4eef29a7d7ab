#include "MacJournalFixture.h"
#include "support/FileTimes.h"
#include "support/TestEnvironment.h"

#include "MacOS/exchange/macjournal/MacJournalContentListing.h"
#include "MacOS/exchange/macjournal/MacJournalContentReader.h"
#include "MacOS/exchange/macjournal/MacJournalDayText.h"
#include "MacOS/exchange/macjournal/MacJournalPackage.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/stat.h>

using namespace macjournaltest;

namespace {

// The format of the character at the position.
QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

int positionOf(const QTextDocument& document, const QString& text)
{
    return int(document.toPlainText().indexOf(text));
}

} // namespace

class MacJournalDocumentTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    QString makeDocument(const QString& name, const QMap<QString, QByteArray>& items)
    {
        return writeDocument(m_folder.path(), name, QList<Journal>{journal(QStringLiteral("J"))}, items);
    }

private Q_SLOTS:
    void contentItemsAreReadByTheirKind_data()
    {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("text");
        QTest::newRow("rich text") << QStringLiteral("a.rtf") << QStringLiteral("Rich day");
        QTest::newRow("rich text, upper case") << QStringLiteral("b.RTF") << QStringLiteral("Loud day");
        QTest::newRow("rich text with attachments") << QStringLiteral("c.rtfd") << QStringLiteral("Day with a picture");
        QTest::newRow("plain text") << QStringLiteral("d.txt") << QStringLiteral("Grüße aus Köln");
        QTest::newRow("web page, pictures left out") << QStringLiteral("e.html") << QStringLiteral("Hello  world");
        QTest::newRow("no rich text") << QStringLiteral("f.rtf") << QString();
        QTest::newRow("a kind that is not read") << QStringLiteral("g.pages") << QString();
        QTest::newRow("no such item") << QStringLiteral("h.rtf") << QString();
        QTest::newRow("larger than any entry") << QStringLiteral("i.txt") << QString();
        QTest::newRow("rtfd without its text") << QStringLiteral("j.rtfd") << QString();
    }

    void contentItemsAreReadByTheirKind()
    {
        QFETCH(QString, itemName);
        QFETCH(QString, text);
        static const QString path = [this] {
            const QString document = makeDocument(QStringLiteral("kinds"),
                {{QStringLiteral("a.rtf"), rtf(QStringLiteral("Rich day"))},
                 {QStringLiteral("b.RTF"), rtf(QStringLiteral("Loud day"))},
                 {QStringLiteral("c.rtfd/TXT.rtf"), rtf(QStringLiteral("Day with a picture"))},
                 {QStringLiteral("c.rtfd/picture.png"), QByteArray("\x89PNG\r\n\x1a\n")},
                 {QStringLiteral("d.txt"), QStringLiteral("Grüße aus Köln").toUtf8()},
                 {QStringLiteral("e.html"), QByteArray("<html><head><link rel=stylesheet href='file:///etc/hostname'></head>"
                                                       "<body><p>Hello <img src='file:///usr/share/pixmaps/debian-logo.png'> <b>world</b></p></body></html>")},
                 {QStringLiteral("f.rtf"), QByteArray("just words")},
                 {QStringLiteral("g.pages"), QByteArray("words")},
                 {QStringLiteral("j.rtfd/picture.png"), QByteArray("\x89PNG")}});
            // Sparse: it takes no room on the disk.
            QFile large(document + QStringLiteral("/Content/i.txt"));
            if (!large.open(QIODevice::WriteOnly) || !large.resize(MacJournalContentReader::maximumItemSize + 1))
                qFatal("cannot make the large item");
            return document;
        }();
        QString why;
        const std::unique_ptr<QTextDocument> content = MacJournalContentReader::read(MacJournalPackage(path), itemName, &why);
        if (text.isNull()) {
            QVERIFY(!content);
            QVERIFY(!why.isEmpty());
        } else {
            QVERIFY2(content, qPrintable(why));
            QCOMPARE(content->toPlainText(), text);
            QVERIFY(!content->toPlainText().contains(QChar::ObjectReplacementCharacter));
        }
    }

    // Links lead elsewhere and pipes or devices would stall the reading: only regular files
    // and real folders below the document are read, whatever their names.
    void onlyRegularFilesBelowTheDocumentAreRead()
    {
        QTemporaryDir outside;
        QVERIFY(testsupport::writeFile(outside.filePath(QStringLiteral("secret.rtf")), rtf(QStringLiteral("secret"))));
        QVERIFY(testsupport::writeFile(outside.filePath(QStringLiteral("TXT.rtf")), rtf(QStringLiteral("secret"))));
        const QString path = makeDocument(QStringLiteral("links"), {{QStringLiteral("real.rtf"), rtf(QStringLiteral("mine"))},
                                                                    {QStringLiteral("folder.rtfd/picture.png"), QByteArray("png")}});
        const QString content = path + QStringLiteral("/Content/");
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.rtf")), content + QStringLiteral("link.rtf")));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("TXT.rtf")), content + QStringLiteral("folder.rtfd/TXT.rtf")));
        QVERIFY(QFile::link(outside.path(), content + QStringLiteral("linked.rtfd")));
        QCOMPARE(mkfifo(QFile::encodeName(content + QStringLiteral("pipe.txt")).constData(), 0600), 0);
        const MacJournalPackage package(path);
        QVERIFY(MacJournalContentReader::read(package, QStringLiteral("real.rtf")));
        for (const QString& name : {QStringLiteral("link.rtf"), QStringLiteral("folder.rtfd"), QStringLiteral("linked.rtfd"), QStringLiteral("pipe.txt"),
                                    QStringLiteral("../Content/real.rtf")}) {
            QString why;
            QVERIFY2(!MacJournalContentReader::read(package, name, &why), qPrintable(name));
            QVERIFY(!why.isEmpty());
        }

        MacJournalContentListing listing(package);
        while (listing.listMore(1)) {
        }
        QCOMPARE(listing.itemNames(), (QHash<QString, QString>{{QStringLiteral("real"), QStringLiteral("real.rtf")},
                                                               {QStringLiteral("folder"), QStringLiteral("folder.rtfd")}}));

        // A content folder that is a link has no items, and its items are not read.
        const QString linkedContent = makeDocument(QStringLiteral("linked content"), {});
        QVERIFY(QDir(linkedContent + QStringLiteral("/Content")).removeRecursively());
        QVERIFY(QFile::link(path + QStringLiteral("/Content"), linkedContent + QStringLiteral("/Content")));
        MacJournalContentListing none((MacJournalPackage(linkedContent)));
        QVERIFY(!none.listMore(100));
        QVERIFY(none.itemNames().isEmpty());
        QVERIFY(!MacJournalContentReader::read(MacJournalPackage(linkedContent), QStringLiteral("real.rtf")));
        // The same for an index that is a link or a pipe.
        QVERIFY(!MacJournalPackage(path).openRegularFile({QStringLiteral("Content"), QStringLiteral("link.rtf")}));
        QVERIFY(!MacJournalPackage(path).openRegularFile({QStringLiteral("Content"), QStringLiteral("pipe.txt")}));
    }

    // The identifier is the name without its last extension; hidden items are none.
    void contentItemsAreKnownByTheirIdentifier()
    {
        const QString path = makeDocument(QStringLiteral("names"), {{QStringLiteral("1A2B.rtf"), {}},
                                                                    {QStringLiteral("entry.v2.txt"), {}},
                                                                    {QStringLiteral("plain"), {}},
                                                                    {QStringLiteral(".DS_Store"), {}},
                                                                    {QStringLiteral("pkg.rtfd/TXT.rtf"), {}}});
        MacJournalContentListing listing((MacJournalPackage(path)));
        int steps = 0;
        while (listing.listMore(2))
            ++steps;
        QVERIFY(steps >= 2);
        QCOMPARE(listing.itemNames(), (QHash<QString, QString>{{QStringLiteral("1A2B"), QStringLiteral("1A2B.rtf")},
                                                               {QStringLiteral("entry.v2"), QStringLiteral("entry.v2.txt")},
                                                               {QStringLiteral("plain"), QStringLiteral("plain")},
                                                               {QStringLiteral("pkg"), QStringLiteral("pkg.rtfd")}}));
        // A document without the folder has no items.
        QVERIFY(QDir(path + QStringLiteral("/Content")).removeRecursively());
        MacJournalContentListing none((MacJournalPackage(path)));
        QVERIFY(!none.listMore(1));
        QVERIFY(none.itemNames().isEmpty());
    }

    // Title in the title font, then the text with its own formats, every part behind a blank
    // line whose paragraphs carry no formats.
    void aDaysEntriesMakeOneText()
    {
        QFont title(QStringLiteral("Serif"), 17);
        title.setBold(true);
        MacJournalDayText text(title);
        QVERIFY(text.isEmpty());
        QTextDocument content;
        QTextCursor cursor(&content);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        QTextCharFormat red;
        red.setForeground(QColor(200, 0, 0));
        red.setFontItalic(true);
        cursor.insertText(QStringLiteral("Red words"), red);
        QTextDocument empty;

        text.appendTopic(QStringLiteral("Morning"));
        QVERIFY(text.appendContent(content));
        QVERIFY(!text.appendContent(empty));
        text.appendTopic(QStringLiteral("Evening"));
        const QTextDocument& document = text.document();
        QCOMPARE(document.toPlainText(), QStringLiteral("Morning\n\nRed words\n\nEvening"));

        const QTextCharFormat morning = formatAt(document, positionOf(document, QStringLiteral("Morning")));
        QVERIFY(morning.font().bold());
        QCOMPARE(morning.font().pointSizeF(), 17.0);
        QCOMPARE(morning.font().family(), title.family());
        const QTextCharFormat words = formatAt(document, positionOf(document, QStringLiteral("Red words")));
        QCOMPARE(words.foreground().color(), QColor(200, 0, 0));
        QVERIFY(words.fontItalic());
        QVERIFY(!words.font().bold());
        QCOMPARE(document.findBlock(positionOf(document, QStringLiteral("Red words"))).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        // The blank line's paragraph has neither the title's nor the text's formats.
        const QTextBlock blank = document.findBlock(positionOf(document, QStringLiteral("Red words"))).previous();
        QVERIFY(blank.text().isEmpty());
        QCOMPARE(blank.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(!blank.charFormat().font().bold());
    }

    void theConflictModeDecidesForEntriesThatHoldText_data()
    {
        QTest::addColumn<bool>("entryHoldsText");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty, replace") << false << 0 << QStringLiteral("Imported");
        QTest::newRow("empty, keep") << false << 1 << QStringLiteral("Imported");
        QTest::newRow("empty, append") << false << 2 << QStringLiteral("Imported");
        QTest::newRow("text, replace") << true << 0 << QStringLiteral("Imported");
        QTest::newRow("text, keep") << true << 1 << QString();
        QTest::newRow("text, append") << true << 2 << QStringLiteral("Written\n\nImported");
        QTest::newRow("text, no known mode") << true << 7 << QString();
    }

    void theConflictModeDecidesForEntriesThatHoldText()
    {
        QFETCH(bool, entryHoldsText);
        QFETCH(int, mode);
        QFETCH(QString, result);
        QTextDocument written;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCursor(&written).insertText(QStringLiteral("Written"), bold);
        const appkit::AttributedText entry = entryHoldsText ? appkit::AttributedText::fromDocument(written) : appkit::AttributedText();
        const QTextDocument imported(QStringLiteral("Imported"));
        const std::optional<appkit::AttributedText> text =
            MacJournalDayText::textForEntry(!entryHoldsText, [&entry] { return entry; }, imported, mode);
        QCOMPARE(text.has_value(), !result.isNull());
        if (!text)
            return;
        QCOMPARE(text->string(), result);
        if (result.startsWith(QStringLiteral("Written"))) {
            // The entry's own text keeps its formats; what is added has its own.
            QVERIFY(formatAt(text->document(), 0).font().bold());
            QVERIFY(!formatAt(text->document(), positionOf(text->document(), QStringLiteral("Imported"))).font().bold());
        }
    }
};

LORVENDALE_TEST_MAIN(MacJournalDocumentTest)
#include "tst_macjournaldocument.moc"
