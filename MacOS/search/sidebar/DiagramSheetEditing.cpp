#include "DiagramSheetEditing.h"

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include <QWidget>

namespace {

const ClassLogger logger(QStringLiteral("DiagramSheetEditing"));

} // namespace

bool DiagramSheetEditing::isAvailable()
{
    return ProgramClass::exists(className);
}

std::unique_ptr<SheetViewController> DiagramSheetEditing::makeSheet(Diary* diary, Diagram* diagram)
{
    ProgramClass::Instance<DiagramSheetEditing> instance = ProgramClass::newInstanceOf<DiagramSheetEditing>(className);
    auto* sheet = qobject_cast<SheetViewController*>(instance.object.get());
    if (!sheet || !instance.offered->initWithDiary(diary, diagram)) {
        logger.error(QStringLiteral("unable to make the diagram sheet"));
        return nullptr;
    }
    instance.object.release();
    return std::unique_ptr<SheetViewController>(sheet);
}

DiagramSheetEditing* DiagramSheetEditing::of(SheetViewController* sheet)
{
    return dynamic_cast<DiagramSheetEditing*>(sheet);
}
