#include "support/TestEnvironment.h"

#include "platform/appkit/SpellChecker.h"
#include "platform/appkit/SpellingHighlighter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using appkit::SpellChecker;
using appkit::SpellingHighlighter;

namespace {

// The words of a block (the document's first unless told) that carry the mark of a misspelling.
QStringList markedWords(const QTextDocument& document, QTextBlock block = {})
{
    QStringList words;
    if (!block.isValid())
        block = document.firstBlock();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            words << block.text().mid(range.start, range.length);
    }
    return words;
}

} // namespace

class SpellCheckingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(SpellChecker::forLanguage(QStringLiteral("en_US")), "the American English dictionary is installed by scripts/bootstrap");
    }

    void words_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("correct");
        QTest::newRow("known") << QStringLiteral("diary") << true;
        QTest::newRow("capitalised") << QStringLiteral("Diary") << true;
        QTest::newRow("misspelt") << QStringLiteral("diarry") << false;
        QTest::newRow("number") << QStringLiteral("2024") << true;
        QTest::newRow("with digits") << QStringLiteral("abc123") << true;
        QTest::newRow("another script") << QStringLiteral("日記") << true;
        QTest::newRow("another script with a letter of this one") << QStringLiteral("Мир-a") << false;
    }

    void words()
    {
        QFETCH(QString, word);
        QFETCH(bool, correct);
        const std::unique_ptr<SpellChecker> checker = SpellChecker::forLanguage(QStringLiteral("en_US"));
        QCOMPARE(checker->isCorrect(word), correct);
        QCOMPARE(checker->isCorrect(word), correct); // remembered answers are the same
    }

    void suggestionsOfAMisspeltWord()
    {
        const std::unique_ptr<SpellChecker> checker = SpellChecker::forLanguage(QStringLiteral("en_US"));
        QVERIFY(checker->suggestions(QStringLiteral("diarry")).contains(QStringLiteral("diary")));
    }

    void dictionariesAreFoundByLanguage()
    {
        QCOMPARE(SpellChecker::forLanguage(QStringLiteral("en"))->language(), QStringLiteral("en_US"));
        QVERIFY(!SpellChecker::forLanguage(QStringLiteral("xx_YY")));
        QVERIFY(!SpellChecker::forLanguage(QStringLiteral("../en_US")));
        QTemporaryDir empty;
        QVERIFY(!SpellChecker::forLanguage(QStringLiteral("en_US"), {empty.path()}));
    }

    void misspeltWordsAreUnderlinedWhileEnabled()
    {
        const std::unique_ptr<SpellChecker> checker = SpellChecker::forLanguage(QStringLiteral("en_US"));
        QTextDocument document;
        SpellingHighlighter highlighter(checker.get(), &document);
        // Documents announce their changes only once they are laid out, as an editor's are.
        document.documentLayout();
        document.setPlainText(QStringLiteral("Todday I wrote in my diarry, 3 pages."));
        QCOMPARE(markedWords(document), (QStringList{u"Todday"_qs, u"diarry"_qs}));
        highlighter.setEnabled(false);
        QVERIFY(markedWords(document).isEmpty());
        highlighter.setEnabled(true);
        QCOMPARE(markedWords(document).size(), 2);
        // The marks are no formats of the text.
        QTextCursor cursor(&document);
        cursor.setPosition(2);
        QCOMPARE(cursor.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
    }

    void aLoadedTextIsCheckedOnLaterTurns()
    {
        const std::unique_ptr<SpellChecker> checker = SpellChecker::forLanguage(QStringLiteral("en_US"));
        QTextDocument document;
        document.documentLayout();
        SpellingHighlighter highlighter(checker.get(), &document);
        highlighter.suspend();
        QStringList lines(400, QStringLiteral("A line with a mistaek in it."));
        document.setPlainText(lines.join(u'\n'));
        highlighter.checkInSlices();
        QVERIFY(markedWords(document).isEmpty());
        QVERIFY(highlighter.isCheckingInSlices());
        QTRY_VERIFY(!highlighter.isCheckingInSlices());
        QCOMPARE(markedWords(document), QStringList{u"mistaek"_qs});
        QCOMPARE(markedWords(document, document.lastBlock()), QStringList{u"mistaek"_qs});
    }

    void wordAtAPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("start");
        QTest::newRow("first word") << 0 << QStringLiteral("dear") << 0;
        QTest::newRow("inside") << 7 << QStringLiteral("diary") << 5;
        QTest::newRow("end of the text") << 10 << QStringLiteral("diary") << 5;
    }

    void wordAtAPosition()
    {
        QFETCH(int, position);
        QFETCH(QString, word);
        QFETCH(int, start);
        int found = -1;
        QCOMPARE(SpellingHighlighter::wordAt(QStringLiteral("dear diary"), position, &found), word);
        QCOMPARE(found, start);
    }
};

LORVENDALE_TEST_MAIN(SpellCheckingTest)
#include "tst_spellchecking.moc"
