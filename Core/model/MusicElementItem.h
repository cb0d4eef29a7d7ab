#pragma once

#include "DiaryObject.h"

class MusicElement;

// One song played on a day, and for how many whole seconds.
class MusicElementItem : public DiaryObject {
    STORE_ENTITY(MusicElementItem)
public:
    STORE_ATTRIBUTE(QString, songID, setSongID)
    STORE_ATTRIBUTE(QString, song, setSong)
    STORE_ATTRIBUTE(QString, interpret, setInterpret)
    STORE_ATTRIBUTE(QString, album, setAlbum)
    STORE_ATTRIBUTE(std::optional<qint64>, duration, setDuration)
    // Set by no operation; new items read NO.
    STORE_ATTRIBUTE(bool, copied, setCopied)
    STORE_TO_ONE(MusicElement, element, setElement)

    // Adds the seconds played; the sum is truncated to whole seconds.
    void addPlayedSeconds(double seconds);
};
