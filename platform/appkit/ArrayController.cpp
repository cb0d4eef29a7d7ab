#include "ArrayController.h"

#include "ObjectKeyValues.h"

#include <algorithm>
#include <vector>

namespace appkit {
namespace {

// An object with the values its sort descriptors compare, read once instead of at every
// comparison.
class SortKeys : public store::KeyValueSource {
public:
    SortKeys(const QVariant& object, const QList<store::SortDescriptor>& descriptors)
        : m_object(object)
        , m_descriptors(&descriptors)
    {
        const ObjectKeyValues values(object);
        m_values.reserve(descriptors.size());
        for (const store::SortDescriptor& descriptor : descriptors)
            m_values.append(values.valueForKeyPath(descriptor.keyPath));
    }

    QVariant valueForKeyPath(const QString& keyPath) const override
    {
        for (qsizetype index = 0; index < m_descriptors->size(); ++index) {
            if (m_descriptors->at(index).keyPath == keyPath)
                return m_values.at(index);
        }
        return ObjectKeyValues(m_object).valueForKeyPath(keyPath);
    }
    QVariant selfValue() const override { return m_object; }

private:
    QVariant m_object;
    const QList<store::SortDescriptor>* m_descriptors;
    QVariantList m_values;
};

} // namespace

ArrayController::ArrayController(QObject* parent)
    : QObject(parent)
{
}

ArrayController::~ArrayController() = default;

void ArrayController::setContent(const QVariantList& content)
{
    m_content = content;
    rearrangeObjects();
}

void ArrayController::setFilterPredicate(const store::Predicate& predicate)
{
    if (predicate == m_filterPredicate && predicate.kind() != store::Predicate::Kind::Custom)
        return;
    m_filterPredicate = predicate;
    rearrangeObjects();
}

void ArrayController::setSortDescriptors(const QList<store::SortDescriptor>& descriptors)
{
    m_sortDescriptors = descriptors;
    rearrangeObjects();
}

void ArrayController::rearrangeObjects()
{
    arrangeKeepingSelection(m_preservesSelection ? selectedObjects() : QVariantList());
}

void ArrayController::addObject(const QVariant& object)
{
    m_content.append(object);
    arrangeKeepingSelection(m_selectsInsertedObjects ? QVariantList{object} : selectedObjects());
}

void ArrayController::insertObject(const QVariant& object, qsizetype arrangedIndex)
{
    // The content keeps the arranged order where it can, so an unsorted arrangement shows the
    // object at the index asked for.
    qsizetype contentIndex = m_content.size();
    if (arrangedIndex >= 0 && arrangedIndex < m_arrangedObjects.size())
        contentIndex = std::max<qsizetype>(0, m_content.indexOf(m_arrangedObjects.at(arrangedIndex)));
    m_content.insert(contentIndex, object);
    arrangeKeepingSelection(m_selectsInsertedObjects ? QVariantList{object} : selectedObjects());
}

void ArrayController::removeObject(const QVariant& object)
{
    const qsizetype index = m_content.indexOf(object);
    if (index < 0)
        return;
    m_content.removeAt(index);
    rearrangeObjects();
}

void ArrayController::removeObjectAtArrangedIndex(qsizetype index)
{
    if (index >= 0 && index < m_arrangedObjects.size())
        removeObject(m_arrangedObjects.at(index));
}

bool ArrayController::setSelectionIndexes(const QList<qsizetype>& indexes)
{
    return applySelection(indexes);
}

qsizetype ArrayController::selectionIndex() const
{
    return m_selectionIndexes.isEmpty() ? notFound : m_selectionIndexes.first();
}

bool ArrayController::setSelectionIndex(qsizetype index)
{
    return applySelection(index == notFound ? QList<qsizetype>() : QList<qsizetype>{index});
}

QVariantList ArrayController::selectedObjects() const
{
    QVariantList objects;
    for (const qsizetype index : m_selectionIndexes)
        objects.append(m_arrangedObjects.at(index));
    return objects;
}

bool ArrayController::setSelectedObjects(const QVariantList& objects)
{
    return applySelection(indexesOf(objects));
}

QVariantList ArrayController::arrangeObjects(const QVariantList& objects) const
{
    QVariantList arranged;
    arranged.reserve(objects.size());
    for (const QVariant& object : objects) {
        if (m_filterPredicate.isNull() || m_filterPredicate.evaluate(ObjectKeyValues(object)))
            arranged.append(object);
    }
    if (m_sortDescriptors.isEmpty())
        return arranged;
    std::vector<SortKeys> keyed;
    keyed.reserve(size_t(arranged.size()));
    for (const QVariant& object : std::as_const(arranged))
        keyed.emplace_back(object, m_sortDescriptors);
    std::stable_sort(keyed.begin(), keyed.end(), [this](const SortKeys& a, const SortKeys& b) {
        return store::compareBySortDescriptors(a, b, m_sortDescriptors) < 0;
    });
    for (size_t index = 0; index < keyed.size(); ++index)
        arranged[qsizetype(index)] = keyed[index].selfValue();
    return arranged;
}

void ArrayController::updateContent(const std::function<bool(const QVariant& object)>& leaves, const QVariantList& joining)
{
    const QVariantList toSelect = m_preservesSelection ? selectedObjects() : QVariantList();
    m_content.removeIf(leaves);
    m_content.append(joining);
    QVariantList arranged = m_arrangedObjects;
    arranged.removeIf(leaves);
    adoptArrangement(mergedIntoArrangement(std::move(arranged), joining), toSelect);
}

QVariantList ArrayController::mergedIntoArrangement(QVariantList arranged, const QVariantList& joining) const
{
    std::vector<SortKeys> keyed;
    for (const QVariant& object : joining) {
        if (m_filterPredicate.isNull() || m_filterPredicate.evaluate(ObjectKeyValues(object)))
            keyed.emplace_back(object, m_sortDescriptors);
    }
    if (keyed.empty())
        return arranged;
    if (m_sortDescriptors.isEmpty()) {
        for (const SortKeys& object : keyed)
            arranged.append(object.selfValue());
        return arranged;
    }
    const auto before = [this](const store::KeyValueSource& a, const store::KeyValueSource& b) {
        return store::compareBySortDescriptors(a, b, m_sortDescriptors) < 0;
    };
    std::stable_sort(keyed.begin(), keyed.end(), before);
    // Each joining object goes after its equals, as the content's order has it last; the
    // arranged objects are read only where the search looks.
    QVariantList merged;
    merged.reserve(arranged.size() + qsizetype(keyed.size()));
    qsizetype taken = 0;
    for (const SortKeys& object : keyed) {
        qsizetype low = taken;
        qsizetype high = arranged.size();
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (before(object, ObjectKeyValues(arranged.at(middle))))
                high = middle;
            else
                low = middle + 1;
        }
        merged.append(arranged.mid(taken, low - taken));
        merged.append(object.selfValue());
        taken = low;
    }
    merged.append(arranged.mid(taken));
    return merged;
}

