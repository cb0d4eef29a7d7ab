#include "PlaceElementItemMenu.h"

#include "NamedRecordRenameSheetController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/Place.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/PlaceElementItem.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/objectstore/Context.h"

PlaceElementItemMenu::PlaceElementItemMenu(PlaceElementItem* item, QWidget* window)
    : m_item(item)
    , m_window(window)
{
    addAction(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("rename")), this, &PlaceElementItemMenu::rename);
}

void PlaceElementItemMenu::rename()
{
    Place* place = m_item ? m_item->place() : nullptr;
    if (!place)
        return;
    auto* sheet = new PlaceRenameSheetController(place);
    // Whatever the sheet's end: a cancelled sheet may follow a failed save that set the name.
    SheetManager::currentSheetManager().beginSheet(sheet, m_window, [](SheetViewController* ended, int, void*) {
        if (auto* renamed = qobject_cast<PlaceRenameSheetController*>(ended))
            mergePlacesNamedAs(static_cast<Place*>(renamed->record()));
        DisposeCenter::sharedCenter().dispose(ended);
    });
}

void PlaceElementItemMenu::mergePlacesNamedAs(Place* place)
{
    store::Context* context = place ? place->managedObjectContext() : nullptr;
    if (!context || place->isDeleted())
        return;
    const QList<Place*> named = ContextAdditions::fetchObjectsOf<Place>(
        *context, store::Predicate::withFormat(QStringLiteral("diary=%@ AND name=%@"), place->diary(), place->name()));
    for (Place* other : named) {
        if (other == place)
            continue;
        const QList<PlaceElementItem*> items = other->items();
        for (PlaceElementItem* item : items) {
            // A day that carried both names keeps one token of the merged place.
            PlaceElement* element = item->element();
            if (element && element->itemForRecord(place))
                element->deleteItem(item);
            else
                item->setPlace(place);
        }
        context->deleteObject(other);
    }
}
