#include "DiagramImages.h"

#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/Diagram.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "platform/objectstore/Context.h"

namespace {

const DiagramImages::Kind& screenCaptures()
{
    static const DiagramImages::Kind kind{&ScreenCaptureElementItem::staticEntityClass(), &ScreenCaptureElement::staticEntityClass(),
                                          QStringLiteral("'screenCaptureItemsInPeriodFrom:' error fetching items: %@"),
                                          QStringLiteral("'getEntireScreenCapturesDateRangeFromDate' error fetching elements: %@")};
    return kind;
}

const DiagramImages::Kind& photos()
{
    static const DiagramImages::Kind kind{&PhotoElementItem::staticEntityClass(), &PhotoElement::staticEntityClass(),
                                          QStringLiteral("'photoItemsInPeriodFrom:' error fetching items: %@"),
                                          QStringLiteral("'getEntirePhotosDateRangeFromDate' error fetching elements: %@")};
    return kind;
}

const DiagramImages::Kind& cameraImages()
{
    static const DiagramImages::Kind kind{&CameraImageElementItem::staticEntityClass(), &CameraImageElement::staticEntityClass(),
                                          QStringLiteral("'cameraItemsInPeriodFrom:' error fetching items: %@"),
                                          QStringLiteral("'getEntireCameraImagesDateRangeFromDate' error fetching elements: %@")};
    return kind;
}

} // namespace

const DiagramImages::Kind* DiagramImages::kindForData(qint64 data)
{
    switch (data) {
    case Diagram::ScreenCaptures: return &screenCaptures();
    case Diagram::Pictures: return &photos();
    case Diagram::CameraImages: return &cameraImages();
    default: return nullptr;
    }
}

QList<store::ManagedObject*> DiagramImages::itemsInPeriod(const Kind& kind, const QDateTime& from, const QDateTime& to) const
{
    const QString dayDate = QStringLiteral("element.day.date");
    return fetch(*kind.items, store::Predicate::withFormat(QStringLiteral("element.day.date>=%@ AND element.day.date<=%@"), from, to),
                 {store::SortDescriptor{dayDate, true}, store::SortDescriptor{QStringLiteral("index"), true}},
                 {QStringLiteral("element.day"), QStringLiteral("file")}, kind.itemsFailure);
}

bool DiagramImages::entireDateRange(const Kind& kind, QDateTime* from, QDateTime* to) const
{
    return DiagramQuery::entireDateRange(*kind.elements, from, to, kind.rangeFailure);
}

QList<store::ManagedObject*> DiagramImages::screenCaptureItemsInPeriodFrom(const QDateTime& from, const QDateTime& to) const
{
    return itemsInPeriod(screenCaptures(), from, to);
}

QList<store::ManagedObject*> DiagramImages::photoItemsInPeriodFrom(const QDateTime& from, const QDateTime& to) const
{
    return itemsInPeriod(photos(), from, to);
}

QList<store::ManagedObject*> DiagramImages::cameraItemsInPeriodFrom(const QDateTime& from, const QDateTime& to) const
{
    return itemsInPeriod(cameraImages(), from, to);
}

bool DiagramImages::getEntireScreenCapturesDateRangeFromDate(QDateTime* from, QDateTime* to) const
{
    return entireDateRange(screenCaptures(), from, to);
}

bool DiagramImages::getEntirePhotosDateRangeFromDate(QDateTime* from, QDateTime* to) const
{
    return entireDateRange(photos(), from, to);
}

bool DiagramImages::getEntireCameraImagesDateRangeFromDate(QDateTime* from, QDateTime* to) const
{
    return entireDateRange(cameraImages(), from, to);
}
