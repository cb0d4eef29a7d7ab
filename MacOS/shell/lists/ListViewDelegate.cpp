#include "ListViewDelegate.h"

ListViewDelegate::~ListViewDelegate() = default;

std::unique_ptr<appkit::ViewController> ListViewDelegate::newViewControllerForRepresentedObject(const QVariant&)
{
    return nullptr;
}

bool ListViewDelegate::allowReordering()
{
    return false;
}

void ListViewDelegate::reorderViewFromIndex(qint64, qint64)
{
}
