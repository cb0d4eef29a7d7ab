#pragma once

#include <chrono>

// How many items the next batch takes so that storing it keeps a turn of the main thread
// short: storing n items costs about a fixed part (the save, which waits for the disk) plus a
// part per item, both learnt from the batches stored lately. The items get the turn budget
// less the fixed part, and at least half the budget, so that a slow disk makes turns a little
// longer rather than batches tiny (which would save once per item). Every other batch is a
// little larger where that keeps the turn near its budget, so that the two parts stay told
// apart.
class BatchSizing {
public:
    BatchSizing(std::chrono::milliseconds turnBudget, int maximumItems, int firstSize);

    int nextSize() const { return m_size; }
    // What the last batch, of that many items, took.
    void stored(int items, std::chrono::nanoseconds took);

    // The estimates, in nanoseconds.
    double fixedCost() const { return m_fixed; }
    double costPerItem() const { return m_perItem; }

private:
    double m_budget;
    int m_maximum;
    int m_size;
    int m_target;
    bool m_larger = false;
    // Exponentially weighted sums over the batches: weight, items, time, items², items × time.
    double m_weight = 0;
    double m_items = 0;
    double m_time = 0;
    double m_itemsSquared = 0;
    double m_itemsTimesTime = 0;
    double m_fixed = 0;
    double m_perItem = 0;
};
