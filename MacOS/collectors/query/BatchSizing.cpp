#include "BatchSizing.h"

#include <algorithm>
#include <cmath>

namespace {

// How much a batch counts against the one after it.
constexpr double forgetting = 0.8;

} // namespace

BatchSizing::BatchSizing(std::chrono::milliseconds turnBudget, int maximumItems, int firstSize)
    : m_budget(double(std::chrono::nanoseconds(turnBudget).count()))
    , m_maximum(std::max(1, maximumItems))
    , m_size(std::clamp(firstSize, 1, m_maximum))
    , m_target(m_size)
{
}

void BatchSizing::stored(int items, std::chrono::nanoseconds took)
{
    const double n = std::max(1, items);
    const double t = double(took.count());
    for (double* sum : {&m_weight, &m_items, &m_time, &m_itemsSquared, &m_itemsTimesTime})
        *sum *= forgetting;
    m_weight += 1;
    m_items += n;
    m_time += t;
    m_itemsSquared += n * n;
    m_itemsTimesTime += n * t;

    // A line through the batches' costs.
    const double spread = m_weight * m_itemsSquared - m_items * m_items;
    double perItem = 0;
    double fixed = 0;
    if (spread > 1e-6 * m_weight * m_itemsSquared) {
        perItem = (m_weight * m_itemsTimesTime - m_items * m_time) / spread;
        fixed = (m_time - perItem * m_items) / m_weight;
    }
    if (perItem > 0 && fixed < 0) {
        perItem = m_time / m_items;
        fixed = 0;
    } else if (perItem <= 0) {
        // Nothing told apart yet, or noise: the last estimate holds, else all counts per item.
        perItem = m_perItem > 0 ? m_perItem : m_time / m_items;
        fixed = std::max(0.0, (m_time - perItem * m_items) / m_weight);
    }
    m_perItem = perItem;
    m_fixed = fixed;

    const double forItems = std::max(m_budget - fixed, m_budget / 2);
    double fitting = forItems / std::max(1.0, perItem);
    // A batch well over its turn (the items became dearer, the disk slower) shrinks the next at
    // once, before the estimates have caught up.
    const double meant = fixed + forItems;
    if (t > 1.5 * meant)
        fitting = std::min(fitting, n * meant / t);
    // Grows at most twofold and shrinks at most by half per batch: the first batches of a run
    // pay for caches still cold, and one batch alone cannot tell the two parts apart.
    m_target = int(std::clamp(std::clamp(fitting, double(m_target) / 2, 2.0 * double(m_target)), 1.0, double(m_maximum)));
    // The larger batch, where it would not make the turn much longer than meant.
    const int larger = std::min(m_maximum, std::max(m_target + 1, m_target * 5 / 4));
    m_larger = !m_larger && perItem * larger <= 1.5 * forItems;
    m_size = m_larger ? larger : m_target;
}
