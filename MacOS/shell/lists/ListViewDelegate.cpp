#include "ListViewDelegate.h"

ListViewDelegate::~ListViewDelegate() = default;

std::unique_ptr<appkit::ViewController> ListViewDelegate::newViewControllerForRepresentedObject(const QVariant&)
{
    return nullptr;
}

bool ListViewDelegate::releaseViewControllerForReuse(appkit::ViewController&)
{
    return false;
}

bool ListViewDelegate::reuseViewControllerForRepresentedObject(appkit::ViewController&, const QVariant&)
{
    return false;
}

bool ListViewDelegate::allowReordering()
{
    return false;
}

void ListViewDelegate::reorderViewFromIndex(qint64, qint64)
{
}
