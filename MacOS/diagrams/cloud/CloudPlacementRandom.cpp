#include "CloudPlacementRandom.h"

#include <random>

namespace {

std::minstd_rand& generator()
{
    static std::minstd_rand sequence;
    return sequence;
}

} // namespace

long CloudPlacementRandom::next()
{
    return long(generator()());
}

void CloudPlacementRandom::restart()
{
    generator() = std::minstd_rand();
}
