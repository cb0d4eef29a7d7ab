#include "ElementConfigurationSheet.h"

#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include <QWidget>

namespace {

const QString sheetClassName = QStringLiteral("ElementInfoConfigurationSheetController");

} // namespace

void ElementConfigurationSheet::begin(ElementInfo* elementInfo, Diary* diary, QWidget* window)
{
    ProgramClass::Instance<ElementConfigurationSheet> instance = ProgramClass::newInstanceOf<ElementConfigurationSheet>(sheetClassName);
    auto* sheet = qobject_cast<SheetViewController*>(instance.object.get());
    if (!elementInfo || !sheet || !instance.offered->initWithConfiguration(elementInfo->configuration(), elementInfo, diary))
        return;
    // The sheet manager takes the sheet.
    instance.object.release();
    SheetManager::currentSheetManager().beginSheet(sheet, window);
}
