#include "ExchangeFixture.h"

#include "model/DiaryFixture.h"
#include "support/TestEnvironment.h"

#include "MacOS/exchange/import/ImportErrors.h"
#include "MacOS/exchange/import/ImportedDayQueue.h"
#include "MacOS/exchange/solving/ImportErrorHandlerPaths.h"
#include "MacOS/exchange/solving/ImportErrorSolvingManager.h"
#include "MacOS/exchange/solving/ImportErrorUIController.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/FeelingElement.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/AttributedText.h"
#include "platform/appkit/Window.h"
#include "platform/files/BackgroundRemoval.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace exchangetest;
using foundation::Error;

namespace {

// A tree node: the handler class it names (none for an empty name), and its children.
Error node(const QString& handler, const QVariant& info = {}, const QList<Error>& list = {}, const Error& underlying = {})
{
    QVariantMap userInfo{{foundation::ErrorKey::LocalizedDescription, handler.isEmpty() ? QStringLiteral("plain") : handler}};
    if (!handler.isEmpty())
        userInfo.insert(ImportErrors::handlerClassNameKey, handler);
    if (info.isValid())
        userInfo.insert(ImportErrors::infoKey, info);
    if (!list.isEmpty())
        userInfo.insert(ErrorAdditions::underlyingErrorsKey, ErrorAdditions::errorListValue(list));
    if (!underlying.isNull())
        userInfo.insert(foundation::ErrorKey::UnderlyingError, QVariant::fromValue(underlying));
    return ErrorAdditions::errorWithUserInfo(userInfo);
}

Error day(const Error& merge)
{
    return node(ImportErrors::dayHandlerClass, ImportErrors::importDayFailedInfo, {}, merge);
}

Error merge(const QList<Error>& elements)
{
    return node(QString(), ImportErrors::importersFailedInfo, elements);
}

Error element(const QString& kind, const Error& cause)
{
    return node(ImportErrors::elementHandlerClass, kind, {}, cause);
}

QList<QStringList> handlerNames(const QList<ImportErrorHandlerPath>& paths)
{
    QList<QStringList> names;
    for (const ImportErrorHandlerPath& path : paths) {
        QStringList handlers;
        for (const ImportErrorPathStep& step : path)
            handlers.append(ImportErrors::handlerClassName(step.error));
        names.append(handlers);
    }
    return names;
}

QString recordedTitle(const QWidget* accessory)
{
    const auto* button = qobject_cast<const QAbstractButton*>(accessory);
    return button ? button->text() : QString();
}

class Ending : public ImportErrorSolvingManagerDelegate {
public:
    void importErrorSolvingManagerFailedToImportDay(ImportErrorSolvingManager&, const ImportedDayPointer& day) override { failedAgain.append(day); }
    void importErrorSolvingManagerFinished(ImportErrorSolvingManager&) override { ++finished; }
    QList<ImportedDayPointer> failedAgain;
    int finished = 0;
};

// A stream of failed days that cannot be opened.
class UnopenableStream : public ImportStream {
public:
    void open() override { m_delegate->importStreamOpenFailed(*this, ErrorAdditions::errorWithDescription(QStringLiteral("the days are gone"))); }
    void read() override {}
    void cancel() override {}
    ImportStreamDelegate* streamDelegate() const override { return m_delegate; }
    void setStreamDelegate(ImportStreamDelegate* delegate) override { m_delegate = delegate; }

private:
    ImportStreamDelegate* m_delegate = nullptr;
};

} // namespace

class ImportErrorSolvingTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ExchangeTestFixture> m_test;
    std::unique_ptr<appkit::Window> m_window;
    ImportedDayQueue m_queue;
    Ending m_ending;
    std::unique_ptr<ImportErrorSolvingManager> m_manager;

    Diary* diary() const { return m_test->diary().diary(); }

    // Imports a one-day archive whose day fails, and starts solving it on the window.
    void solveFailedDay(const QByteArray& infoXml, const QMap<QString, QByteArray>& files = {})
    {
        const QString archive = makeArchive(m_test->path());
        writeDay(archive, QStringLiteral("2011.04.05"), infoXml, files);
        ImportRecorder recorder;
        importArchive(diary(), archive, recorder);
        QVERIFY(recorder.completed);
        QCOMPARE(recorder.failedDays.size(), 1);
        m_queue.append(recorder.failedDays.first());
        m_manager = std::make_unique<ImportErrorSolvingManager>(diary(), &m_ending, &m_queue);
        m_manager->beginSheetForWindow(m_window.get());
        QTRY_VERIFY(m_manager->sheet() && !m_manager->sheet()->currentHandlers().isEmpty());
    }

    ImportErrorSolvingSheetController* sheet() const { return m_manager->sheet(); }

    QList<QString> shownHandlers() const
    {
        QList<QString> names;
        for (ImportErrorHandler* handler : sheet()->currentHandlers())
            names.append(QString::fromLatin1(handler->metaObject()->className()));
        return names;
    }

    QAbstractButton* remedy(int index) const { return qobject_cast<QAbstractButton*>(sheet()->accessoryViews().value(index)); }

