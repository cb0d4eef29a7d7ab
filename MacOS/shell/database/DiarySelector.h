#pragma once

class Diary;

namespace store {
class Context;
}

// Finds the one diary object of a store, and makes it in a store that has none yet.
class DiarySelector {
public:
    // Null when the store cannot be asked.
    static Diary* selectDiaryInContext(store::Context& context);
};
