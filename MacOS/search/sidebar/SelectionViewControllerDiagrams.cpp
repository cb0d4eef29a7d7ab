#include "SelectionViewController.h"

#include "DiagramSheetEditing.h"
#include "SelectionViewItemRows.h"
#include "SelectionViewTable.h"

#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/ErrorPresentation.h"
#include "platform/objectstore/Context.h"

void SelectionViewController::newDiagram()
{
    if (m_newDiagramSheet) {
        appkit::beep();
        return;
    }
    std::unique_ptr<SheetViewController> sheet = DiagramSheetEditing::isAvailable() ? DiagramSheetEditing::makeSheet(m_diary, nullptr) : nullptr;
    if (!sheet) {
        appkit::beep();
        return;
    }
    m_newDiagramSheet = sheet.get();
    SheetManager::currentSheetManager().beginSheet(sheet.release(), view()->window(),
                                                   [controller = QPointer<SelectionViewController>(this)](SheetViewController* ended, int, void*) {
                                                       if (controller)
                                                           controller->newDiagramSheetDidEnd(ended);
                                                   });
}

void SelectionViewController::newDiagramSheetDidEnd(SheetViewController* sheet)
{
    DiagramSheetEditing* editing = DiagramSheetEditing::of(sheet);
    Diagram* diagram = editing ? editing->diagram() : nullptr;
    // The sheet manager ends the sheet's frame.
    m_newDiagramSheet = nullptr;
    if (!diagram || m_disposed)
        return;
    diagram->setIndex(shownItemCount(Group::Diagrams, diagram));
    diagram->managedObjectContext()->processPendingChanges();
    selectDiagram(diagram);
}

void SelectionViewController::deleteDiagram()
{
    confirmDeletion(Group::Diagrams);
}

void SelectionViewController::deleteDiagramWithoutWarning()
{
    deleteSelectedItemWithoutWarning(Group::Diagrams);
}

void SelectionViewController::editDiagram()
{
    editSelectedItem(Group::Diagrams);
}

void SelectionViewController::duplicateDiagram()
{
    auto* original = static_cast<Diagram*>(selectedItem(Group::Diagrams));
    if (!original)
        return;
    // Every shown diagram takes its place anew, so that diagrams without an index yet (those a
    // new diary starts with) keep their order and the copy stands right after its original.
    const SelectionViewRowRange& range = rowRange(Group::Diagrams);
    QList<Diagram*> shown;
    for (int row = *range.first; row <= *range.last; ++row)
        shown.append(static_cast<Diagram*>(rowAtIndex(row)->modelObject()));
    const qint64 place = shown.indexOf(original);
    for (qint64 position = 0; position < shown.size(); ++position)
        shown.at(position)->setIndex(position <= place ? position : position + 1);

    store::Context* context = original->managedObjectContext();
    Diagram* copy = Diagram::insert(context);
    copy->setData(original->data());
    copy->setType(original->type());
    copy->setPeriodType(original->periodType());
    copy->setPeriodPastUnit(original->periodPastUnit());
    copy->setPeriodPastUnitCount(original->periodPastUnitCount());
    copy->setPeriodStartDate(original->periodStartDate());
    copy->setPeriodEndDate(original->periodEndDate());
    copy->setSplitUnit(original->splitUnit());
    copy->setTitle(original->title());
    copy->setIndex(place + 1);
    copy->setDiary(original->diary());

    foundation::Error validation;
    if (!copy->validateForInsert(&validation)) {
        context->deleteObject(copy);
        context->processPendingChanges();
        error(QStringLiteral("error %@"), validation.description());
        appkit::presentErrorSheet(validation, view()->window());
        return;
    }
    context->processPendingChanges();
    selectDiagram(copy);
}
