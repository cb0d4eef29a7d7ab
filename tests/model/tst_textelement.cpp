#include "DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/TextElement.h"
#include "Core/store/ContextAdditions.h"
#include "platform/appkit/RtfReader.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using diarytest::ChangeCounter;
using diarytest::DiaryFixture;

namespace {

QDateTime date(int day)
{
    return QDateTime(QDate(2015, 6, day), QTime(0, 0), Qt::UTC);
}

// A text whose middle word carries the format.
appkit::AttributedText textWithFormattedWord(const QTextCharFormat& wordFormat, const QTextBlockFormat& blockFormat)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.setBlockFormat(blockFormat);
    cursor.insertText(QStringLiteral("Before "));
    cursor.insertText(QStringLiteral("word"), wordFormat);
    cursor.insertText(QStringLiteral(" after"), QTextCharFormat());
    return appkit::AttributedText::fromDocument(document);
}

QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

class TextElementTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DiaryFixture> m_fixture;
    store::Context& context() { return m_fixture->context(); }
    Diary* diary() { return m_fixture->diary(); }
    TextElement* textOfDay(int day) { return diary()->dayWithDate(date(day))->textElement(); }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<DiaryFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void aNewTextIsEmptyButHasData()
    {
        TextElement* text = textOfDay(1);
        QVERIFY(text->isEmpty());
        QCOMPARE(text->text().length(), 0);
        QVERIFY(!text->textData().isNull());
        QVERIFY(text->updateIndexRequired());
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        text = textOfDay(1);
        QVERIFY(!text->textData().isNull());
        QVERIFY(text->isEmpty());
    }

    void whatCountsAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nil") << QByteArray() << true;
        QTest::newRow("no bytes") << QByteArray("") << true;
        // What cannot be read may still hold what the user wrote.
        QTest::newRow("no rich text") << QByteArray("dear diary") << false;
        QTest::newRow("broken rich text") << QByteArray("{\\rtf1\\ansi {\\b unclosed") << false;
        QTest::newRow("empty text") << appkit::AttributedText().rtf() << true;
        QTest::newRow("one blank") << appkit::AttributedText(QStringLiteral(" ")).rtf() << false;
        QTest::newRow("one line break") << appkit::AttributedText(QStringLiteral("\n")).rtf() << false;
        QTest::newRow("words") << appkit::AttributedText(QStringLiteral("Dear diary")).rtf() << false;
    }

    void whatCountsAsEmpty()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, empty);
        QCOMPARE(TextElement::isEmptyString(data), empty);
        TextElement* text = textOfDay(2);
        text->setTextData(data);
        QCOMPARE(text->isEmpty(), empty);
        QCOMPARE(text->textData(), data);
    }

    void unreadableDataReadAsNoTextAndStay()
    {
        TextElement* text = textOfDay(3);
        text->setTextData("no rich text at all");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": unable to read the text: .+")));
        QCOMPARE(text->text().length(), 0);
        QVERIFY(!text->isEmpty());
        QVERIFY(m_fixture->save());
        // Reading changed nothing stored.
        QCOMPARE(text->textData(), QByteArray("no rich text at all"));
        QVERIFY(!context().hasChanges());
    }

    // Neither letting the day go, nor deleting its contents, nor a new text replaces it.
    void unreadableTextIsNeitherDeletedNorOverwritten()
    {
        const QByteArray broken("{\\rtf1\\ansi {\\b what the user wrote before the write broke");
        Day* day = diary()->dayWithDate(date(13));
        TextElement* text = day->textElement();
        text->setTextData(broken);
        QVERIFY(!text->isTextReadable());

        foundation::Error refusal;
        QVERIFY(!text->setText(appkit::AttributedText(QStringLiteral("typed over it")), &refusal));
        QCOMPARE(refusal.localizedDescription(), QStringLiteral("The stored text cannot be read, so it is kept as it is and not replaced."));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the stored text cannot be read -> it is kept$")));
        text->deleteContents();
        day->deleteSelfOrElementsIfEmpty();
        QVERIFY(m_fixture->save());

        m_fixture->reopen();
        day = diary()->dayWithDate(date(13));
        QVERIFY(day->textElementOnlyIfExists(true));
        QCOMPARE(day->textElement()->textData(), broken);
    }

    // Each of these letters takes seven bytes of rich text ("\\u1078?").
    static QString lettersTakingRichTextBytes(qsizetype bytes) { return QString(bytes / 7, QChar(0x0436)); }

    void aTextTooLargeToBeReadBackIsRefusedWhenSet()
    {
        TextElement* text = textOfDay(14);
        QVERIFY(text->setText(appkit::AttributedText(QStringLiteral("kept"))));
        foundation::Error refusal;
        QVERIFY(!text->setText(appkit::AttributedText(lettersTakingRichTextBytes(appkit::RtfReader::MaximumInputSize + 7)), &refusal));
        QCOMPARE(refusal.localizedDescription(), QStringLiteral("The text cannot be stored: The text takes more than 64 MB as rich text. The stored text is kept."));
        QCOMPARE(text->text().string(), QStringLiteral("kept"));
    }

    void emptinessIsAnnouncedOnRealChangesOnly()
    {
        TextElement* text = textOfDay(4);
        ChangeCounter announcements(text, Element::isEmptyKey);
        ChangeCounter textChanges(text, TextElement::textKey);
        text->setText(appkit::AttributedText(QStringLiteral(" ")));
        QVERIFY(!text->isEmpty());
        QCOMPARE(announcements.count(), 1);
        text->setText(appkit::AttributedText(QStringLiteral("More words")));
        QCOMPARE(announcements.count(), 1);
        text->setText(appkit::AttributedText());
        QVERIFY(text->isEmpty());
        QCOMPARE(announcements.count(), 2);
        QCOMPARE(textChanges.count(), 3);
    }

    void textRoundTripsWithItsFormattingThroughTheStore_data()
    {
        QTest::addColumn<QTextCharFormat>("wordFormat");
        QTest::addColumn<QTextBlockFormat>("blockFormat");
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        QTextCharFormat struck;
        struck.setFontStrikeOut(true);
        QTextCharFormat large;
        large.setFontPointSize(24);
        QTextCharFormat red;
        red.setForeground(QColor(200, 20, 30));
        QTextCharFormat everything = bold;
        everything.merge(italic);
        everything.merge(large);
        everything.merge(red);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        QTextBlockFormat indented;
        indented.setLeftMargin(36);
        QTest::newRow("bold") << bold << QTextBlockFormat();
        QTest::newRow("italic") << italic << QTextBlockFormat();
        QTest::newRow("underlined") << underlined << QTextBlockFormat();
        QTest::newRow("struck out") << struck << QTextBlockFormat();
        QTest::newRow("large") << large << QTextBlockFormat();
        QTest::newRow("coloured") << red << QTextBlockFormat();
        QTest::newRow("all at once, centred") << everything << centred;
        QTest::newRow("indented paragraph") << QTextCharFormat() << indented;
    }

    void textRoundTripsWithItsFormattingThroughTheStore()
    {
        QFETCH(QTextCharFormat, wordFormat);
        QFETCH(QTextBlockFormat, blockFormat);
        const appkit::AttributedText written = textWithFormattedWord(wordFormat, blockFormat);
        textOfDay(5)->setText(written);
        QVERIFY(m_fixture->save());
        m_fixture->reopen();

        const appkit::AttributedText read = diary()->dayWithDate(date(5))->textElementOnlyIfExists(true)->text();
        QCOMPARE(read.string(), QStringLiteral("Before word after"));
        QCOMPARE(read, written);
        const QTextCharFormat word = formatAt(read.document(), 8);
        const QTextCharFormat plain = formatAt(read.document(), 1);
        QCOMPARE(word.fontWeight() >= QFont::Bold, wordFormat.fontWeight() >= QFont::Bold);
        QCOMPARE(plain.fontWeight() >= QFont::Bold, false);
        QCOMPARE(word.fontItalic(), wordFormat.fontItalic());
        QCOMPARE(word.fontUnderline(), wordFormat.fontUnderline());
        QCOMPARE(word.fontStrikeOut(), wordFormat.fontStrikeOut());
        if (wordFormat.hasProperty(QTextFormat::FontPointSize))
            QCOMPARE(word.fontPointSize(), wordFormat.fontPointSize());
        if (wordFormat.hasProperty(QTextFormat::ForegroundBrush))
            QCOMPARE(word.foreground().color(), wordFormat.foreground().color());
        const QTextBlockFormat block = read.document().firstBlock().blockFormat();
        QCOMPARE(block.alignment() & Qt::AlignHorizontal_Mask, blockFormat.alignment() & Qt::AlignHorizontal_Mask);
        QCOMPARE(block.leftMargin(), blockFormat.leftMargin());
    }

    void unicodeAndLinesRoundTrip()
    {
        const QString written = QStringLiteral("Zürich – 東京 🙂\nSecond line\n\nafter an empty line\ttab");
        textOfDay(6)->setText(appkit::AttributedText(written));
        QVERIFY(m_fixture->save());
        m_fixture->reopen();
        QCOMPARE(textOfDay(6)->text().string(), written);
    }

    void deletingContentsAnnouncesItFirst()
    {
        TextElement* text = textOfDay(7);
        text->setText(appkit::AttributedText(QStringLiteral("Last words")));
        QVERIFY(m_fixture->save());
        QString textWhenAnnounced;
        const void* announcedObject = nullptr;
        int observer = 0;
        foundation::NotificationCenter::defaultCenter().addObserverKey(&observer, TextElement::willDeleteTextNotification, nullptr,
                                                                       [&](const foundation::Notification& notification) {
                                                                           announcedObject = notification.object;
                                                                           textWhenAnnounced = notification.objectAs<TextElement>()->text().string();
                                                                       });
        text->deleteContents();
        foundation::NotificationCenter::defaultCenter().removeObserver(&observer);
        QCOMPARE(announcedObject, static_cast<const void*>(text));
        QCOMPARE(textWhenAnnounced, QStringLiteral("Last words"));
        QVERIFY(text->isEmpty());
        QVERIFY(!text->isDeleted());
        QVERIFY(!text->textData().isNull());
    }

    void theIndexHearsOfNewTextsAndDays()
    {
        TextElement* text = textOfDay(8);
        QVERIFY(m_fixture->save());
        text->setUpdateIndexRequired(false);
        text->setText(appkit::AttributedText(QStringLiteral("indexed")));
        QVERIFY(text->updateIndexRequired());
        text->setUpdateIndexRequired(false);
        text->setDay(diary()->dayWithDate(date(9)));
        QVERIFY(text->updateIndexRequired());
    }

    void onlyIfExistsMakesNothing()
    {
        Day* day = diary()->dayWithDate(date(10));
        QCOMPARE(day->textElementOnlyIfExists(true), nullptr);
        QVERIFY(day->elements().isEmpty());
        TextElement* made = day->textElementOnlyIfExists(false);
        QVERIFY(made);
        QCOMPARE(day->textElement(), made);
        QCOMPARE(day->textElementOnlyIfExists(true), made);
    }

    void theSummaryIsOneLine()
    {
        Day* day = diary()->dayWithDate(date(11));
        QVERIFY(day->textSummary().isNull());
        QVERIFY(day->elements().isEmpty());
        day->textElement()->setText(appkit::AttributedText(QStringLiteral("First line\nsecond line")));
        QCOMPARE(day->textSummary(), QStringLiteral("First line second line"));
    }

    void anEmptyTextGoesAndTheRestOfTheDayStays()
    {
        Day* day = diary()->dayWithDate(date(12));
        day->textElement();
        MailElementItem* mail = MailElementItem::insertWithInternalID(&context(), QStringLiteral("m"));
        mail->setElement(day->mailElement());
        day->deleteSelfOrElementsIfEmpty();
        QVERIFY(m_fixture->save());
        QVERIFY(!day->isDeleted());
        QCOMPARE(day->elements().size(), 1);
        QCOMPARE(day->textElementOnlyIfExists(true), nullptr);
    }

    void highlights_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("highlight");
        QTest::newRow("text contains") << "Text CONTAINS %@" << QVariant(QStringLiteral("Rome")) << QVariant(QStringLiteral("Rome"));
        QTest::newRow("page contains") << "Page CONTAINS %@" << QVariant(QStringLiteral("Rome")) << QVariant(QStringLiteral("Rome"));
        QTest::newRow("case matters") << "Text CONTAINS %@" << QVariant(QStringLiteral("rome")) << QVariant();
        QTest::newRow("case-insensitive search still exact") << "Text CONTAINS[c] %@" << QVariant(QStringLiteral("rome")) << QVariant();
        QTest::newRow("not in the text") << "Text CONTAINS %@" << QVariant(QStringLiteral("Paris")) << QVariant();
        QTest::newRow("empty search") << "Text CONTAINS %@" << QVariant(QStringLiteral("")) << QVariant();
        QTest::newRow("other key path") << "Emails CONTAINS %@" << QVariant(QStringLiteral("Rome")) << QVariant();
        QTest::newRow("other operator") << "Text == %@" << QVariant(QStringLiteral("Trip to Rome")) << QVariant();
        QTest::newRow("across lines") << "Text CONTAINS %@" << QVariant(QStringLiteral("Rome\nand")) << QVariant(QStringLiteral("Rome\nand"));
    }

    void highlights()
    {
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QVariant, highlight);
        TextElement* text = textOfDay(13);
        text->setText(appkit::AttributedText(QStringLiteral("Trip to Rome\nand back")));
        QCOMPARE(text->highlightsForPredicate(store::Predicate::parse(format, {value})), highlight);
    }

    void highlightingANumberIsAProgrammingError()
    {
        TextElement* text = textOfDay(14);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(": highlightsForPredicate: invalid value '42'$")));
        QVERIFY_THROWS_EXCEPTION(foundation::Exception, text->highlightsForPredicate(store::Predicate::parse(QStringLiteral("Text CONTAINS 42"))));
    }

    void emptinessFollowsARollbackOfTheText()
    {
        TextElement* text = textOfDay(15);
        QVERIFY(m_fixture->save());
        text->setText(appkit::AttributedText(QStringLiteral("unsaved")));
        QVERIFY(!text->isEmpty());
        context().rollback();
        QVERIFY(text->isEmpty());
        QCOMPARE(text->text().length(), 0);
    }
};

LORVENDALE_TEST_MAIN(TextElementTest)
#include "tst_textelement.moc"
