#include "support/TestEnvironment.h"

#include "MacOS/daypage/text/TextElementRootView.h"
#include "MacOS/daypage/text/TextElementTextView.h"
#include "platform/appkit/FrameWatcher.h"

#include <QApplication>
#include <QTextCursor>
#include <QtTest>

namespace {

// A root view with its text view, laid out at a fixed size.
struct MarkedText {
    TextElementRootView root;
    TextElementTextView* text = new TextElementTextView;

    explicit MarkedText(const QString& content)
    {
        root.setTextView(text);
        // As the page gives it its frame.
        appkit::setFrameSize(&root, QSize(400, 300));
        text->setPlainText(content);
        text->document()->setTextWidth(text->viewport()->width());
    }
};

QList<int> lefts(const QList<QRect>& rects)
{
    QList<int> result;
    for (const QRect& rect : rects)
        result << rect.left();
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

class TextElementRootViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyOccurrenceIsMarked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("terms");
        QTest::addColumn<int>("marks");

        QTest::newRow("three times") << QStringLiteral("rain in the morning, rain at noon, rain at night") << QStringList{u"rain"_qs} << 3;
        QTest::newRow("any case") << QStringLiteral("Rain, RAIN and rain") << QStringList{u"rain"_qs} << 3;
        QTest::newRow("inside words") << QStringLiteral("rainy rainbow") << QStringList{u"rain"_qs} << 2;
        QTest::newRow("two terms") << QStringLiteral("sun and rain, sun again") << QStringList{u"sun"_qs, u"rain"_qs} << 3;
        QTest::newRow("across paragraphs") << QStringLiteral("Paris\nLyon\nParis") << QStringList{u"paris"_qs} << 2;
        QTest::newRow("non-Latin") << QStringLiteral("Привет мир, привет") << QStringList{u"ПРИВЕТ"_qs} << 2;
        // The index hands out its terms folded: the text is searched folded alike.
        QTest::newRow("accents as the index folds them") << QStringLiteral("Köln, KÖLN und Kölner") << QStringList{u"koln"_qs} << 3;
        QTest::newRow("decomposed accents") << u"Ko\u0308ln"_qs << QStringList{u"koln"_qs} << 1;
        QTest::newRow("sharp s") << QStringLiteral("Straße und STRASSE") << QStringList{u"strasse"_qs} << 2;
        QTest::newRow("greek tonos") << QStringLiteral("Καλημέρα") << QStringList{u"καλημερα"_qs} << 1;
        QTest::newRow("not there") << QStringLiteral("nothing here") << QStringList{u"rain"_qs} << 0;
        QTest::newRow("an empty term marks nothing") << QStringLiteral("text") << QStringList{QString()} << 0;
        QTest::newRow("no highlights") << QStringLiteral("rain") << QStringList{} << 0;
    }

