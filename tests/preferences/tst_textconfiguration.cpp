#include "../model/DiaryFixture.h"
#include "PreferenceTestSupport.h"
#include "support/TestEnvironment.h"

#include "Core/elementsettings/TextConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/preferences/kinds/TextConfigurationViewController.h"
#include "MacOS/preferences/kinds/TextEntriesFontApplier.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/sheets/ProgressSheetController.h"
#include "platform/appkit/AttributedText.h"
#include "platform/appkit/Window.h"
#include "platform/objectstore/Context.h"

#include <QFontDatabase>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// A text of three runs: plain, bold and italic in red, and a centred second paragraph.
std::unique_ptr<QTextDocument> styledText()
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    cursor.insertText(QStringLiteral("Plain "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontItalic(true);
    bold.setForeground(QColor(200, 0, 0));
    bold.setFontPointSize(30);
    cursor.insertText(QStringLiteral("bold red"), bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    cursor.insertText(QStringLiteral("second"), QTextCharFormat());
    return document;
}

QFont otherFont()
{
    QFont font(QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), 17);
    return font;
}

} // namespace

// The text settings: the reminder's time and switch, the default font, and that font given
// to every entry of the diary with a progress sheet.
class TextConfigurationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<diarytest::DiaryFixture> m_fixture;
    std::unique_ptr<appkit::Window> m_window;

    static TextConfigurationNode* node()
    {
        return qobject_cast<TextConfigurationNode*>(ElementInfo::elementInfoForElementId(QStringLiteral("Text"))->configuration());
    }

    std::unique_ptr<TextConfigurationViewController> makeView(Diary* diary)
    {
        auto view = std::make_unique<TextConfigurationViewController>();
        if (!view->initWithConfiguration(node(), diary))
            return nullptr;
        view->view()->setParent(m_window.get());
        view->view()->show();
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(node());
        m_fixture = std::make_unique<diarytest::DiaryFixture>();
        m_window = std::make_unique<appkit::Window>();
        m_window->resize(600, 500);
        m_window->show();
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_fixture.reset();
    }

    void turnsSecondsIntoTimesOfToday_data()
    {
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<QVariant>("time");
        const QDate today = QDate::currentDate();
        QTest::newRow("half past seven") << QVariant(27000) << QVariant(QDateTime(today, QTime(7, 30)));
        QTest::newRow("midnight") << QVariant(0) << QVariant(QDateTime(today, QTime(0, 0)));
        QTest::newRow("three in the afternoon") << QVariant(qint64(54000)) << QVariant(QDateTime(today, QTime(15, 0)));
    }
    void turnsSecondsIntoTimesOfToday()
    {
        QFETCH(QVariant, seconds);
        QFETCH(QVariant, time);
        const TextConfigurationRemindTimeIntervalValueTransformer transformer;
        QCOMPARE(transformer.transformedValue(seconds), time);
        QCOMPARE(transformer.reverseTransformedValue(time).toLongLong(), seconds.toLongLong());
        // Of another day, the time of day counts.
        QCOMPARE(transformer.reverseTransformedValue(time.toDateTime().addDays(-3)).toLongLong(), seconds.toLongLong());
    }

    void refusesWhatIsNoTime()
    {
        const TextConfigurationRemindTimeIntervalValueTransformer transformer;
        QVERIFY(!transformer.transformedValue(QStringLiteral("noon")).isValid());
        QVERIFY(!transformer.transformedValue(QVariant()).isValid());
        QVERIFY(!transformer.reverseTransformedValue(27000).isValid());
    }

    void theReminderIsOnAtThreeUnlessSet()
    {
        node()->setValue(QVariant(), TextConfigurationViewController::remindKey);
        node()->setValue(QVariant(), TextConfigurationViewController::remindTimeKey);
        std::unique_ptr<TextConfigurationViewController> view = makeView(nullptr);
        QVERIFY(view->remindButton()->isChecked());
        QCOMPARE(view->startingTimeDatePicker()->time(), QTime(15, 0));
        QVERIFY(view->startingTimeDatePicker()->isEnabled());
        // Shown, not written.
        QVERIFY(!node()->containsValueForKey(TextConfigurationViewController::remindTimeKey));

        view->remindButton()->click();
        QCOMPARE(node()->value(TextConfigurationViewController::remindKey), QVariant(false));
        QVERIFY(!view->startingTimeDatePicker()->isEnabled());
        view->remindButton()->click();
        QVERIFY(view->startingTimeDatePicker()->isEnabled());

        view->startingTimeDatePicker()->setTime(QTime(7, 30));
        QCOMPARE(node()->value(TextConfigurationViewController::remindTimeKey).toLongLong(), 27000);
        // A change made elsewhere shows.
        node()->setValue(3600, TextConfigurationViewController::remindTimeKey);
        QCOMPARE(view->startingTimeDatePicker()->time(), QTime(1, 0));
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void showsTheDefaultFontInItself()
    {
        std::unique_ptr<TextConfigurationViewController> view = makeView(nullptr);
        const QString label = view->fontText()->text().section(QLatin1Char('('), 0, 0);
        view->showFontPanel();
        QVERIFY(view->fontPanel()->isVisible());
        view->changeFont(otherFont());
        QCOMPARE(node()->defaultFont().family(), otherFont().family());
        QVERIFY(view->fontText()->text().startsWith(label + QLatin1Char('(') + otherFont().family()));
        QCOMPARE(view->fontText()->font().family(), otherFont().family());
        // Closing puts the panel away.
        QVERIFY(view->willClose());
        QVERIFY(!view->fontPanel()->isVisible());
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void givesEveryEntryTheDefaultFont()
    {
        node()->setDefaultFont(otherFont());
        Diary* diary = m_fixture->diary();
        QList<TextElement*> entries;
        for (int day = 1; day <= 3; ++day)
            entries.append(diary->dayWithDate(diarytest::utc(2024, 3, day))->textElement());
        QVERIFY(entries.at(0)->setText(*styledText()));
        QVERIFY(entries.at(1)->setText(QTextDocument(QStringLiteral("plain entry"))));
        QVERIFY(m_fixture->save());

        std::unique_ptr<TextConfigurationViewController> view = makeView(diary);
        QSignalSpy applied(view.get(), &TextConfigurationViewController::fontApplied);
        view->applyFont();
        QVERIFY(view->isApplyingFont());
        QVERIFY(view->progressSheet());
        QPointer<ProgressSheetController> progress = view->progressSheet();
        QVERIFY(applied.wait());
        QVERIFY(!view->progressSheet());
        QTRY_VERIFY(!progress || !progress->isStarted());
        QTRY_VERIFY(!appkit::attachedSheet(m_window.get()));
        QVERIFY(!m_fixture->context().hasChanges());

        m_fixture->reopen();
        for (int day = 1; day <= 2; ++day) {
            const appkit::AttributedText text = m_fixture->diary()->dayWithDate(diarytest::utc(2024, 3, day))->textElement()->text();
            for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
                for (auto run = block.begin(); !run.atEnd(); ++run) {
                    const QTextCharFormat format = run.fragment().charFormat();
                    QCOMPARE(format.font().family(), otherFont().family());
                    QCOMPARE(format.font().pointSizeF(), otherFont().pointSizeF());
                    QVERIFY(!format.font().bold());
                    QVERIFY(!format.font().italic());
                    if (run.fragment().text() == QLatin1String("bold red"))
                        QCOMPARE(format.foreground().color(), QColor(200, 0, 0));
                }
            }
            if (day == 1)
                QCOMPARE(text.document().lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void aDiaryWithoutEntriesIsDoneAtOnce()
    {
        diarytest::DiaryFixture empty;
        std::unique_ptr<TextConfigurationViewController> view = makeView(empty.diary());
        QSignalSpy applied(view.get(), &TextConfigurationViewController::fontApplied);
        view->applyFont();
        QVERIFY(view->progressSheet());
        QVERIFY(applied.wait());
        QVERIFY(!view->progressSheet());
        QVERIFY(!preferencetest::attachedSheetController<AlertSheet>(m_window.get()));
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void withoutADiaryItSaysSo()
    {
        std::unique_ptr<TextConfigurationViewController> view = makeView(nullptr);
        view->applyFont();
        QVERIFY(!view->isApplyingFont());
        AlertSheet* alert = nullptr;
        QTRY_VERIFY((alert = preferencetest::attachedSheetController<AlertSheet>(m_window.get())) != nullptr);
        alert->buttonClicked(0);
        QTRY_VERIFY(!appkit::attachedSheet(m_window.get()));
        DisposeCenter::sharedCenter().dispose(view.get());
    }

    void aLargeDiaryIsDoneInTurns()
    {
        Diary* diary = m_fixture->diary();
        for (int day = 0; day < 400; ++day)
            QVERIFY(diary->dayWithDate(diarytest::utc(2020, 1, 1).addDays(day))->textElement()->setText(*styledText()));
        QVERIFY(m_fixture->save());
        TextEntriesFontApplier applier(&m_fixture->context(), otherFont());
        QSignalSpy progress(&applier, &TextEntriesFontApplier::progress);
        QSignalSpy finished(&applier, &TextEntriesFontApplier::finished);
        QVERIFY(applier.start());
        // Nothing happens in the call itself: the work waits for the event loop.
        QCOMPARE(applier.done(), 0);
        QVERIFY(finished.wait(60000));
        // More than one turn, each reporting where it stands.
        QVERIFY(progress.size() > 1);
        QCOMPARE(finished.first().first().toString(), QString());
        QCOMPARE(applier.done(), applier.total());
        QVERIFY(applier.total() >= 400);
        QCOMPARE(progress.last().first().toFloat(), 1.0f);
    }
};

LORVENDALE_TEST_MAIN(TextConfigurationTest)
#include "tst_textconfiguration.moc"
