#include "DayPagination.h"

namespace DayPagination {

Pages paginate(float pageHeight, const QList<float>& elementHeights)
{
    Pages pages;
    if (!(pageHeight > 0)) {
        // No paper to speak of: one page as long as everything.
        float y = titleHeight + titleSpacing;
        for (const float height : elementHeights) {
            pages.elementTops.append(y);
            y += height + elementSpacing;
        }
        pages.totalHeight = y;
        pages.pageTops = {0.0f};
        pages.pageBottoms = {y};
        return pages;
    }
    QList<float> breaks;
    float y = titleHeight + titleSpacing;
    float left = pageHeight - y;
    for (const float height : elementHeights) {
        if (left > height) {
            pages.elementTops.append(y);
            left -= height;
        } else if (height <= pageHeight && left <= moveThreshold * pageHeight) {
            y += left;
            breaks.append(y);
            pages.elementTops.append(y);
            left = pageHeight - height;
        } else {
            breaks.append(y + left);
            pages.elementTops.append(y);
            left = pageHeight - (height - left);
            // A box longer than the next page gets a break at the end of every page it fills.
            while (left < 0) {
                breaks.append(breaks.last() + pageHeight);
                left += pageHeight;
            }
        }
        y += height;
        if (left < pageHeight && left > elementSpacing) {
            y += elementSpacing;
            left -= elementSpacing;
        }
    }
    pages.totalHeight = y + left;
    pages.pageTops.append(0.0f);
    pages.pageTops.append(breaks);
    pages.pageBottoms = breaks;
    pages.pageBottoms.append(pages.totalHeight);
    return pages;
}

} // namespace DayPagination