    void everyOccurrenceIsMarked()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, terms);
        QFETCH(int, marks);
        MarkedText marked(text);
        marked.root.setHighlights(terms);
        QCOMPARE(marked.root.rects().size(), marks);
        for (const QRect& rect : marked.root.rects()) {
            QVERIFY(rect.width() > 2);
            QVERIFY(marked.root.rect().contains(rect));
        }
    }

    void marksCoverTheirWords()
    {
        MarkedText marked(QStringLiteral("one two three"));
        marked.root.setHighlights({u"two"_qs});
        QCOMPARE(marked.root.rects().size(), 1);
        QTextCursor start(marked.text->document());
        start.setPosition(4);
        QTextCursor end(marked.text->document());
        end.setPosition(7);
        const QRect mark = marked.root.rects().first();
        const QPoint wordStart = marked.text->viewport()->mapTo(&marked.root, marked.text->cursorRect(start).center());
        const QPoint wordEnd = marked.text->viewport()->mapTo(&marked.root, marked.text->cursorRect(end).center());
        QVERIFY(qAbs(mark.left() + 1 - wordStart.x()) <= 1);
        QVERIFY(qAbs(mark.right() - 1 - wordEnd.x()) <= 2);
        QVERIFY(mark.top() <= wordStart.y() && mark.bottom() >= wordStart.y());
    }

    // As the page shows a search hit: the mark lies behind the accented word, from its first
    // letter to its last, and the words around it stay unmarked.
    void accentedWordsAreMarkedOnTheRenderedPage()
    {
        MarkedText marked(QStringLiteral("Ein Abend in Köln am Rhein"));
        marked.root.setHighlights({u"koln"_qs});
        QCOMPARE(marked.root.rects().size(), 1);
        const QRect mark = marked.root.rects().first();
        auto at = [&](int position) {
            QTextCursor cursor(marked.text->document());
            cursor.setPosition(position);
            return marked.text->viewport()->mapTo(&marked.root, marked.text->cursorRect(cursor).center());
        };
        const int wordStart = int(QStringLiteral("Ein Abend in ").size());
        const int wordEnd = wordStart + 4;
        QVERIFY(qAbs(mark.left() + 1 - at(wordStart).x()) <= 1);
        QVERIFY(qAbs(mark.right() - 1 - at(wordEnd).x()) <= 2);

        marked.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&marked.root));
        const QImage picture = marked.root.grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        if (!qEnvironmentVariableIsEmpty("LORVENDALE_TEST_PICTURES"))
            picture.save(qEnvironmentVariable("LORVENDALE_TEST_PICTURES") + QStringLiteral("/text-marks-accented.png"));
        // The share of yellow in a stretch of the line: most of the mark, none of its neighbours.
        auto yellowShare = [&](int left, int right) {
            int yellow = 0;
            int all = 0;
            for (int y = mark.top(); y <= mark.bottom(); ++y) {
                for (int x = left; x <= right; ++x) {
                    const QColor colour = picture.pixelColor((QPointF(x, y) * ratio).toPoint());
                    yellow += colour.red() > 200 && colour.green() > 150 && colour.blue() < 100;
                    ++all;
                }
            }
            return double(yellow) / all;
        };
        QVERIFY(yellowShare(mark.left() + 2, mark.right() - 2) > 0.4);
        QCOMPARE(yellowShare(at(0).x(), at(wordStart - 1).x() - 3), 0.0);
        QCOMPARE(yellowShare(at(wordEnd + 1).x() + 3, at(wordEnd + 9).x()), 0.0);
    }

    void clearingTheHighlightsRemovesEveryMark()
    {
        MarkedText marked(QStringLiteral("rain rain rain"));
        marked.root.setHighlights({u"rain"_qs});
        QCOMPARE(marked.root.rects().size(), 3);
        marked.root.setHighlights({});
        QVERIFY(marked.root.rects().isEmpty());
    }

    void marksMoveWithTheirWords()
    {
        MarkedText marked(QStringLiteral("rain and rain"));
        marked.root.setHighlights({u"rain"_qs});
        const QList<int> before = lefts(marked.root.rects());
        QTextCursor cursor(marked.text->document());
        cursor.insertText(QStringLiteral("More "));
        marked.root.textDidChange();
        const QList<int> after = lefts(marked.root.rects());
        QCOMPARE(after.size(), 2);
        QVERIFY(after.at(0) > before.at(0));
        QVERIFY(after.at(1) > before.at(1));

        // Deleting a word takes its mark away; typing it again brings one back.
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        marked.root.textDidChange();
        QCOMPARE(marked.root.rects().size(), 1);
        cursor.insertText(QStringLiteral("RAIN"));
        marked.root.textDidChange();
        QCOMPARE(marked.root.rects().size(), 2);
    }

    void marksShowBehindTheText()
    {
        MarkedText marked(QStringLiteral("Sunny day, then rain."));
        marked.root.setHighlights({u"rain"_qs});
        marked.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&marked.root));
        const QImage picture = marked.root.grab().toImage();
        const QRect mark = marked.root.rects().first();
        const qreal ratio = picture.devicePixelRatio();
        // Above the lower-case letters, inside the mark.
        const QColor inMark = picture.pixelColor((QPointF(mark.center().x(), mark.top() + 3) * ratio).toPoint());
        QVERIFY2(inMark.red() > 200 && inMark.green() > 150 && inMark.blue() < 80, qPrintable(inMark.name()));
        const QColor outside = picture.pixelColor((QPointF(mark.left() - 40, mark.bottom() + 30) * ratio).toPoint());
        QCOMPARE(outside, QColor(Qt::white));
        if (!qEnvironmentVariableIsEmpty("LORVENDALE_TEST_PICTURES"))
            picture.save(qEnvironmentVariable("LORVENDALE_TEST_PICTURES") + QStringLiteral("/text-marks.png"));
    }
};

LORVENDALE_TEST_MAIN(TextElementRootViewTest)
#include "tst_textelementrootview.moc"
