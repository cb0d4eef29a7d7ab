#include "TopicElementViewController.h"

#include "TopicElementItemMenu.h"

#include "Core/model/TopicElementItem.h"
#include "MacOS/shell/undo/UndoController.h"

TopicElementViewController::TopicElementViewController(QObject* parent)
    : TokenElementViewController(parent)
{
}

bool TopicElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    Kind kind;
    kind.nibName = nibName;
    kind.recordName = QStringLiteral("topic");
    kind.displayOfItemWithoutRecord = QString();
    kind.displayOfOtherObject = std::nullopt;
    kind.undoable = true;
    kind.resolvesTextForMenuQuestion = true;
    kind.offersEditingString = false;
    kind.skipsItemsWithoutRecord = true;
    return initWithDescriptorOfKind(descriptor, kind);
}

std::unique_ptr<SummaryLineValueTransformer> TopicElementViewController::makeSummaryLineTransformer() const
{
    return std::make_unique<TopicsSummaryLineValueTransformer>();
}

QMenu* TopicElementViewController::makeMenuForItem(store::ManagedObject* item)
{
    return new TopicElementItemMenu(dynamic_cast<TopicElementItem*>(item), view());
}

void TopicElementViewController::registerUndo(UndoController& undoController, const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    undoController.registerAddedTopics(added, removed, date);
}

std::optional<QColor> TopicElementViewController::kindColorForItem(const store::ManagedObject* item) const
{
    const auto* topicItem = dynamic_cast<const TopicElementItem*>(item);
    switch (topicItem ? topicItem->type() : 0) {
    case 1:
        return QColor::fromRgbF(0.9f, 1.0f, 0.9f);
    case 2:
        return QColor::fromRgbF(1.0f, 0.9f, 0.9f);
    default:
        return std::nullopt;
    }
}
