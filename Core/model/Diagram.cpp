#include "Diagram.h"

#include "EntityLocalization.h"

#include "platform/objectstore/Context.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <array>

namespace {

const QString titleKey = QStringLiteral("title");
const QString typeKey = QStringLiteral("type");
const QString dataKey = QStringLiteral("data");

struct DataKind {
    const char* nameKey;
    const char* picture;
};

// By data code.
constexpr std::array<DataKind, 13> dataKinds{{
    {"DiagramDataTopics", "TopicElement.png"},
    {"DiagramDataPlaces", "PlaceElement.png"},
    {"DiagramDataContacts", "PersonsElement.png"},
    {"DiagramDataComputerUsage", "ComputerUsageElement.png"},
    {"DiagramDataFeeling", "FeelingElement.png"},
    {"DiagramDataWeatherType", "WeatherElement.png"},
    {"DiagramDataApplicationUsage", "ApplicationsElement.png"},
    {"DiagramDataTemperature", "WeatherElement.png"},
    {"DiagramDataEvents", "CalendarElement.png"},
    {"DiagramDataNews", "NewsElement.png"},
    {"DiagramDataScreenCaptures", "ScreenCaptureElement.png"},
    {"DiagramDataPictures", "PhotoElement.png"},
    {"DiagramDataCameraImages", "CameraImageElement.png"},
}};

// By type code.
constexpr std::array<const char*, 6> typeNameKeys{
    "DiagramTypeCloud", "DiagramTypePie", "DiagramTypeBar", "DiagramTypeTimeline", "DiagramTypeFlow", "DiagramTypeLines",
};

const DataKind* dataKind(qint64 data)
{
    return data >= 0 && data < qint64(dataKinds.size()) ? &dataKinds[size_t(data)] : nullptr;
}

QString localized(const char* key)
{
    return EntityLocalization::localizedStringForKey<Diagram>(QString::fromLatin1(key));
}

struct ImageCache {
    QMutex mutex;
    QHash<qint64, QImage> images;
};

} // namespace

STORE_DEFINE_ENTITY(Diagram, store::ManagedObject)

void Diagram::setTitle(const QString& title)
{
    setValueAnnouncing(titleKey, toVariant(title), {displayTitleKey});
}

void Diagram::setType(std::optional<qint64> type)
{
    setCode(typeKey, type);
}

void Diagram::setData(std::optional<qint64> data)
{
    setCode(dataKey, data);
}

void Diagram::setCode(const QString& key, std::optional<qint64> code)
{
    // Pages follow a titled diagram through "DiagramChanged", posted once all codes are set.
    if (title().isNull())
        setAttributeValue(key, code);
    else
        setPrimitiveValue(key, toVariant(code));
}

QString Diagram::displayTitle() const
{
    const QString name = title();
    if (!name.isNull())
        return name;
    const std::optional<qint64> dataCode = data();
    const std::optional<qint64> typeCode = type();
    if (!dataCode || !typeCode)
        return QStringLiteral("???");
    return foundation::format(QStringLiteral("%@ %@"), stringForData(*dataCode), stringForType(*typeCode));
}

QVariant Diagram::derivedValue(const QString& key) const
{
    if (key == displayTitleKey)
        return displayTitle();
    return DiaryObject::derivedValue(key);
}

QString Diagram::stringForType(qint64 type)
{
    if (type < 0 || type >= qint64(typeNameKeys.size()))
        return QStringLiteral("unknown diagram type");
    return localized(typeNameKeys[size_t(type)]);
}

QString Diagram::stringForData(qint64 data)
{
    const DataKind* kind = dataKind(data);
    return kind ? localized(kind->nameKey) : QStringLiteral("unknown diagram data type");
}

QImage Diagram::imageForData(qint64 data)
{
    static ImageCache cache;
    QMutexLocker lock(&cache.mutex);
    const auto cached = cache.images.constFind(data);
    if (cached != cache.images.cend())
        return *cached;

    QString name;
    if (const DataKind* kind = dataKind(data))
        name = QString::fromLatin1(kind->picture);
    else
        ClassLogger(QStringLiteral("Diagram")).error(QStringLiteral("imageForData: unknown diagram data type %d"), data);

    const QString path = QStringLiteral(":/images/") + name;
    if (name.isEmpty() || !QFile::exists(path))
        return {};
    const QImage image(path);
    if (!image.isNull())
        cache.images.insert(data, image);
    return image;
}

QStringList Diagram::dayCountRulerValuesValues(const QVariantList& values) const
{
    const QString days = localized("Days");
    QStringList texts;
    for (const QVariant& value : values)
        texts.append(foundation::format(QStringLiteral("%@ %@"), value, days));
    return texts;
}
