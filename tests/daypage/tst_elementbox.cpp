#include "DayPageFixture.h"
#include "support/TestEnvironment.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/TextElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/elements/ElementConfigurationSheet.h"
#include "MacOS/daypage/elements/ElementContainerView.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/elements/ElementErrorViewController.h"
#include "MacOS/daypage/elements/SummaryLineValueTransformers.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/SheetViewController.h"
#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace daypagetest;

namespace {

// The text kind's view with a toolbar and a summary line.
class ToolbarElementViewController : public RecordingElementViewController {
    Q_OBJECT
public:
    Q_INVOKABLE ToolbarElementViewController() = default;

protected:
    void viewDidLoad() override
    {
        auto* toolbar = new QWidget;
        toolbar->resize(40, 18);
        setToolbarView(toolbar);
        auto* field = new QLineEdit(view());
        field->setObjectName(QStringLiteral("entry"));
        field->move(5, 5);
    }
};

struct SheetRecord {
    int made = 0;
    ElementInfo* info = nullptr;
};

SheetRecord& sheets()
{
    static SheetRecord record;
    return record;
}

// The settings sheet of a kind: it only notes that it was made.
class ElementInfoConfigurationSheetController : public SheetViewController, public ElementConfigurationSheet {
    Q_OBJECT
public:
    Q_INVOKABLE ElementInfoConfigurationSheetController() = default;
    bool initWithConfiguration(ElementConfigurationNode*, ElementInfo* elementInfo, Diary*) override
    {
        ++sheets().made;
        sheets().info = elementInfo;
        // Nothing is begun: the sheet is not wanted on screen.
        return false;
    }
};

QStringList symbols(int count)
{
    QStringList frames;
    for (int i = 0; i < count; ++i)
        frames.append(QStringLiteral("frame %1").arg(i));
    return frames;
}

} // namespace

// The box around an element: its title bar, its element view and what it shows instead.
class ElementBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DayPageFixture> m_fixture;

    std::unique_ptr<ElementContainerViewController> makeBox(const QString& kind, bool printing = false)
    {
        ElementInfo* info = ElementInfo::elementInfoForElementId(kind);
        Day* shown = m_fixture->diary()->dayWithDate(day(2022, 2, 2));
        auto box = std::make_unique<ElementContainerViewController>(info, shown->elementOfClass(*info->managedObjectClass()));
        box->setIsPrinting(printing);
        box->view()->resize(600, box->view()->height());
        return box;
    }

