#pragma once

#include <QDateTime>
#include <QString>

// The time of day of a diary date as short time text. Diary dates hold the wall clock as if
// it were GMT, so the time is read there.
QString shortTimeText(const QDateTime& diaryDate);
