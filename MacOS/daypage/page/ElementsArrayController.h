#pragma once

#include "ElementSorter.h"

#include "platform/appkit/ArrayController.h"

// The elements of the shown day, always arranged in the order of the page layout.
class ElementsArrayController : public appkit::ArrayController {
    Q_OBJECT
public:
    explicit ElementsArrayController(QObject* parent = nullptr);

protected:
    QVariantList arrangeObjects(const QVariantList& objects) const override;

private:
    mutable ElementSorter m_sorter;
};
