#include "ShortTimeText.h"

#include <QLocale>

QString shortTimeText(const QDateTime& diaryDate)
{
    if (!diaryDate.isValid())
        return QString();
    return QLocale().toString(diaryDate.toUTC().time(), QLocale::ShortFormat);
}
