#include "../model/DiaryFixture.h"
#include "../rtf/RichTextProbe.h"
#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/text/TextElementRootView.h"
#include "MacOS/daypage/text/TextElementTextView.h"
#include "MacOS/daypage/text/TextElementViewController.h"
#include "MacOS/daypage/text/TextSaveTimer.h"
#include "MacOS/search/SearchHighlight.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/RtfReader.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/Window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextList>
#include <QVBoxLayout>
#include <QtTest>

using diarytest::ChangeCounter;
using diarytest::DiaryFixture;

namespace {

// A wait that ends only when the test ends it.
class ManualSaveTimer : public TextSaveTimer {
public:
    explicit ManualSaveTimer(int* starts) : m_starts(starts) {}
    void start(std::function<void()> action) override
    {
        m_action = std::move(action);
        ++*m_starts;
    }
    void stop() override { m_action = nullptr; }
    bool isActive() const override { return bool(m_action); }
    void fire()
    {
        const auto action = std::move(m_action);
        m_action = nullptr;
        if (action)
            action();
    }

private:
    int* m_starts;
    std::function<void()> m_action;
};

const QDateTime today = diarytest::utc(2016, 3, 14);

TextConfigurationNode* textSettings()
{
    return qobject_cast<TextConfigurationNode*>(ElementInfo::elementInfoForElementClass(&TextElement::staticEntityClass())->configuration());
}

// An editor of a day's text as the page makes it, with a wait the test ends itself and a clock
// on a fixed day.
struct Editor {
    std::unique_ptr<TextElementViewController> controller = std::make_unique<TextElementViewController>();
    ManualSaveTimer* timer = nullptr;
    int starts = 0;

    explicit Editor(TextElement* element, int width = 400)
    {
        auto saveTimer = std::make_unique<ManualSaveTimer>(&starts);
        timer = saveTimer.get();
        controller->setClock(DiaryClock([] { return today.addSecs(15 * 3600); }));
        if (!controller->initWithDescriptor(ManagedObjectViewDescriptor::make({}, QStringLiteral("TextElementViewController"), element)))
            qFatal("the text editor is not made");
        controller->setSaveTimer(std::move(saveTimer));
        appkit::setFrameSize(controller->view(), QSize(width, controller->view()->height()));
    }
    ~Editor()
    {
        if (controller)
            controller->dispose();
    }
    TextElementTextView* text() const { return controller->textView(); }
    void type(const QString& characters) const { QTest::keyClicks(text(), characters); }
};

// The page's scroll area around an editor's view, shown.
struct Page {
    QScrollArea area;
    Page(QWidget* content, QSize size)
    {
        area.setWidgetResizable(false);
        area.resize(size);
        area.setWidget(content);
        area.show();
    }
    // The editor's view is its controller's to dispose of.
    ~Page() { area.takeWidget(); }
    bool exposed() { return QTest::qWaitForWindowExposed(&area); }
};

} // namespace

class TextElementViewControllerTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DiaryFixture> m_fixture;
    TextElement* textOf(const QDateTime& date) { return m_fixture->diary()->dayWithDate(date)->textElement(); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<DiaryFixture>();
        textSettings()->setValue(QVariant(), TextElementViewController::dateOfLastKnownTextKey);
    }
    void cleanup() { m_fixture.reset(); }

    void oneStorePerBurstOfEdits()
    {
        TextElement* element = textOf(today);
        Editor editor(element);
        ChangeCounter stores(element, TextElement::textDataKey);
        editor.type(QStringLiteral("Dear"));
        QCOMPARE(stores.count(), 0);
        QVERIFY(editor.controller->isSavePending());
        // Every keystroke starts the wait again.
        QCOMPARE(editor.starts, 4);
        editor.timer->fire();
        QCOMPARE(stores.count(), 1);
        QVERIFY(!editor.controller->isSavePending());
        QCOMPARE(element->text().string(), QStringLiteral("Dear"));

        editor.type(QStringLiteral(" diary"));
        QCOMPARE(stores.count(), 1);
        editor.timer->fire();
        QCOMPARE(stores.count(), 2);
        QCOMPARE(element->text().string(), QStringLiteral("Dear diary"));
    }

    void theRealWaitIsTenSecondsFromTheLastEdit()
    {
        TextSaveDelay delay;
        int fired = 0;
        delay.start([&] { ++fired; });
        QVERIFY(delay.isActive());
        delay.start([&] { ++fired; });
        delay.stop();
        QVERIFY(!delay.isActive());
        QCOMPARE(TextSaveDelay::saveDelay, std::chrono::milliseconds(10000));
        QCOMPARE(fired, 0);
    }

    void storingKeepsTheCaretWhereItWas()
    {
        TextElement* element = textOf(today);
        Editor editor(element);
        editor.type(QStringLiteral("one two"));
        QTextCursor cursor = editor.text()->textCursor();
        cursor.setPosition(3);
        editor.text()->setTextCursor(cursor);
        editor.timer->fire();
        QCOMPARE(editor.text()->textCursor().position(), 3);
    }

    void disposeStoresAPendingEditOnly()
    {
        TextElement* element = textOf(today);
        auto editor = std::make_unique<Editor>(element);
        ChangeCounter stores(element, TextElement::textDataKey);
        editor.reset();
        QCOMPARE(stores.count(), 0);

        editor = std::make_unique<Editor>(element);
        editor->type(QStringLiteral("typed just before the page went"));
        editor.reset();
        QCOMPARE(stores.count(), 1);
        QCOMPARE(element->text().string(), QStringLiteral("typed just before the page went"));
    }

    void aTextChangedElsewhereIsShown()
    {
        TextElement* element = textOf(today);
        Editor editor(element);
        element->setText(appkit::AttributedText(QStringLiteral("written by an import")));
        QCOMPARE(editor.text()->toPlainText(), QStringLiteral("written by an import"));
        QCOMPARE(editor.text()->textCursor().position(), 0);
        QVERIFY(!editor.controller->isSavePending());
    }

    void dateOfLastKnownText_data()
    {
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed"); // "\b" removes everything
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");

        const QVariant none;
        const QVariant earlier(today.addDays(-3));
        QTest::newRow("first character today") << today << QString() << QStringLiteral("I") << none << QVariant(today);
        QTest::newRow("more text today") << today << QStringLiteral("Some") << QStringLiteral(" more") << earlier << QVariant(today);
        QTest::newRow("clearing today's text") << today << QStringLiteral("All gone") << QStringLiteral("\b") << QVariant(today) << none;
        QTest::newRow("a past day") << today.addDays(-1) << QString() << QStringLiteral("Yesterday") << earlier << earlier;
        QTest::newRow("clearing a past day") << today.addDays(-1) << QStringLiteral("old") << QStringLiteral("\b") << earlier << earlier;
        QTest::newRow("a day to come") << today.addDays(1) << QString() << QStringLiteral("Plans") << none << none;
    }

    void dateOfLastKnownText()
    {
        QFETCH(QDateTime, day);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);

        TextElement* element = textOf(day);
        if (!before.isEmpty())
            element->setText(appkit::AttributedText(before));
        TextConfigurationNode* settings = textSettings();
        settings->setValue(stored, TextElementViewController::dateOfLastKnownTextKey);
        Editor editor(element);
        if (typed == QStringLiteral("\b")) {
            editor.text()->selectAll();
            QTest::keyClick(editor.text(), Qt::Key_Delete);
        } else {
            editor.text()->moveCursor(QTextCursor::End);
            editor.type(typed);
        }
        QCOMPARE(settings->value(TextElementViewController::dateOfLastKnownTextKey), expected);
    }

    void formattingSurvivesASaveAndAReload()
    {
        TextElement* element = textOf(today);
        const QDateTime date = element->day()->date();
        QStringList shown;
        {
            Editor editor(element);
            TextElementTextView* text = editor.text();
            editor.type(QStringLiteral("Plain, "));
            text->setFontWeight(QFont::Bold);
            editor.type(QStringLiteral("bold"));
            text->setFontWeight(QFont::Normal);
            text->setFontItalic(true);
            editor.type(QStringLiteral(" italic"));
            text->setFontItalic(false);
            text->setFontPointSize(24);
            editor.type(QStringLiteral(" large"));
            text->setFontPointSize(12);
            text->setTextColor(QColor(30, 120, 200));
            editor.type(QStringLiteral(" blue"));
            QTest::keyClick(text, Qt::Key_Return);
            QTextListFormat bullets;
            bullets.setStyle(QTextListFormat::ListDisc);
            text->textCursor().createList(bullets);
            editor.type(QStringLiteral("milk"));
            QTest::keyClick(text, Qt::Key_Return);
            editor.type(QStringLiteral("bread"));
            QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClick(text, Qt::Key_Return); // an empty item ends the list
            QTextListFormat numbers;
            numbers.setStyle(QTextListFormat::ListDecimal);
            text->textCursor().createList(numbers);
            // What an input method commits.
            text->insertPlainText(QStringLiteral("Привет, 日記, שלום, 😀"));
            shown = richtextprobe::describe(*text->document());
            QVERIFY(shown.join(u'\n').contains(QStringLiteral("list#1")));
            editor.timer->fire();
        }
        QVERIFY(m_fixture->save());
        m_fixture->reopen();

        Editor reloaded(textOf(date));
        QCOMPARE(reloaded.text()->toPlainText(), QStringLiteral("Plain, bold italic large blue\nmilk\nbread\nПривет, 日記, שלום, 😀"));
        QCOMPARE(richtextprobe::describe(*reloaded.text()->document()), shown);
    }

    void anEmptyEntryIsWrittenInTheDefaultFont()
    {
        TextConfigurationNode* settings = textSettings();
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(17);
        settings->setDefaultFont(font);
        TextElement* element = textOf(today);
        {
            Editor editor(element);
            editor.type(QStringLiteral("Serif"));
        }
        const appkit::AttributedText stored = element->text();
        QTextCursor cursor(const_cast<QTextDocument*>(&stored.document()));
        cursor.setPosition(2);
        QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("DejaVu Serif"));
        QCOMPARE(cursor.charFormat().fontPointSize(), 17.0);
        settings->setDefaultFont(TextConfigurationNode::builtInDefaultFont());
    }

    void heightFollowsTheText()
    {
        TextElement* element = textOf(today);
        Editor editor(element);
        QWidget* view = editor.controller->view();
        const int empty = view->height();
        QVERIFY(empty > 0);
        editor.type(QStringLiteral("line"));
        QCOMPARE(view->height(), empty);
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(editor.text(), Qt::Key_Return);
            editor.type(QStringLiteral("line"));
        }
        const int six = view->height();
        QVERIFY(six > 4 * empty);
        QCOMPARE(six, qRound(editor.text()->document()->documentLayout()->documentSize().height()));
        QCOMPARE(editor.text()->height(), six);
        editor.text()->selectAll();
        QTest::keyClick(editor.text(), Qt::Key_Delete);
        QCOMPARE(view->height(), empty);

        // A narrower page wraps the text onto more lines.
        editor.type(QStringLiteral("word ").repeated(20));
        const int wide = view->height();
        appkit::setFrameSize(view, QSize(120, view->height()));
        QVERIFY(view->height() > wide);
    }

    void anEntryIsLaidOutAtThePageWidthToItsWholeHeight_data()
    {
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("short: laid out at once") << 4;
        QTest::newRow("long: laid out from the top in steps") << 400;
    }
    void anEntryIsLaidOutAtThePageWidthToItsWholeHeight()
    {
        QFETCH(int, paragraphs);
        TextElement* element = textOf(today);
        QStringList lines;
        for (int i = 0; i < paragraphs; ++i)
            lines << QStringLiteral("Paragraph %1 ").arg(i) + QStringLiteral("words that wrap ").repeated(8);
        element->setText(appkit::AttributedText(lines.join(u'\n')));
        Editor editor(element, 300);
        Page page(editor.controller->view(), QSize(320, 240));
        QVERIFY(page.exposed());
        QTextDocument* document = editor.text()->document();
        const qreal width = editor.controller->view()->width() - 2 * editor.text()->frameWidth();
        QCOMPARE(document->textWidth(), width);

        // Every paragraph is laid out at the page's width, none at no width at all.
        const auto laidOut = [](const QTextBlock& block) { return block.layout() && block.layout()->lineCount() > 0; };
        QTRY_VERIFY(laidOut(document->lastBlock()));
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            QVERIFY2(laidOut(block), qPrintable(block.text()));
            QVERIFY(block.layout()->lineCount() > 1);
            QVERIFY(block.layout()->boundingRect().width() <= width);
        }
        // The page ends where the text does, once the last step told its size.
        QTRY_COMPARE(editor.controller->view()->height(), qRound(document->documentLayout()->documentSize().height()));
        QCOMPARE(editor.text()->height(), editor.controller->view()->height());
        // The end of the text can be reached and is shown.
        editor.text()->moveCursor(QTextCursor::End);
        const QPoint caret = editor.text()->viewport()->mapTo(page.area.viewport(), editor.text()->cursorRect().center());
        QVERIFY(page.area.viewport()->rect().contains(caret));
    }

    void theCaretStaysInSightOfThePage()
    {
        TextElement* element = textOf(today);
        QStringList lines;
        for (int i = 0; i < 80; ++i)
            lines << QStringLiteral("Line %1").arg(i);
        element->setText(appkit::AttributedText(lines.join(u'\n')));
        Editor editor(element);
        Page page(editor.controller->view(), QSize(420, 200));
        QVERIFY(page.exposed());
        QScrollBar* bar = page.area.verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        editor.text()->moveCursor(QTextCursor::End);
        QVERIFY(bar->value() > 0);
        const int atEnd = bar->value();
        const QPoint caret = editor.text()->viewport()->mapTo(page.area.viewport(), editor.text()->cursorRect().center());
        QVERIFY(page.area.viewport()->rect().contains(caret));

        // A selection that grows backwards shows its start.
        QTextCursor cursor = editor.text()->textCursor();
        cursor.setPosition(0, QTextCursor::KeepAnchor);
        editor.text()->setTextCursor(cursor);
        QCOMPARE(bar->value(), 0);

        // The same selection again scrolls nothing.
        bar->setValue(atEnd);
        editor.controller->updateCursorFromSelectionRanges({{0, cursor.selectionEnd()}});
        QCOMPARE(bar->value(), atEnd);
    }

    void searchHitsAreMarked()
    {
        TextElement* element = textOf(today);
        element->setText(appkit::AttributedText(QStringLiteral("Rain in the morning, rain at noon, RAIN at night.")));
        Editor editor(element);
        editor.controller->highlight({SearchHighlight::make(element, {{SearchHighlight::termKey, QStringLiteral("rain")}})});
        QCOMPARE(editor.controller->rootView()->rects().size(), 3);
        editor.text()->moveCursor(QTextCursor::End);
        editor.type(QStringLiteral(" And rain."));
        QCOMPARE(editor.controller->rootView()->rects().size(), 4);
        editor.controller->highlight({});
        QVERIFY(editor.controller->rootView()->rects().isEmpty());
    }

    void theHintShowsOverAnEmptyEntryNotBeingEdited()
    {
        QWidget window;
        TextElement* element = textOf(today);
        Editor editor(element);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor.controller->view());
        auto* other = new QLineEdit(&window);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QVERIFY(editor.controller->showEmptyTextLabel());
        editor.text()->setFocus();
        QTRY_VERIFY(!editor.controller->showEmptyTextLabel());
        editor.type(QStringLiteral("x"));
        other->setFocus();
        QTRY_VERIFY(!editor.text()->isFirstResponder());
        QVERIFY(!editor.controller->showEmptyTextLabel());
    }

    void deletingTheDaysTextEndsEditingFirst()
    {
        QWidget window;
        TextElement* element = textOf(today);
        element->setText(appkit::AttributedText(QStringLiteral("to be deleted")));
        Editor editor(element);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor.controller->view());
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor.text()->setFocus();
        QTRY_VERIFY(editor.text()->hasFocus());
        element->deleteContents();
        QVERIFY(!editor.text()->hasFocus());
        QVERIFY(editor.text()->toPlainText().isEmpty());
    }

    void aPrintedEntryIsReadOnlyAndShowsNoSpellingMarks()
    {
        TextElementViewController printed;
        QVERIFY(printed.initWithDescriptor(ManagedObjectViewDescriptor::make({{ElementViewController::printingKey, true}},
            QStringLiteral("TextElementViewController"), textOf(today))));
        QVERIFY(printed.textView()->isReadOnly());
        QVERIFY(!printed.textView()->isContinuousSpellCheckingEnabled());
        printed.dispose();

        Editor editor(textOf(today));
        QVERIFY(editor.text()->isContinuousSpellCheckingEnabled());
    }

    void unreadableTextIsNeverOverwritten()
    {
        TextElement* element = textOf(today);
        element->setTextData("{\\rtf1 broken");
        const testsupport::LogWatch watch(QStringLiteral("unable to read the text"));
        Editor editor(element);
        QVERIFY(watch.seen());
        QVERIFY(editor.text()->isReadOnly());
        editor.type(QStringLiteral("over it"));
        editor.timer->fire();
        editor.controller->dispose();
        editor.controller.reset();
        QCOMPARE(element->textData(), QByteArray("{\\rtf1 broken"));
    }

    void aTextTooLargeToBeReadBackIsRefusedAndTheStoredOneKept()
    {
        TextElement* element = textOf(today);
        QVERIFY(element->setText(appkit::AttributedText(QStringLiteral("kept"))));
        const QByteArray stored = element->textData();
        QWidget window;
        Editor editor(element);
        editor.controller->view()->setParent(&window);
        // Each of these letters takes seven bytes of rich text: lines of them, so that the editor
        // lays them out quickly, a little more than the reader takes.
        const QString line = QString(999, QChar(0x0436)) + QLatin1Char('\n');
        editor.text()->insertPlainText(line.repeated(appkit::RtfReader::MaximumInputSize / (7 * 999) + 2));
        const testsupport::LogWatch refused(QStringLiteral("The text takes more than 64 MB as rich text"));
        editor.timer->fire();
        QVERIFY(refused.seen());
        QCOMPARE(element->textData(), stored);
        appkit::Window* told = appkit::attachedSheet(&window);
        QVERIFY(told);
        QVERIFY(told->findChild<QLabel*>() && told->grab().width() > 0);

        // Told once: later saves of a text that is still too large only log.
        appkit::endSheet(told, 0);
        editor.type(QStringLiteral("!"));
        editor.timer->fire();
        QVERIFY(!appkit::attachedSheet(&window));
        QCOMPARE(element->textData(), stored);
    }
};

LORVENDALE_TEST_MAIN(TextElementViewControllerTest)
#include "tst_textelementviewcontroller.moc"
