#include "ElementInfo.h"

void ElementInfo::setManagedObjectClass(const store::EntityClass* entityClass)
{
    m_managedObjectClass = entityClass;
}

void ElementInfo::setMenuBarViewControllerClass(const QMetaObject* metaObject)
{
    m_menuBarViewControllerClass = metaObject;
}

void ElementInfo::setImage(const QImage& image)
{
    m_image = image;
}
