#include "ImportErrorSolvingSheetController.h"

#include "ImportErrorUIController.h"

#include "MacOS/exchange/import/ImportErrors.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/StringFormat.h"

#include <QLocale>
#include <QTimer>

namespace {

constexpr int sheetWidth = 520;
constexpr int sheetHeight = 380;
constexpr int barHeight = 52;
constexpr int titleHeight = 44;

} // namespace

ImportErrorSolvingSheetController::ImportErrorSolvingSheetController(Diary* diary, ImportErrorSolvingSheetControllerDelegate* delegate, QObject* parent)
    : SheetViewController(parent)
    , m_diary(diary)
    , m_delegate(delegate)
{
    setNibName(QStringLiteral("ImportErrorSolvingSheet"));
    setTitle(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("SheetTitle")));
    m_layoutManager = std::make_unique<LayoutManager>();
    view();
}

ImportErrorSolvingSheetController::~ImportErrorSolvingSheetController()
{
    m_currentHandlers.clear();
}

QWidget* ImportErrorSolvingSheetController::loadView()
{
    m_rootView = new QWidget;
    m_rootView->setObjectName(nibName());
    m_rootView->resize(sheetWidth, sheetHeight);

    m_errorView = new QWidget(m_rootView);
    m_errorView->setObjectName(QStringLiteral("errorView"));
    m_errorView->setGeometry(m_rootView->rect());
    m_titleTextField = new QLabel(m_errorView);
    m_titleTextField->setObjectName(QStringLiteral("titleTextField"));
    m_titleTextField->setGeometry(20, 14, sheetWidth - 40, titleHeight - 14);
    QFont bold = m_titleTextField->font();
    bold.setBold(true);
    m_titleTextField->setFont(bold);
    m_errorContainerView = new QWidget(m_errorView);
    m_errorContainerView->setObjectName(QStringLiteral("errorContainerView"));
    m_errorContainerView->setGeometry(0, titleHeight, sheetWidth, sheetHeight - titleHeight);
    m_errorView->hide();

    m_progressView = new QWidget(m_rootView);
    m_progressView->setObjectName(QStringLiteral("progressView"));
    m_thinkingProgressIndicator = new QProgressBar(m_progressView);
    m_thinkingProgressIndicator->setRange(0, 0);
    m_thinkingProgressIndicator->setTextVisible(false);
    m_thinkingProgressIndicator->setGeometry((sheetWidth - 200) / 2, (sheetHeight - 16) / 2, 200, 16);
    m_progressView->hide();

    m_bar = new QWidget;
    m_bar->setObjectName(QStringLiteral("barView"));
    m_bar->resize(sheetWidth, barHeight);
    setBarView(m_bar);

    // Waiting is what the sheet does until it has a day.
    showThinkingIndicator();
    return m_rootView;
}

QList<ImportErrorHandler*> ImportErrorSolvingSheetController::currentHandlers() const
{
    QList<ImportErrorHandler*> handlers;
    for (const auto& handler : m_currentHandlers)
        handlers.append(handler.get());
    return handlers;
}

QList<QWidget*> ImportErrorSolvingSheetController::accessoryViews() const
{
    QList<QWidget*> views;
    for (const QPointer<QWidget>& view : m_accessoryViews) {
        if (view)
            views.prepend(view);
    }
    return views;
}