private Q_SLOTS:
    void initTestCase()
    {
        registerExchangeClasses();
    }

    void init()
    {
        m_test = std::make_unique<ExchangeTestFixture>();
        m_window = std::make_unique<appkit::Window>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_ending = {};
    }

    void cleanup()
    {
        m_manager.reset();
        m_queue.deleteAll();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_test.reset();
    }

    void eachQuestionIsOnePathOfHandlers_data()
    {
        QTest::addColumn<Error>("error");
        QTest::addColumn<QList<QStringList>>("paths");
        const QString dayHandler = ImportErrors::dayHandlerClass;
        const QString elementHandler = ImportErrors::elementHandlerClass;
        const QString textHandler = ImportErrors::textHandlerClass;
        QTest::newRow("text conflict and a plain failure")
            << day(merge({element("Text", node(textHandler)), element("Mail", node(QString()))}))
            << QList<QStringList>{{dayHandler, elementHandler, textHandler}, {dayHandler, elementHandler}};
        QTest::newRow("missing metadata") << day(node(QString()))  << QList<QStringList>{{dayHandler}};
        QTest::newRow("a child without any handler")
            << day(merge({element("Text", node(QString())), node(QString())})) << QList<QStringList>{{dayHandler}};
        QTest::newRow("a handler the program lacks") << day(merge({element("Text", node(QStringLiteral("NoSuchHandler")))}))
                                                     << QList<QStringList>{{dayHandler, elementHandler}};
        QTest::newRow("nothing handled") << node(QString(), {}, {node(QString())}) << QList<QStringList>{};
    }
    void eachQuestionIsOnePathOfHandlers()
    {
        QFETCH(Error, error);
        QFETCH(QList<QStringList>, paths);
        QCOMPARE(handlerNames(ImportErrorHandlerPaths::errorsWithHandlerPaths(error)), paths);
    }

    void solutionsAreWrittenWhereTheyWereGiven()
    {
        const Error conflict = node(ImportErrors::textHandlerClass);
        const Error plain = node(QString());
        const Error tree = day(merge({element("Text", conflict), element("Mail", plain)}));
        const QList<ImportErrorHandlerPath> paths = ImportErrorHandlerPaths::errorsWithHandlerPaths(tree);
        QHash<ImportErrorPosition, QString> solutions{{paths.at(0).at(2).position, ImportErrors::appendImportedTextSolution},
                                                      {paths.at(1).at(1).position, ImportErrors::skipElementSolution}};
        const Error rebuilt = ImportErrorHandlerPaths::buildErrorIncludingSolutions(tree, solutions);
        const QList<Error> elements = rebuilt.errorForKey(foundation::ErrorKey::UnderlyingError).errorsForKey(ErrorAdditions::underlyingErrorsKey);
        QCOMPARE(ImportErrors::solution(elements.at(0).errorForKey(foundation::ErrorKey::UnderlyingError)), ImportErrors::appendImportedTextSolution);
        QCOMPARE(ImportErrors::solution(elements.at(0)), QString());
        QCOMPARE(ImportErrors::solution(elements.at(1)), ImportErrors::skipElementSolution);
        QCOMPARE(ImportErrors::solution(rebuilt), QString());
        // What has no solution below it stays as it was.
        QVERIFY(elements.at(1).errorForKey(foundation::ErrorKey::UnderlyingError) == plain);
        QVERIFY(ImportErrorHandlerPaths::buildErrorIncludingSolutions(tree, {}) == tree);
    }

    void aTextConflictIsSolvedByAppending()
    {
        setText(dayOf(diary(), 2011, 4, 5), QStringLiteral("Local"));
        QVERIFY(m_test->diary().save());
        solveFailedDay("<Day><Element id=\"Text\" fileID=\"T\"/></Day>", {{"T.rtf", appkit::AttributedText(QStringLiteral("Imported")).rtf()}});
        QCOMPARE(sheet()->errorPaths().size(), 1);
        QCOMPARE(shownHandlers(), (QList<QString>{"DayImportErrorHandler", "ElementImportErrorHandler", "TextImportErrorHandler"}));
        QVERIFY(sheet()->titleTextField()->text().contains(QStringLiteral("2011")));
        // The innermost handler explains; the remedies stand outer to inner, left to right.
        auto* text = qobject_cast<TextImportErrorMacOSUIController*>(sheet()->currentHandlers().last()->UIController());
        QVERIFY(text);
        QCOMPARE(text->contentView()->parentWidget(), sheet()->errorContainerView());
        QCOMPARE(text->localTextView()->toPlainText(), QStringLiteral("Local"));
        QCOMPARE(text->importedTextView()->toPlainText(), QStringLiteral("Imported"));
        QCOMPARE(recordedTitle(remedy(0)), QStringLiteral("Skip Day"));
        QCOMPARE(recordedTitle(remedy(1)), QStringLiteral("Skip Text"));
        QCOMPARE(remedy(2), text->okButton());
        QTRY_VERIFY(remedy(0)->geometry().right() < remedy(1)->geometry().left() && remedy(1)->geometry().right() < remedy(2)->geometry().left());
        QCOMPARE(remedy(2)->geometry().right() + 1, remedy(2)->parentWidget()->width() - 20);

        text->matrix()->button(TextImportErrorMacOSUIController::Append)->click();
        text->okButton()->click();
        QTRY_COMPARE(m_ending.finished, 1);
        QVERIFY(m_ending.failedAgain.isEmpty());
        m_test->diary().reopen();
        QCOMPARE(textOf(dayOf(diary(), 2011, 4, 5)), QStringLiteral("Local\n\nImported"));
    }

    // The question of a text conflict, answered each way; a day whose texts stay apart keeps
    // the imported day's other kinds too.
    void eachAnswerToATextConflictIsTaken_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("text");
        QTest::newRow("keep the local text") << int(TextImportErrorMacOSUIController::KeepLocal) << "Lokal ✓";
        QTest::newRow("take the imported text") << int(TextImportErrorMacOSUIController::UseImported) << "日本語";
        QTest::newRow("append the imported text") << int(TextImportErrorMacOSUIController::Append) << "Lokal ✓\n\n日本語";
    }
    void eachAnswerToATextConflictIsTaken()
    {
        QFETCH(int, choice);
        QFETCH(QString, text);
        setText(dayOf(diary(), 2011, 4, 5), QStringLiteral("Lokal ✓"));
        QVERIFY(m_test->diary().save());
        solveFailedDay("<Day><Element id=\"Text\" fileID=\"T\"/><Element id=\"Feeling\"><Feeling value=\"-2\"/></Element></Day>",
                       {{"T.rtf", appkit::AttributedText(QStringLiteral("日本語")).rtf()}});
        auto* question = qobject_cast<TextImportErrorMacOSUIController*>(sheet()->currentHandlers().last()->UIController());
        QVERIFY(question);
        QCOMPARE(question->localTextView()->toPlainText(), QStringLiteral("Lokal ✓"));
        QCOMPARE(question->importedTextView()->toPlainText(), QStringLiteral("日本語"));
        question->matrix()->button(choice)->click();
        question->okButton()->click();
        QTRY_COMPARE(m_ending.finished, 1);
        QVERIFY(m_ending.failedAgain.isEmpty());
        m_test->diary().reopen();
        QCOMPARE(textOf(dayOf(diary(), 2011, 4, 5)), text);
        auto* feeling = static_cast<FeelingElement*>(dayOf(diary(), 2011, 4, 5)->elementOfClass(FeelingElement::staticEntityClass(), Day::Creation::OnlyIfExists));
        QVERIFY(feeling);
        QCOMPARE(feeling->value(), -2);
    }

    void skippingTheDayStillAsksTheOtherQuestions()
    {
        setText(dayOf(diary(), 2011, 4, 5), QStringLiteral("Local"));
        QVERIFY(m_test->diary().save());
        solveFailedDay("<Day><Element id=\"Text\" fileID=\"T\"/><Element id=\"Nope\"/><Element id=\"Feeling\"><Feeling value=\"2\"/></Element></Day>",
                       {{"T.rtf", appkit::AttributedText(QStringLiteral("Imported")).rtf()}});
        QCOMPARE(sheet()->errorPaths().size(), 2);
        remedy(0)->click();
        QTRY_COMPARE(sheet()->currentErrorPathIndex(), 1);
        QCOMPARE(shownHandlers(), (QList<QString>{"DayImportErrorHandler", "ElementImportErrorHandler"}));
        // A kind the registry lacks is named "Unknown".
        auto* unknown = qobject_cast<ElementImportErrorMacOSUIController*>(sheet()->currentHandlers().last()->UIController());
        QVERIFY(unknown->titleTextField()->text().contains(QStringLiteral("Unknown")));
        QCOMPARE(unknown->skipButton()->text(), QStringLiteral("Skip Unknown"));
        unknown->showDetails();
        QVERIFY(unknown->detailsTextView()->toPlainText().contains(QStringLiteral("Unknown element type: Nope")));
        unknown->skipButton()->click();
        QTRY_COMPARE(m_ending.finished, 1);
        m_test->diary().reopen();
        Day* day = dayOf(diary(), 2011, 4, 5);
        QCOMPARE(textOf(day), QStringLiteral("Local"));
        QVERIFY(!day->elementOfClass(FeelingElement::staticEntityClass(), Day::Creation::OnlyIfExists));
    }

    void skippingAKindImportsTheRest()
    {
        solveFailedDay("<Day><Element id=\"Nope\"/><Element id=\"Feeling\"><Feeling value=\"2\"/></Element></Day>");
        QCOMPARE(shownHandlers(), (QList<QString>{"DayImportErrorHandler", "ElementImportErrorHandler"}));
        remedy(1)->click();
        QTRY_COMPARE(m_ending.finished, 1);
        QVERIFY(m_ending.failedAgain.isEmpty());
        m_test->diary().reopen();
        auto* feeling = static_cast<FeelingElement*>(dayOf(diary(), 2011, 4, 5)->elementOfClass(FeelingElement::staticEntityClass(), Day::Creation::OnlyIfExists));
        QVERIFY(feeling);
        QCOMPARE(feeling->value(), 2);
    }

    void missingMetadataOnlyOffersToSkipTheDay()
    {
        solveFailedDay(QByteArray(), {{"x.tmp", "stray"}});
        const QString copy = sheet()->importedDay()->fileList().first()->tempPath();
        QCOMPARE(shownHandlers(), QList<QString>{"DayImportErrorHandler"});
        QCOMPARE(sheet()->accessoryViews().size(), 1);
        QVERIFY(QFileInfo::exists(copy));
        remedy(0)->click();
        QTRY_COMPARE(m_ending.finished, 1);
        QVERIFY(m_ending.failedAgain.isEmpty());
        QVERIFY(!QFileInfo::exists(copy));
    }

    void aDayThatFailsAgainGoesBackToTheOwner()
    {
        solveFailedDay("<Day><Element id=\"Nope\"/></Day>");
        // A question answered without a remedy leaves the day as it was: it fails again.
        sheet()->currentHandlers().last()->finishWithSolution(QString());
        QTRY_COMPARE(m_ending.finished, 1);
        QCOMPARE(m_ending.failedAgain.size(), 1);
        QVERIFY(ErrorAdditions::recursiveDescription(m_ending.failedAgain.first()->error(), true, false).contains(QStringLiteral("Unknown")));
    }

    void aPassThatCannotReadClosesItsSheet()
    {
        UnopenableStream stream;
        ImportErrorSolvingManager manager(diary(), &m_ending, &stream);
        manager.beginSheetForWindow(m_window.get());
        QTRY_COMPARE(m_ending.finished, 1);
        QVERIFY(!manager.sheet());
        QCOMPARE(manager.failure().localizedDescription(), QStringLiteral("the days are gone"));
        // What is left on the window is the alert that tells why.
        QTRY_COMPARE(SheetManager::currentSheetManager().openSheetCount(), 1);
    }
};

LORVENDALE_TEST_MAIN(ImportErrorSolvingTest)
#include "tst_importerrorsolving.moc"
