#include "PlaceElementViewController.h"

#include "PlaceElementItemMenu.h"

#include "Core/model/PlaceElementItem.h"

PlaceElementViewController::PlaceElementViewController(QObject* parent)
    : TokenElementViewController(parent)
{
}

bool PlaceElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    Kind kind;
    kind.nibName = nibName;
    kind.recordName = QStringLiteral("place");
    kind.displayOfItemWithoutRecord = QStringLiteral("?");
    kind.displayOfOtherObject = QStringLiteral("?");
    return initWithDescriptorOfKind(descriptor, kind);
}

std::unique_ptr<SummaryLineValueTransformer> PlaceElementViewController::makeSummaryLineTransformer() const
{
    return std::make_unique<PlacesSummaryLineValueTransformer>();
}

QMenu* PlaceElementViewController::makeMenuForItem(store::ManagedObject* item)
{
    return new PlaceElementItemMenu(dynamic_cast<PlaceElementItem*>(item), sheetWindow());
}
