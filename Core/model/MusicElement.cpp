#include "MusicElement.h"

#include "FirstMatch.h"
#include "MusicElementItem.h"
#include "WholeSeconds.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(MusicElement, Element)
STORE_DEFINE_ENTITY(MusicElementItem, store::ManagedObject)

MusicElementItem* MusicElement::itemForSong(const QString& songID, const QString& song, const QString& interpret, const QString& album)
{
    store::Context* context = managedObjectContext();
    if (auto* known = firstMatchOf<MusicElementItem>(
            *context, store::Predicate::withFormat(QStringLiteral("element=%@ AND songID=%@ AND copied=%@"), this, songID, false), *this,
            QStringLiteral("error fetching items: %@")))
        return known;
    MusicElementItem* item = MusicElementItem::insert(context);
    item->setAlbum(album);
    item->setInterpret(interpret);
    item->setSong(song);
    item->setSongID(songID);
    item->setDuration(0);
    item->setElement(this);
    return item;
}

void MusicElementItem::addPlayedSeconds(double seconds)
{
    setDuration(addedWholeSeconds(duration(), seconds));
}
