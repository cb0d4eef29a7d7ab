#pragma once

#include "ItemsElement.h"

class MusicElementItem;

// The songs played on the day.
class MusicElement : public ItemsElement {
    STORE_ENTITY(MusicElement)
public:
    STORE_TO_MANY(MusicElementItem, items, Items)

    // The day's item of the song among those not marked copied, made with the song's texts and
    // no seconds when missing. Raises "error fetching items: %@" when the store cannot answer.
    MusicElementItem* itemForSong(const QString& songID, const QString& song, const QString& interpret, const QString& album);
};
