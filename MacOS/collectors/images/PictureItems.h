#pragma once

#include "PictureThumbnail.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/ErrorAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/File.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Range.h"
#include "platform/objectstore/Context.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <initializer_list>
#include <utility>

// Adding a picture to a day's camera-image, screen-capture or photo element: the picture and
// its preview become two element files of a new item at a chosen position. Nothing is saved;
// the caller saves (or rolls back) the context. A failed step leaves nothing inserted and no
// bytes written.
namespace PictureItems {

// The codes of the errors of a failed import.
enum class Failure : qint64 {
    UnreadableFile = 1,
    UnreadableImage,
    UnwritableFile,
};

// An error of the diary's domain with the code and the description.
foundation::Error failure(Failure code, const QString& description, const QString& reason = {});

// The position a new item takes among `itemCount` items: the end for the not-found index; the
// first position, logged as invalid, for a negative one.
qint64 targetIndex(qint64 requested, qsizetype itemCount, const LoggingAdditions& logger);

// Numbers the items, given in their order, densely from 0 around the free target position;
// only items whose position differs are written.
template <class Item>
void makeRoom(const QList<Item*>& sortedItems, qint64 target)
{
    qint64 counter = 0;
    for (Item* item : sortedItems) {
        if (counter == target)
            ++counter;
        if (item->index() != counter)
            item->setIndex(counter);
        ++counter;
    }
}

// The extension a picture file may be stored under: the given one (case kept) when it is a
// plain word of letters and digits, else the name of the data's format; empty when neither
// serves. It becomes part of a path, so nothing else may pass.
QString storableExtension(const QString& extension, const QByteArray& data);

// Gives each file the diary and writes its bytes. When a write fails, the bytes already
// written are removed, the files are deleted from the context and the answer is false.
bool writeFiles(Diary* diary, std::initializer_list<std::pair<File*, QByteArray>> files, const LoggingAdditions& logger, foundation::Error* error);

// The shared steps of the three kinds. No extension keeps the picture file's default,
// another one is stored as storableExtension() says; `describe` sets what the kind adds to its
// item (dates, a name).
template <class Item, class PictureFile, class ThumbnailFile, class Element>
Item* addItem(Element* element, const QByteArray& pictureData, const QByteArray& thumbnailData, qint64 index, const std::optional<QString>& pictureExtension,
              const std::function<void(Item*)>& describe, const LoggingAdditions& logger, foundation::Error* error)
{
    if (pictureData.isEmpty() || thumbnailData.isEmpty()) {
        ErrorAdditions::deliver(failure(Failure::UnreadableImage, QStringLiteral("unable to create the image")), error, logger);
        return nullptr;
    }
    store::Context* context = element->managedObjectContext();
    Diary* diary = element->day() ? element->day()->diary() : nullptr;

    auto* picture = PictureFile::insert(context);
    // Final before the file's path is first needed.
    if (pictureExtension) {
        const QString extension = storableExtension(*pictureExtension, pictureData);
        if (!extension.isEmpty())
            picture->setExtension(extension);
    }
    auto* thumbnail = ThumbnailFile::insert(context);
    if (!writeFiles(diary, {{picture, pictureData}, {thumbnail, thumbnailData}}, logger, error))
        return nullptr;

    const qint64 target = targetIndex(index, element->items().size(), logger);
    makeRoom(element->sortedItems(), target);

    auto* item = Item::insert(context);
    item->setFile(picture);
    item->setThumbnailFile(thumbnail);
    if (describe)
        describe(item);
    item->setElement(element);
    item->setIndex(target);
    return item;
}

// Camera pictures and screen captures carry the diary date at which they were taken.
template <class Item>
void dateNow(Item* item)
{
    item->setDate(DateAdditions::currentDiaryDate());
}

// The same for encoded picture data, stored as it stands; the preview is made from the data.
template <class Item, class PictureFile, class ThumbnailFile, class Element>
Item* addItemFromData(Element* element, const QByteArray& pictureData, qint64 index, const std::optional<QString>& pictureExtension,
                      const std::function<void(Item*)>& describe, const LoggingAdditions& logger, foundation::Error* error)
{
    QString reason;
    const QByteArray thumbnailData = PictureThumbnail::fromData(pictureData, pictureExtension.value_or(QString()), &reason);
    if (thumbnailData.isEmpty()) {
        ErrorAdditions::deliver(failure(Failure::UnreadableImage, QStringLiteral("unable to create the image"), reason), error, logger);
        return nullptr;
    }
    return addItem<Item, PictureFile, ThumbnailFile>(element, pictureData, thumbnailData, index, pictureExtension, describe, logger, error);
}

} // namespace PictureItems