void ArrayController::arrangeKeepingSelection(const QVariantList& objectsToSelect)
{
    adoptArrangement(arrangeObjects(m_content), objectsToSelect);
}

void ArrayController::adoptArrangement(QVariantList arranged, const QVariantList& objectsToSelect)
{
    const QList<qsizetype> previousIndexes = m_selectionIndexes;
    const QVariantList previousObjects = selectedObjects();
    m_arrangedObjects = std::move(arranged);
    m_selectionIndexes = normalizedSelection(indexesOf(objectsToSelect));
    Q_EMIT arrangedObjectsChanged();
    if (m_selectionIndexes != previousIndexes || selectedObjects() != previousObjects)
        Q_EMIT selectionChanged();
}

bool ArrayController::applySelection(const QList<qsizetype>& indexes)
{
    const QList<qsizetype> selection = normalizedSelection(indexes);
    if (selection == m_selectionIndexes)
        return false;
    m_selectionIndexes = selection;
    Q_EMIT selectionChanged();
    return true;
}

QList<qsizetype> ArrayController::normalizedSelection(QList<qsizetype> indexes) const
{
    indexes.removeIf([this](qsizetype index) { return index < 0 || index >= m_arrangedObjects.size(); });
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes.isEmpty() && m_avoidsEmptySelection && !m_arrangedObjects.isEmpty())
        indexes.append(0);
    return indexes;
}

QList<qsizetype> ArrayController::indexesOf(const QVariantList& objects) const
{
    QList<qsizetype> indexes;
    for (const QVariant& object : objects) {
        if (const qsizetype index = m_arrangedObjects.indexOf(object); index >= 0)
            indexes.append(index);
    }
    return indexes;
}

} // namespace appkit
