// The picture kinds: camera images, screen captures and photos, in the order of their positions.
#include "CameraImageElement.h"
#include "CameraImageElementItem.h"
#include "IndexedItems.h"
#include "PhotoElement.h"
#include "PhotoElementItem.h"
#include "ScreenCaptureElement.h"
#include "ScreenCaptureElementItem.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(CameraImageElement, Element)
STORE_DEFINE_ENTITY(CameraImageElementItem, store::ManagedObject)
STORE_DEFINE_ENTITY(ScreenCaptureElement, Element)
STORE_DEFINE_ENTITY(ScreenCaptureElementItem, store::ManagedObject)
STORE_DEFINE_ENTITY(PhotoElement, Element)
STORE_DEFINE_ENTITY(PhotoElementItem, store::ManagedObject)

QList<CameraImageElementItem*> CameraImageElement::sortedItems() const
{
    return sortedByIndex(items());
}

QList<ScreenCaptureElementItem*> ScreenCaptureElement::sortedItems() const
{
    return sortedByIndex(items());
}

QList<PhotoElementItem*> PhotoElement::sortedItems() const
{
    return sortedByIndex(items());
}
