#pragma once

#include <QHash>
#include <QList>
#include <QString>

class ConfigurationNode;
class Element;

// Puts the elements of a day into the order of the page layout: kinds in the layout by their
// place there, kinds outside it after them. The layout is read again at every sort.
class ElementSorter {
public:
    // Sorts in place; leaves the list as it is when no layout is configured.
    void sortedElements(QList<Element*>& elements);

    // Before b: by layout places; a kind with a place before one without; two kinds without
    // places by object, the higher address first.
    static bool comesBefore(const Element* a, const Element* b, const QHash<QString, int>& order);
    // Each kind identifier of the layout to its place; the last place of a repeated one wins.
    static QHash<QString, int> layoutOrder(const QVariantList& defaultElements);

private:
    ConfigurationNode* m_configuration = nullptr;
};
