#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <random>

namespace benchdiary {

// The random numbers of one generated day: the same seed and day always give the same numbers,
// whatever was generated before.
class DiaryRandom {
public:
    DiaryRandom(std::uint64_t seed, std::uint64_t stream)
        : m_engine(seed ^ (stream * 0x9E3779B97F4A7C15ULL) ^ 0x5DEECE66DULL)
    {
    }

    // A whole number from the lowest to the highest, both included.
    int between(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(m_engine); }
    bool chance(double probability) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine) < probability; }
    double real(double lowest, double highest) { return std::uniform_real_distribution<double>(lowest, highest)(m_engine); }
    template <class T>
    const T& pick(const QList<T>& list)
    {
        return list.at(between(0, int(list.size()) - 1));
    }
    std::mt19937_64& engine() { return m_engine; }

private:
    std::mt19937_64 m_engine;
};

} // namespace benchdiary