void ImportErrorSolvingSheetController::solveErrorsOnDay(const ImportedDayPointer& day)
{
    if (!day)
        return;
    removeHandlerUI();
    hideThinkingIndicator();
    m_importedDay = day;
    m_errorPathes = ImportErrorHandlerPaths::errorsWithHandlerPaths(day->error());
    if (m_errorPathes.isEmpty())
        m_errorPathes.append({{day->error(), {}}});
    const QString date = QLocale().toString(day->date().toUTC().date(), QLocale::LongFormat);
    m_titleTextField->setText(foundation::format(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ErrorTitleFormat")), date));
    m_currentErrorPathIndex = 0;
    m_errorToSolutionMap.clear();
    createHandlerUI();
}

void ImportErrorSolvingSheetController::createHandlerUI()
{
    Day* day = m_diary ? m_diary->dayWithDate(m_importedDay->date()) : nullptr;
    const ImportErrorHandlerPath& path = m_errorPathes.at(m_currentErrorPathIndex);
    foundation::ClassRegistry& registry = foundation::ClassRegistry::shared();
    for (const ImportErrorPathStep& step : path) {
        const QString name = ImportErrors::handlerClassName(step.error);
        std::unique_ptr<ImportErrorHandler> handler;
        if (name.isEmpty())
            log(QStringLiteral("error has no handler class"));
        else if (!registry.classNamed(name))
            log(QStringLiteral("unable to find handler class '%@'"), name);
        else if (!(handler = ImportErrorHandler::make(registry.classNamed(name))))
            log(QStringLiteral("unable to create handler class '%@'"), name);
        // Every question offers at least to skip the day.
        if (!handler)
            handler = std::make_unique<DayImportErrorHandler>();
        handler->initWithError(step.error, day, this);
        handler->awakeFromImport();
        m_currentHandlers.push_back(std::move(handler));
    }

    m_accessoryLayoutManager = std::make_unique<LayoutManager>();
    QWidget* previous = nullptr;
    ImportErrorMacOSUIController* innermost = nullptr;
    for (auto handler = m_currentHandlers.rbegin(); handler != m_currentHandlers.rend(); ++handler) {
        auto* controller = qobject_cast<ImportErrorMacOSUIController*>((*handler)->UIController());
        if (!controller)
            continue;
        controller->awakeFromImport();
        if (!innermost)
            innermost = controller;
        QWidget* accessory = controller->accessoryView();
        if (!accessory)
            continue;
        accessory->setParent(m_bar);
        accessory->show();
        // The innermost remedy at the right; each outer one to the left of the one before.
        if (!previous) {
            m_accessoryLayoutManager->addConstrain(LayoutConstrain::constrain(accessory, 2, m_bar, 2, -20));
            m_accessoryLayoutManager->addConstrain(LayoutConstrain::constrain(accessory, 5, m_bar, 5, -10));
        } else {
            m_accessoryLayoutManager->addConstrain(LayoutConstrain::constrain(accessory, 2, previous, 0, 0));
            m_accessoryLayoutManager->addConstrain(LayoutConstrain::constrain(accessory, 5, previous, 5, 0));
        }
        m_accessoryViews.append(accessory);
        previous = accessory;
    }

    m_errorView->setGeometry(m_rootView->rect());
    if (QWidget* content = innermost ? innermost->contentView() : nullptr) {
        content->setParent(m_errorContainerView);
        content->setGeometry(m_errorContainerView->rect());
        content->show();
    }
    m_errorView->show();
    m_errorView->raise();
    m_rootView->update();
    m_bar->update();
}

void ImportErrorSolvingSheetController::removeHandlerUI()
{
    if (m_errorView)
        m_errorView->hide();
    DisposeCenter::sharedCenter().disposeRef(&m_accessoryLayoutManager);
    for (auto& handler : m_currentHandlers)
        DisposeCenter::sharedCenter().dispose(handler.get());
    m_currentHandlers.clear();
    m_accessoryViews.clear();
}

void ImportErrorSolvingSheetController::importErrorHandlerFoundSolution(ImportErrorHandler& handler, const QString& solution)
{
    if (m_advancePending || !m_importedDay)
        return;
    const ImportErrorHandlerPath& path = m_errorPathes.at(m_currentErrorPathIndex);
    for (size_t index = 0; index < m_currentHandlers.size() && index < size_t(path.size()); ++index) {
        if (m_currentHandlers[index].get() == &handler && !solution.isEmpty())
            m_errorToSolutionMap.insert(path.at(qsizetype(index)).position, solution);
    }
    m_advancePending = true;
    m_errorView->hide();
    QTimer::singleShot(0, this, &ImportErrorSolvingSheetController::advance);
}

void ImportErrorSolvingSheetController::advance()
{
    if (!m_advancePending)
        return;
    m_advancePending = false;
    removeHandlerUI();
    if (++m_currentErrorPathIndex < m_errorPathes.size()) {
        createHandlerUI();
        return;
    }
    showThinkingIndicator();
    ImportedDayPointer day = std::move(m_importedDay);
    m_importedDay.reset();
    day->setError(ImportErrorHandlerPaths::buildErrorIncludingSolutions(day->error(), m_errorToSolutionMap));
    m_errorToSolutionMap.clear();
    m_errorPathes.clear();
    m_currentErrorPathIndex = 0;
    if (m_delegate)
        m_delegate->importErrorSolvingSheetControllerCompletedDay(*this, day);
}

void ImportErrorSolvingSheetController::showThinkingIndicator()
{
    if (m_progressViewVisible || !m_progressView)
        return;
    m_progressViewVisible = true;
    m_progressView->setGeometry(m_rootView->rect());
    m_progressView->show();
    m_progressView->raise();
}

void ImportErrorSolvingSheetController::hideThinkingIndicator()
{
    if (!m_progressViewVisible)
        return;
    m_progressViewVisible = false;
    m_progressView->hide();
}

void ImportErrorSolvingSheetController::dispose()
{
    m_advancePending = false;
    removeHandlerUI();
    DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    SheetViewController::dispose();
}