private Q_SLOTS:
    void initTestCase()
    {
        registerElementViewClasses();
        foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
        registry.registerClass(QStringLiteral("TextElementViewController"), &ToolbarElementViewController::staticMetaObject);
        // The text kind has settings here; its settings view is never made.
        registry.registerClass(QStringLiteral("TextConfigurationViewController"), &QObject::staticMetaObject);
        registry.registerClass<ElementInfoConfigurationSheetController>();
        m_fixture = std::make_unique<DayPageFixture>();
    }

    void cleanupTestCase() { m_fixture.reset(); }

    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void summaryLines_data()
    {
        QTest::addColumn<QVariant>("items");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QString>("subTitle");
        QTest::newRow("none") << QVariant() << QVariant() << QString();
        QTest::newRow("empty list") << QVariant(QVariantList()) << QVariant() << QString();
        QTest::newRow("three") << QVariant(QVariantList{1, 2, 3}) << QVariant(QStringLiteral("3")) << QStringLiteral("(3)");
        QTest::newRow("a text is no list") << QVariant(QStringLiteral("abc")) << QVariant() << QString();
    }

    void summaryLines()
    {
        QFETCH(QVariant, items);
        QFETCH(QVariant, count);
        QFETCH(QString, subTitle);
        const MailSummaryLineValueTransformer mails;
        QCOMPARE(mails.transformedValue(items), count);
        const ElementContainerSummaryLineValueTransformer box;
        QCOMPARE(box.transformedValue(count).toString(), subTitle);
        QVERIFY(!ElementContainerSummaryLineValueTransformer::allowsReverseTransformation());
    }

    void theBoxShowsTheSummaryLineAfterTheTitle()
    {
        const auto box = makeBox(QStringLiteral("Text"));
        auto* text = qobject_cast<ElementViewController*>(box->elementViewController());
        QVERIFY(text);
        QCOMPARE(box->containerView()->subTitle(), QString());
        text->setSummaryLine(QStringLiteral("3"));
        QCOMPARE(box->containerView()->subTitle(), QStringLiteral("(3)"));
        text->setSummaryLine(QString());
        QCOMPARE(box->containerView()->subTitle(), QString());
        DisposeCenter::sharedCenter().dispose(box.get());
        text = nullptr;
    }

    void theToolbarStandsAtTheRightOfTheTitleBarUnlessPrinting()
    {
        const auto box = makeBox(QStringLiteral("Text"));
        ContainerView* toolbar = box->toolbarContainer();
        QVERIFY(!toolbar->isHidden());
        QCOMPARE(toolbar->geometry().right() + 1, box->elementContainer()->geometry().right() + 1 - 5);
        QCOMPARE(toolbar->width(), 40);

        const auto printed = makeBox(QStringLiteral("Text"), true);
        QVERIFY(printed->toolbarContainer()->isHidden());
        QVERIFY(qobject_cast<ElementViewController*>(printed->elementViewController())->isPrinting());
    }

    void highlightsReachTheElementViewOnceEach()
    {
        const auto box = makeBox(QStringLiteral("Text"));
        auto* text = qobject_cast<RecordingElementViewController*>(box->elementViewController());
        const SearchHighlight::List hits{SearchHighlight::make(box->element())};
        box->setHighlights(hits);
        box->setHighlights(hits);
        QCOMPARE(text->received.size(), 1);
        box->setHighlights({});
        QCOMPARE(text->received.size(), 2);
        QVERIFY(text->received.last().isEmpty());

        // A box without its kind's view takes note and shows nothing.
        const auto failed = makeBox(QStringLiteral("Mail"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong view controller type '<ElementErrorViewController")));
        failed->setHighlights(hits);
        QCOMPARE(failed->highlights(), hits);
    }

    void theBaseViewLogsHighlightsItCannotShow()
    {
        ElementViewController base;
        QVERIFY(base.initWithDescriptor(ManagedObjectViewDescriptor::make({}, QStringLiteral("ElementViewController"), QUrl())));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("highlighting not implemented: \\(<SearchHighlight")));
        base.highlight({SearchHighlight::make(nullptr)});
        base.highlight({});
    }

    void theErrorDetailsHoldTheFirstTenSymbols()
    {
        const QString details = ElementErrorViewController::details(QStringLiteral("the view cannot be built"), symbols(25));
        const QStringList lines = details.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.first(), QStringLiteral("the view cannot be built"));
        QCOMPARE(lines.last(), QStringLiteral("frame 9"));
        QCOMPARE(ElementErrorViewController::details(QStringLiteral("the view cannot be built"), {}), QStringLiteral("the view cannot be built"));
        // A real exception brings its own call stack.
        const foundation::Exception real(QStringLiteral("ViewLoading"), QStringLiteral("the view cannot be built"));
        QVERIFY(ElementErrorViewController::details(real).startsWith(QStringLiteral("the view cannot be built")));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("details.txt"));
        QVERIFY(ElementErrorViewController::writeDetails(details + QStringLiteral(" ü"), path));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), details + QStringLiteral(" ü"));
        QVERIFY(!ElementErrorViewController::writeDetails(details, folder.filePath(QStringLiteral("missing/details.txt"))));
    }

    void aLongTitleIsCutAtTheToolbar()
    {
        const ElementTitleBarGeometry wide = ElementTitleBarGeometry::forBox(600, QSizeF(80, 16), QSizeF(20, 16), 550);
        QCOMPARE(wide.header, QRectF(0, 0, 600, 25.5));
        QCOMPARE(wide.image, QRectF(8, 3, 19.5, 19.5));
        QCOMPARE(wide.title, QRectF(32.5, 4, 80, 16));
        QCOMPARE(wide.subTitle, QRectF(117.5, 4, 20, 16));
        QCOMPARE(wide.configureButton, QRectF(145.5, 4, 16, 16));

        const ElementTitleBarGeometry cut = ElementTitleBarGeometry::forBox(600, QSizeF(800, 16), QSizeF(20, 16), 300);
        QCOMPARE(cut.title.width(), 300 - 32.5);
        QCOMPARE(cut.subTitle.left(), 305.0);
        QCOMPARE(cut.subTitle.width(), -5.0);
        QCOMPARE(cut.configureButton.left(), 308.0);
    }

    void theConfigureButtonFadesInAfterASecondAndOutFaster()
    {
        const auto box = makeBox(QStringLiteral("Text"));
        ElementContainerView* bar = box->containerView();
        QVERIFY(bar->elementHasConfigurationView());

        bar->mouseEnteredTitleBar();
        QVERIFY(bar->isWaitingToFadeIn());
        QCOMPARE(bar->configureButtonOpacity(), 0.0);
        bar->fadeDelayElapsed();
        QVERIFY(bar->isFadingIn());
        for (int step = 1; step < 10; ++step) {
            bar->nextFadeInStep();
            QVERIFY2(bar->isFadingIn(), qPrintable(QString::number(step)));
        }
        bar->nextFadeInStep();
        QCOMPARE(bar->configureButtonOpacity(), 1.0);
        QVERIFY(!bar->isFadingIn());
        // Away from the button itself it shows at a quarter of its strength.
        QCOMPARE(bar->configureButtonDrawingOpacity(), 0.25);

        bar->mouseExitedTitleBar();
        QVERIFY(bar->isFadingOut());
        for (int step = 1; step < 5; ++step)
            bar->nextFadeOutStep();
        QVERIFY(bar->isFadingOut());
        bar->nextFadeOutStep();
        QCOMPARE(bar->configureButtonOpacity(), 0.0);
        QVERIFY(!bar->isFadingOut());
    }

    void leavingDuringTheDelayCancelsAndReturningResumes()
    {
        const auto box = makeBox(QStringLiteral("Text"));
        ElementContainerView* bar = box->containerView();
        bar->mouseEnteredTitleBar();
        bar->mouseExitedTitleBar();
        QVERIFY(!bar->isWaitingToFadeIn());
        QVERIFY(!bar->isFadingOut());
        QCOMPARE(bar->configureButtonOpacity(), 0.0);

        bar->mouseEnteredTitleBar();
        bar->fadeDelayElapsed();
        for (int step = 0; step < 6; ++step)
            bar->nextFadeInStep();
        bar->mouseExitedTitleBar();
        bar->nextFadeOutStep();
        const double left = bar->configureButtonOpacity();
        QVERIFY(left > 0.3 && left < 0.5);
        // Back in the box it fades in again from there, without waiting.
        bar->mouseEnteredTitleBar();
        QVERIFY(!bar->isWaitingToFadeIn());
        QVERIFY(bar->isFadingIn());

        bar->mouseEnteredConfigurationButton();
        QCOMPARE(bar->configureButtonOpacity(), 1.0);
        QCOMPARE(bar->configureButtonDrawingOpacity(), 1.0);
        QVERIFY(!bar->isFadingIn());
        QVERIFY(!bar->toolTip().isEmpty());
        bar->mouseExitedConfigurationButton();
        QVERIFY(bar->toolTip().isEmpty());
    }

    void aClickOnTheButtonsPlaceOpensTheSettingsEvenUnseen()
    {
        const auto box = makeBox(QStringLiteral("Text"));
        ElementContainerView* bar = box->containerView();
        QCOMPARE(bar->configureButtonOpacity(), 0.0);
        sheets() = {};
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->configureButtonRect().center().toPoint());
        QCOMPARE(sheets().made, 1);
        QCOMPARE(sheets().info, box->elementInfo());
    }

    void aKindWithoutSettingsHasNoButtonAndAClickFocusesItsView()
    {
        const auto box = makeBox(QStringLiteral("Feeling"));
        ElementContainerView* bar = box->containerView();
        QVERIFY(!bar->elementHasConfigurationView());
        bar->mouseEnteredTitleBar();
        QVERIFY(!bar->isWaitingToFadeIn());

        const auto text = makeBox(QStringLiteral("Text"));
        QWidget window;
        text->view()->setParent(&window);
        window.resize(600, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(text->containerView(), Qt::LeftButton, {}, QPoint(300, 12));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("entry"));
        DisposeCenter::sharedCenter().dispose(text.get());
    }

    void aFlashPulsesOnceAndRestarts()
    {
        QCOMPARE(ElementContainerView::flashFraction(0.0), 0.0);
        QCOMPARE(ElementContainerView::flashFraction(0.5), 1.0);
        QVERIFY(ElementContainerView::flashFraction(1.0) < 1e-6);
        const QColor middle = ElementContainerView::blend(ElementContainerView::boxFillColor(), ElementContainerView::boxHighlightFillColor(),
                                                          ElementContainerView::flashFraction(0.5));
        QCOMPARE(middle.rgb(), ElementContainerView::boxHighlightFillColor().rgb());

        const auto box = makeBox(QStringLiteral("Feeling"));
        ElementContainerView* bar = box->containerView();
        box->flash();
        QVERIFY(bar->isFlashing());
        box->flash();
        QVERIFY(bar->isFlashing());
        QTRY_VERIFY_WITH_TIMEOUT(!bar->isFlashing(), 5000);
        QCOMPARE(bar->titleBarFillColor(), ElementContainerView::boxFillColor());
    }
};

LORVENDALE_TEST_MAIN(ElementBoxTest)
#include "tst_elementbox.moc"
