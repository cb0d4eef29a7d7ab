#include "Application.h"

#include "Diary.h"
#include "FirstMatch.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(Application, store::ManagedObject)

Application* Application::applicationWithBundleID(Diary* diary, const QString& bundleID, const QString& name)
{
    store::Context* context = diary->managedObjectContext();
    if (Application* known = firstMatchOf<Application>(*context, store::Predicate::withFormat(QStringLiteral("diary=%@ AND bundleID=%@"), diary, bundleID),
                                                       *diary, QStringLiteral("unable to fetch application object")))
        return known;
    Application* application = insert(context);
    application->setName(name);
    application->setBundleID(bundleID);
    application->setDiary(diary);
    return application;
}
