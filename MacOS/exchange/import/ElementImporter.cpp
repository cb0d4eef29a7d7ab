#include "ElementImporter.h"

#include "Core/logging/ErrorAdditions.h"
#include "Core/model/Diary.h"
#include "Core/registry/ElementInfo.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

std::unique_ptr<ElementImporter> ElementImporter::make(const QMetaObject* importerClass, ElementInfo* elementInfo, Diary* diary)
{
    if (!foundation::ClassRegistry::isSubclass(importerClass, &ElementImporter::staticMetaObject))
        return nullptr;
    std::unique_ptr<ElementImporter> importer(qobject_cast<ElementImporter*>(importerClass->newInstance()));
    if (!importer)
        return nullptr;
    importer->m_elementInfo = elementInfo;
    importer->m_diary = diary;
    importer->m_context = diary ? diary->managedObjectContext() : nullptr;
    return importer;
}

bool ElementImporter::importElement(const xml::Element&, Day*, const ImporterFiles&, foundation::Error* error)
{
    this->error(QStringLiteral("importXMLElement:toDay:files:error: not implemented"));
    if (error)
        *error = ErrorAdditions::errorWithUserInfo({{foundation::ErrorKey::LocalizedDescription, QStringLiteral("Not implemented")}});
    return false;
}

QString ElementImporter::description() const
{
    return QStringLiteral("<%1: %2>").arg(QString::fromLatin1(metaObject()->className()), m_elementInfo ? m_elementInfo->id() : QStringLiteral("(no kind)"));
}

bool ElementImporter::failWith(foundation::Error* error, const QString& description, const foundation::Error& underlying)
{
    if (error) {
        QVariantMap userInfo;
        if (!underlying.isNull())
            userInfo.insert(foundation::ErrorKey::UnderlyingError, QVariant::fromValue(underlying));
        *error = ErrorAdditions::errorWithDescription(description, 0, userInfo);
    }
    return false;
}
