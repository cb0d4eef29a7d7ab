#pragma once

// The random numbers the clouds are scattered with: one sequence for the whole program that
// nothing seeds, so that the first cloud after each launch is arranged alike for the same data
// and every later one differs. Main thread only.
class CloudPlacementRandom {
public:
    CloudPlacementRandom() = delete;

    // The next number of the sequence, from 0 to 2^31 - 2.
    static long next();
    // Back to the sequence's start, as at launch.
    static void restart();
};
