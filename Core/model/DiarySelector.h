#pragma once

namespace store {
class Context;
}
class Diary;

// Finds the one diary of a store, making it in a store that has none yet.
class DiarySelector {
public:
    // Null (logged) when the store cannot answer.
    static Diary* selectDiaryInContext(store::Context* context);
};
