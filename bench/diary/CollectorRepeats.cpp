#include "CollectorRepeats.h"

#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "platform/foundation/Exception.h"
#include "platform/objectstore/Context.h"

#include <QSet>

#include <algorithm>

namespace benchdiary {

namespace {

void removeRepeatedSongs(Day* day, store::Context* context)
{
    auto* music = static_cast<MusicElement*>(day->elementOfClass(MusicElement::staticEntityClass(), Day::Creation::OnlyIfExists));
    if (!music)
        return;
    QSet<QString> songs;
    for (MusicElementItem* song : music->items()) {
        if (songs.contains(song->songID()))
            context->deleteObject(song);
        songs.insert(song->songID());
    }
}

void removePicturesWithinASecond(Day* day, store::Context* context, const store::EntityClass& elementClass, const QString& timeKey)
{
    Element* element = day->elementOfClass(elementClass, Day::Creation::OnlyIfExists);
    if (!element)
        return;
    QList<store::ManagedObject*> pictures = element->toMany(QStringLiteral("items"));
    std::sort(pictures.begin(), pictures.end(), [&](auto* a, auto* b) { return a->value(timeKey).toDateTime() < b->value(timeKey).toDateTime(); });
    QDateTime kept;
    for (store::ManagedObject* picture : pictures) {
        const QDateTime time = picture->value(timeKey).toDateTime();
        if (kept.isValid() && time <= kept.addSecs(1))
            context->deleteObject(picture);
        else
            kept = time;
    }
}

} // namespace

void removeRepeatsTheCollectorsNeverWrite(Diary* diary)
{
    store::Context* context = diary->managedObjectContext();
    for (Day* day : diary->days()) {
        removeRepeatedSongs(day, context);
        removePicturesWithinASecond(day, context, PhotoElement::staticEntityClass(), QStringLiteral("createDate"));
        removePicturesWithinASecond(day, context, CameraImageElement::staticEntityClass(), QStringLiteral("date"));
        removePicturesWithinASecond(day, context, ScreenCaptureElement::staticEntityClass(), QStringLiteral("date"));
    }
    foundation::Error error;
    if (!context->save(&error))
        throw foundation::Exception(QStringLiteral("SaveFailed"), error.description());
}

} // namespace benchdiary
