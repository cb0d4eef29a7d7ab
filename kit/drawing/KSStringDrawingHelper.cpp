#include "KSStringDrawingHelper.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QTextOption>

#include <optional>

namespace {

struct AttributesKey {
    QString font;
    int alignment;
    int wordWrap;
    std::optional<QRgba64> color;

    bool operator==(const AttributesKey&) const = default;
};

size_t qHash(const AttributesKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.alignment, key.wordWrap, key.color ? quint64(*key.color) : quint64(0), key.color.has_value());
}

// What a text is drawn with for one font, alignment, line breaking and colour.
struct StringAttributes {
    QFont font;
    QTextOption option;
    QColor color;
    std::optional<Qt::TextElideMode> elision;
};

// Kept by value, so that two fonts or colours never share attributes; emptied when full, as
// the same few sets come back all the time.
constexpr qsizetype largestAttributesCache = 64;

struct AttributesCache {
    QMutex mutex;
    QHash<AttributesKey, StringAttributes> entries;
};

AttributesCache& attributesCache()
{
    static AttributesCache cache;
    return cache;
}

Qt::Alignment alignmentFor(int code)
{
    switch (code) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeading;
    }
}

StringAttributes makeAttributes(const QFont& font, int alignment, int wordWrap, const std::optional<QColor>& color)
{
    StringAttributes attributes {font, QTextOption(alignmentFor(alignment) | Qt::AlignTop), color.value_or(Qt::black), std::nullopt};
    switch (wordWrap) {
    case 1:
        attributes.option.setWrapMode(QTextOption::WrapAnywhere);
        break;
    case 2:
        attributes.option.setWrapMode(QTextOption::NoWrap);
        break;
    case 3:
    case 4:
    case 5:
        attributes.option.setWrapMode(QTextOption::NoWrap);
        attributes.elision = wordWrap == 3 ? Qt::ElideLeft : wordWrap == 4 ? Qt::ElideRight : Qt::ElideMiddle;
        break;
    default:
        attributes.option.setWrapMode(QTextOption::WordWrap);
        break;
    }
    return attributes;
}

StringAttributes attributesFor(const QFont& font, int alignment, int wordWrap, const std::optional<QColor>& color)
{
    const AttributesKey key {font.key(), alignment, wordWrap, color ? std::optional(color->rgba64()) : std::nullopt};
    AttributesCache& cache = attributesCache();
    const QMutexLocker lock(&cache.mutex);
    if (const auto found = cache.entries.constFind(key); found != cache.entries.constEnd())
        return found.value();
    if (cache.entries.size() >= largestAttributesCache)
        cache.entries.clear();
    return cache.entries.insert(key, makeAttributes(font, alignment, wordWrap, color)).value();
}

// Each paragraph on one line, shortened to the width where it is too long.
QString elided(const QString& text, const QFont& font, Qt::TextElideMode mode, double width)
{
    const QFontMetricsF metrics(font);
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString& paragraph : paragraphs)
        paragraph = metrics.elidedText(paragraph, mode, width);
    return paragraphs.join(QLatin1Char('\n'));
}

} // namespace

void KSStringDrawingHelper::drawString(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
    const std::optional<QColor>& color, int alignment, int wordWrap)
{
    const StringAttributes attributes = attributesFor(font, alignment, wordWrap, color);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(attributes.font);
    painter.setPen(attributes.color);
    const QString shown = attributes.elision ? elided(text, attributes.font, *attributes.elision, rect.width()) : text;
    painter.drawText(rect, shown, attributes.option);
    painter.restore();
}

int KSStringDrawingHelper::cachedAttributesCount()
{
    AttributesCache& cache = attributesCache();
    const QMutexLocker lock(&cache.mutex);
    return int(cache.entries.size());
}
