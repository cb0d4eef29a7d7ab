#pragma once

#include "DiagramQuery.h"

// The pictures of one kind filed under the diary's days (screen captures, photos, camera
// images), in the order of their days and their order within the day, and the range of days
// that hold an element of that kind.
class DiagramImages : public DiagramQuery {
public:
    struct Kind {
        const store::EntityClass* items;
        const store::EntityClass* elements;
        QString itemsFailure;
        QString rangeFailure;
    };
    // The kind a diagram's data code names; none for other codes.
    static const Kind* kindForData(qint64 data);

    using DiagramQuery::DiagramQuery;

    // The items on the days from one to another, both included.
    QList<store::ManagedObject*> itemsInPeriod(const Kind& kind, const QDateTime& from, const QDateTime& to) const;
    // The first and the last day with an element of the kind, holding items or not; false,
    // leaving the dates untouched, without one.
    bool entireDateRange(const Kind& kind, QDateTime* from, QDateTime* to) const;

    QList<store::ManagedObject*> screenCaptureItemsInPeriodFrom(const QDateTime& from, const QDateTime& to) const;
    QList<store::ManagedObject*> photoItemsInPeriodFrom(const QDateTime& from, const QDateTime& to) const;
    QList<store::ManagedObject*> cameraItemsInPeriodFrom(const QDateTime& from, const QDateTime& to) const;
    bool getEntireScreenCapturesDateRangeFromDate(QDateTime* from, QDateTime* to) const;
    bool getEntirePhotosDateRangeFromDate(QDateTime* from, QDateTime* to) const;
    bool getEntireCameraImagesDateRangeFromDate(QDateTime* from, QDateTime* to) const;
};
