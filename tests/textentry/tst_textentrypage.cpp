#include "../daypage/DayPageFixture.h"
#include "../rtf/RichTextProbe.h"
#include "support/TestEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/DayViewController.h"
#include "MacOS/daypage/text/TextElementTextView.h"
#include "MacOS/daypage/text/TextElementViewController.h"
#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextList>
#include <QtTest>

using daypagetest::DayPageFixture;
using daypagetest::day;

namespace {

TextElementViewController* textEditorOf(const DayViewController& page)
{
    for (ElementContainerViewController* box : page.elementBoxes()) {
        if (auto* editor = qobject_cast<TextElementViewController*>(box->elementViewController()))
            return editor;
    }
    return nullptr;
}

QString storedText(Diary* diary, const QDateTime& date)
{
    Day* found = diary->dayWithDate(date, false);
    return found && found->textElement() ? found->textElement()->text().string() : QString();
}

// Types formatted text as a user does: styles switched on and off between words, a list, and
// text an input method commits.
void typeFormattedText(TextElementTextView* text)
{
    QTest::keyClicks(text, QStringLiteral("Plain, "));
    text->setFontWeight(QFont::Bold);
    QTest::keyClicks(text, QStringLiteral("bold"));
    text->setFontWeight(QFont::Normal);
    text->setFontItalic(true);
    QTest::keyClicks(text, QStringLiteral(" italic"));
    text->setFontItalic(false);
    text->setFontPointSize(24);
    QTest::keyClicks(text, QStringLiteral(" large"));
    text->setFontPointSize(12);
    text->setTextColor(QColor(30, 120, 200));
    QTest::keyClicks(text, QStringLiteral(" blue"));
    QTest::keyClick(text, Qt::Key_Return);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    text->textCursor().createList(numbers);
    QTest::keyClicks(text, QStringLiteral("first"));
    QTest::keyClick(text, Qt::Key_Return);
    text->insertPlainText(QStringLiteral("Привет, 日記, שלום"));
}

} // namespace

class TextEntryPageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DayPageFixture> m_fixture;

private Q_SLOTS:
    void initTestCase()
    {
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass<TextElementViewController>();
        registry.registerClass<DayViewController>();
        daypagetest::setLayout({QStringLiteral("Text"), QStringLiteral("Feeling")});
    }

    void init() { m_fixture = std::make_unique<DayPageFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void theTextBoxOfThePageIsAnEditor()
    {
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 6));
        TextElementViewController* editor = textEditorOf(*page);
        QVERIFY(editor);
        QVERIFY(!editor->textView()->isReadOnly());
        page->view()->resize(700, 300);
        page->view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(page->view()));
        const int before = editor->view()->height();
        for (int i = 0; i < 25; ++i) {
            QTest::keyClicks(editor->textView(), QStringLiteral("A line of the day"));
            QTest::keyClick(editor->textView(), Qt::Key_Return);
        }
        // The box grows with its text; the page scrolls, not the text.
        QVERIFY(editor->view()->height() > before);
        QTRY_COMPARE(editor->textView()->verticalScrollBar()->maximum(), 0);
        QVERIFY(page->scrollView()->verticalScrollBar()->maximum() > 0);
        QVERIFY(page->scrollView()->verticalScrollBar()->value() > 0); // the caret at the end is in sight
        page->dispose();
    }

    void typingThenTurningToAnotherDayStoresTheText()
    {
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 6));
        QTest::keyClicks(textEditorOf(*page)->textView(), QStringLiteral("Written on the sixth"));
        QVERIFY(textEditorOf(*page)->isSavePending());
        page->setCalendarDay(day(2021, 4, 7));
        QCOMPARE(storedText(m_fixture->diary(), day(2021, 4, 6)), QStringLiteral("Written on the sixth"));
        QVERIFY(textEditorOf(*page)->textView()->toPlainText().isEmpty());

        page->setCalendarDay(day(2021, 4, 6));
        QCOMPARE(textEditorOf(*page)->textView()->toPlainText(), QStringLiteral("Written on the sixth"));
        page->dispose();
    }

    void closingThePageStoresTheText()
    {
        std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 8));
        QTest::keyClicks(textEditorOf(*page)->textView(), QStringLiteral("Closed at once"));
        page->dispose();
        page.reset();
        QCOMPARE(storedText(m_fixture->diary(), day(2021, 4, 8)), QStringLiteral("Closed at once"));
    }

    void formattingSurvivesASaveAndAReloadOfThePage()
    {
        QStringList shown;
        {
            const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 9));
            TextElementTextView* text = textEditorOf(*page)->textView();
            typeFormattedText(text);
            shown = richtextprobe::describe(*text->document());
            page->dispose();
        }
        QVERIFY(ContextAdditions::save(m_fixture->context()));
        // The same store, loaded again.
        m_fixture.reset();
        m_fixture = std::make_unique<DayPageFixture>();
        const std::unique_ptr<DayViewController> page = m_fixture->makePage(day(2021, 4, 9));
        const QTextDocument& reloaded = *textEditorOf(*page)->textView()->document();
        QCOMPARE(reloaded.toPlainText(), QStringLiteral("Plain, bold italic large blue\nfirst\nПривет, 日記, שלום"));
        QCOMPARE(richtextprobe::describe(reloaded), shown);
        page->dispose();
    }
};

LORVENDALE_TEST_MAIN(TextEntryPageTest)
#include "tst_textentrypage.moc"
