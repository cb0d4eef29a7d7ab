#include "support/LogWatch.h"
#include "support/TestEnvironment.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "MacOS/daypage/text/TextElementTextView.h"
#include "platform/appkit/AttributedText.h"
#include "platform/appkit/RtfReader.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A picture (a PNG of one pixel) inside rich text, between two words.
const QByteArray richTextWithPicture = QByteArrayLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 {\\b Bold} before "
    "{\\pict\\pngblip\\picw1\\pich1 89504e470d0a1a0a0000000d4948445200000001000000010806000000}"
    " after}");

using Offer = QList<std::pair<QString, QByteArray>>;

QMimeData* mime(const Offer& entries)
{
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : entries)
        data->setData(type, bytes);
    return data;
}

QTextCharFormat formatAt(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

Q_DECLARE_METATYPE(Offer)

class TextElementTextViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pasting_data()
    {
        QTest::addColumn<Offer>("offered");
        QTest::addColumn<bool>("asString");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("boldKept");
        QTest::addColumn<QString>("logged");

        const QString rtf = QStringLiteral("text/rtf");
        QTest::newRow("rich text without its picture") << Offer{{rtf, richTextWithPicture}} << false << QStringLiteral("[Bold before  after]") << true << QString();
        QTest::newRow("rich text under its other name")
            << Offer{{QStringLiteral("application/rtf"), richTextWithPicture}} << false << QStringLiteral("[Bold before  after]") << true << QString();
        QTest::newRow("rich text as plain text") << Offer{{rtf, richTextWithPicture}} << true << QStringLiteral("[Bold before  after]") << false << QString();
        QTest::newRow("rich text before plain text")
            << Offer{{QStringLiteral("text/plain"), "plain"}, {rtf, richTextWithPicture}} << false << QStringLiteral("[Bold before  after]") << true << QString();
        QTest::newRow("plain text") << Offer{{QStringLiteral("text/plain"), "Grüße"_qba}} << false << QStringLiteral("[Grüße]") << false << QString();
        QTest::newRow("HTML with plain text takes the plain text")
            << Offer{{QStringLiteral("text/html"), "<b>bold</b>"}, {QStringLiteral("text/plain"), "bold"}} << false << QStringLiteral("[bold]") << false << QString();
        QTest::newRow("HTML alone pastes nothing") << Offer{{QStringLiteral("text/html"), "<b>bold</b>"}} << false << QStringLiteral("[]") << false
                                                   << QStringLiteral("unsupported pastboard typed:");
        QTest::newRow("unreadable rich text pastes nothing")
            << Offer{{rtf, "{\\rtf1 unclosed"}, {QStringLiteral("text/plain"), "unclosed"}} << false << QStringLiteral("[]") << false
            << QStringLiteral("unable to paste:");
    }

    void pasting()
    {
        QFETCH(Offer, offered);
        QFETCH(bool, asString);
        QFETCH(QString, expected);
        QFETCH(bool, boldKept);
        QFETCH(QString, logged);

        TextElementTextView view;
        QApplication::clipboard()->setMimeData(mime(offered));
        std::optional<testsupport::LogWatch> watch;
        if (!logged.isEmpty())
            watch.emplace(logged);
        view.insertPlainText(QStringLiteral("["));
        if (asString)
            view.pasteAsString();
        else
            view.paste();
        view.insertPlainText(QStringLiteral("]"));

        QCOMPARE(view.toPlainText(), expected);
        QVERIFY(!view.toPlainText().contains(QChar::ObjectReplacementCharacter));
        if (expected.size() > 2)
            QCOMPARE(formatAt(view.document(), 1).fontWeight() == QFont::Bold, boldKept);
        if (watch)
            QVERIFY(watch->seen());
    }

    void plainTextTakesTheFormatOfTheInsertionPoint()
    {
        TextElementTextView view;
        QTextCharFormat italic;
        italic.setFontItalic(true);
        QTextCursor cursor = view.textCursor();
        cursor.insertText(QStringLiteral("slanted "), italic);
        view.setTextCursor(cursor);
        QApplication::clipboard()->setMimeData(mime({{QStringLiteral("text/plain"), "words"}}));
        view.paste();
        QCOMPARE(view.toPlainText(), QStringLiteral("slanted words"));
        QVERIFY(formatAt(view.document(), 9).fontItalic());
    }

    void copiedTextKeepsItsFormatsWhenPastedAgain()
    {
        TextElementTextView source;
        QTextCharFormat red;
        red.setForeground(QColor(200, 0, 0));
        red.setFontWeight(QFont::Bold);
        QTextCursor cursor = source.textCursor();
        cursor.insertText(QStringLiteral("Привет"), red);
        cursor.select(QTextCursor::Document);
        source.setTextCursor(cursor);
        source.copy();
        QVERIFY2(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")), qPrintable(QApplication::clipboard()->mimeData()->formats().join(u' ')));

        TextElementTextView target;
        target.paste();
        QCOMPARE(target.toPlainText(), QStringLiteral("Привет"));
        QCOMPARE(formatAt(target.document(), 2).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(target.document(), 2).foreground().color(), QColor(200, 0, 0));
    }

    void editsAreAnnouncedLoadsAreNot()
    {
        TextElementTextView view;
        QSignalSpy changes(&view, &TextElementTextView::didChangeText);
        view.loadText([](QTextDocument& document) { appkit::RtfReader::read("{\\rtf1 loaded misspeled wordz}", document); });
        QCOMPARE(view.toPlainText(), QStringLiteral("loaded misspeled wordz"));
        QVERIFY(!view.document()->isUndoAvailable());
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 0);

        view.textCursor().insertText(QStringLiteral("x"));
        QCOMPARE(changes.count(), 1);
        QTextCursor cursor(view.document());
        cursor.select(QTextCursor::WordUnderCursor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
        QCOMPARE(changes.count(), 2);
        // Marks of misspelt words are no edit.
        view.setContinuousSpellCheckingEnabled(false);
        view.setContinuousSpellCheckingEnabled(true);
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 2);
    }

    void tabMovesTheFocusInsteadOfTyping()
    {
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* view = new TextElementTextView(&window);
        auto* after = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(view);
        layout->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy responder(view, &TextElementTextView::isFirstResponderChanged);

        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QVERIFY(view->isFirstResponder());
        QTest::keyClick(view, Qt::Key_Tab);
        QTRY_VERIFY(after->hasFocus());
        QVERIFY(!view->isFirstResponder());
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(before->hasFocus());
        QVERIFY(view->toPlainText().isEmpty());
        QCOMPARE(responder.count(), 4);
    }

    void spellingSwitchIsStoredForEveryDay()
    {
        TextConfigurationNode configuration(QStringLiteral("Element_Text"));
        configuration.setAutomaticSpellingCorrectionEnabled(false);
        TextElementTextView view;
        view.setConfiguration(&configuration);
        QVERIFY(!view.isContinuousSpellCheckingEnabled());
        view.toggleContinuousSpellChecking();
        QVERIFY(view.isContinuousSpellCheckingEnabled());
        QVERIFY(configuration.automaticSpellingCorrectionEnabled());

        TextElementTextView nextDay;
        nextDay.setConfiguration(&configuration);
        QVERIFY(nextDay.isContinuousSpellCheckingEnabled());
        nextDay.toggleContinuousSpellChecking();
        QVERIFY(!configuration.automaticSpellingCorrectionEnabled());
    }

    void editingMenuOffersBetterSpellings()
    {
        TextElementTextView view;
        view.resize(400, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setPlainText(QStringLiteral("dear diarry"));
        QTextCursor inWord(view.document());
        inWord.setPosition(8);
        const QRect rect = view.cursorRect(inWord);
        std::unique_ptr<QMenu> menu(view.createEditingMenu(rect.center()));
        QAction* fix = nullptr;
        QStringList titles;
        for (QAction* action : menu->actions()) {
            titles << action->text();
            if (action->text() == QStringLiteral("diary"))
                fix = action;
        }
        QVERIFY2(fix, qPrintable(titles.join(u'|')));
        QVERIFY(titles.contains(QStringLiteral("Paste as Plain Text")));
        fix->trigger();
        QCOMPARE(view.toPlainText(), QStringLiteral("dear diary"));
    }
};

LORVENDALE_TEST_MAIN(TextElementTextViewTest)
#include "tst_textelementtextview.moc"
