#pragma once

#include <QList>

// Where the title and the element boxes of a printed day go and where its pages break, all in
// the printout's own coordinates (twice the printed size). Single precision throughout, as the
// layout of the printout has always been computed.
namespace DayPagination {

inline constexpr float titleHeight = 50.0f;
inline constexpr float titleSpacing = 30.0f;
inline constexpr float elementSpacing = 30.0f;
// A box that fits a page moves to the next page when at most this share of the page is left.
inline constexpr float moveThreshold = 0.7f;

struct Pages {
    // The top of each box, in the order given.
    QList<float> elementTops;
    // The top and bottom of each page; the last page reaches to the end.
    QList<float> pageTops;
    QList<float> pageBottoms;
    float totalHeight = 0;

    int pageCount() const { return int(pageTops.size()); }
};

// Lays boxes of the given heights onto pages of the given height: the title first, then each
// box below the one before with spacing between them. A box that does not fit the rest of a
// page moves to the next page when it fits a page and little is left, otherwise it is cut at
// the page's end and goes on over as many pages as it needs.
Pages paginate(float pageHeight, const QList<float>& elementHeights);

} // namespace DayPagination
