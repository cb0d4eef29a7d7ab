#pragma once

class Diary;

namespace benchdiary {

// The generator repeats a song on a day and takes pictures of a kind less than a second apart
// on a day; the collectors write one item per song and day, and an archive tells pictures
// apart by the second. Removes those repeats (and saves), so that a generated diary holds only
// what an archive carries whole. Raises foundation::Exception when the store fails.
void removeRepeatsTheCollectorsNeverWrite(Diary* diary);

} // namespace benchdiary
