#pragma once

#include "SelectionViewController.h"

#include <functional>
#include <memory>

class SelectionViewRow;
class SelectionViewTable;

namespace store {
class ManagedObject;
}

// What sets the sidebar's three groups apart: the title and tool tip of the title row, the
// question before one of their items is deleted, the type a drag of their rows is written
// under, and how an item row is made for one of their objects.
struct SelectionViewGroupKind {
    QString titleKey;
    QString toolTipKey;
    // The question asked before one of the group's items is deleted.
    QString confirmDeleteKey;
    QString pasteBoardType;
    std::function<std::unique_ptr<SelectionViewRow>(SelectionViewTable*, store::ManagedObject*)> makeRow;

    static const SelectionViewGroupKind& of(SelectionViewController::Group group);
};
