#pragma once

#include "ImportErrorHandler.h"
#include "ImportErrorHandlerPaths.h"

#include "MacOS/exchange/import/ImportedDay.h"

#include "MacOS/shell/layout/LayoutManager.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <memory>
#include <vector>

class Diary;
class ImportErrorSolvingSheetController;

// Whom the solving sheet hands each day back, its error holding the user's solutions.
class ImportErrorSolvingSheetControllerDelegate {
public:
    virtual ~ImportErrorSolvingSheetControllerDelegate() = default;
    virtual void importErrorSolvingSheetControllerCompletedDay(ImportErrorSolvingSheetController& sheet, const ImportedDayPointer& day) = 0;
    // The sheet has no way to cancel; kept for delegates that offer one.
    virtual void importErrorSolvingSheetControllerDidCancelSolving(ImportErrorSolvingSheetController& sheet) = 0;
};

// Puts the errors of failed days to the user, one question (handler path) at a time: the
// innermost handler's explanation in the sheet, each handler's remedy in the bar, the outer
// ones to the left. Every path is answered, then the day goes back with the solutions written
// into its error. Between days the sheet shows that it waits.
class ImportErrorSolvingSheetController : public SheetViewController, private ImportErrorHandlerDelegate {
    Q_OBJECT
public:
    ImportErrorSolvingSheetController(Diary* diary, ImportErrorSolvingSheetControllerDelegate* delegate, QObject* parent = nullptr);
    ~ImportErrorSolvingSheetController() override;

    void solveErrorsOnDay(const ImportedDayPointer& day);

    const ImportedDayPointer& importedDay() const { return m_importedDay; }
    const QList<ImportErrorHandlerPath>& errorPaths() const { return m_errorPathes; }
    qsizetype currentErrorPathIndex() const { return m_currentErrorPathIndex; }
    QList<ImportErrorHandler*> currentHandlers() const;
    QLabel* titleTextField() const { return m_titleTextField; }
    QWidget* errorContainerView() const { return m_errorContainerView; }
    bool isProgressViewVisible() const { return m_progressViewVisible; }
    // The remedies of the shown path, left to right.
    QList<QWidget*> accessoryViews() const;

    void dispose() override;

protected:
    QWidget* loadView() override;

private:
    void importErrorHandlerFoundSolution(ImportErrorHandler& handler, const QString& solution) override;
    void createHandlerUI();
    void removeHandlerUI();
    void advance();
    void showThinkingIndicator();
    void hideThinkingIndicator();

    Diary* m_diary = nullptr;
    std::unique_ptr<LayoutManager> m_accessoryLayoutManager;
    std::unique_ptr<LayoutManager> m_layoutManager;
    ImportErrorSolvingSheetControllerDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_rootView;
    QPointer<QWidget> m_errorView;
    QPointer<QWidget> m_errorContainerView;
    QPointer<QLabel> m_titleTextField;
    QPointer<QWidget> m_progressView;
    QPointer<QProgressBar> m_thinkingProgressIndicator;
    QPointer<QWidget> m_bar;
    bool m_progressViewVisible = false;
    ImportedDayPointer m_importedDay;
    QList<ImportErrorHandlerPath> m_errorPathes;
    qsizetype m_currentErrorPathIndex = 0;
    std::vector<std::unique_ptr<ImportErrorHandler>> m_currentHandlers;
    QList<QPointer<QWidget>> m_accessoryViews;
    QHash<ImportErrorPosition, QString> m_errorToSolutionMap;
    // A solution moves on at the next turn: the handler that found it is still in its call.
    bool m_advancePending = false;
};
