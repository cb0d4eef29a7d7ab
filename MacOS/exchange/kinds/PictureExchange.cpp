#include "PictureExchange.h"

#include "MacOS/exchange/archive/ArchiveFormats.h"
#include "MacOS/exchange/archive/ArchivePackage.h"

#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "Core/model/CameraImageFile.h"
#include "Core/model/CameraImageThumbnailFile.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/File.h"
#include "Core/model/PhotoElement.h"
#include "Core/model/PhotoElementItem.h"
#include "Core/model/PhotoFile.h"
#include "Core/model/PhotoThumbnailFile.h"
#include "Core/model/ScreenCaptureElement.h"
#include "Core/model/ScreenCaptureElementItem.h"
#include "Core/model/ScreenCaptureFile.h"
#include "Core/model/ScreenCaptureThumbnailFile.h"
#include "platform/foundation/StringFormat.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/Predicate.h"

#include <QFileInfo>

namespace {

inline const QString imagesNodeName = QStringLiteral("Images");
inline const QString imageNodeName = QStringLiteral("Image");
inline const QString indexKey = QStringLiteral("index");
inline const QString nameKey = QStringLiteral("name");
inline const QString fileKey = QStringLiteral("file");
inline const QString thumbnailFileKey = QStringLiteral("thumbnailFile");
inline const QString itemKey = QStringLiteral("item");
inline const QString itemsKey = QStringLiteral("items");
inline const QString elementKey = QStringLiteral("element");

// "element=%@ AND time>=%@ AND time<=%@", made without parsing it for every picture.
store::Predicate withinASecond(Element* element, const QString& timeKey, const QDateTime& time)
{
    using store::ComparisonOperator;
    using store::Expression;
    const auto compare = [&](const QString& key, const QVariant& value, ComparisonOperator op) {
        return store::Predicate::comparison(Expression::keyPath(key), Expression::constant(value), op);
    };
    return store::Predicate::conjunction({compare(elementKey, store::Predicate::objectArgument(element), ComparisonOperator::EqualTo),
                                          compare(timeKey, time.addSecs(-1), ComparisonOperator::GreaterThanOrEqualTo),
                                          compare(timeKey, time.addSecs(1), ComparisonOperator::LessThanOrEqualTo)});
}

QString missingAttribute(const QString& name)
{
    return foundation::format(QStringLiteral("Missing attribute '%@'."), name);
}

} // namespace

const PictureKind& PictureKind::photo()
{
    static const PictureKind kind{&PhotoElement::staticEntityClass(), &PhotoElementItem::staticEntityClass(), &PhotoFile::staticEntityClass(),
                                  &PhotoThumbnailFile::staticEntityClass(), QStringLiteral("createDate"),
                                  QStringLiteral("Invalid 'createDate' format."), true};
    return kind;
}

const PictureKind& PictureKind::cameraImage()
{
    static const PictureKind kind{&CameraImageElement::staticEntityClass(), &CameraImageElementItem::staticEntityClass(),
                                  &CameraImageFile::staticEntityClass(), &CameraImageThumbnailFile::staticEntityClass(), QStringLiteral("date"),
                                  QStringLiteral("Invalid date format."), false};
    return kind;
}

const PictureKind& PictureKind::screenCapture()
{
    static const PictureKind kind{&ScreenCaptureElement::staticEntityClass(), &ScreenCaptureElementItem::staticEntityClass(),
                                  &ScreenCaptureFile::staticEntityClass(), &ScreenCaptureThumbnailFile::staticEntityClass(), QStringLiteral("date"),
                                  QStringLiteral("Invalid date format."), false};
    return kind;
}

bool PictureExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error*)
{
    xml::Element images = node.appendChild(imagesNodeName);
    const QDateTime dayDate = element->day() ? element->day()->date() : QDateTime();
    const QList<store::ManagedObject*> items = element->toMany(itemsKey);
    QList<store::ManagedObject*> itemFiles;
    for (store::ManagedObject* item : items)
        itemFiles << item->toOne(fileKey) << item->toOne(thumbnailFileKey);
    loadFaults(itemFiles);
    for (store::ManagedObject* item : items) {
        auto* picture = dynamic_cast<File*>(item->toOne(fileKey));
        auto* thumbnail = dynamic_cast<File*>(item->toOne(thumbnailFileKey));
        const QString picturePath = picture ? picture->fullPath() : QString();
        if (picturePath.isEmpty() || !QFileInfo::exists(picturePath)) {
            log(QStringLiteral("Image file is missing: %@"), picturePath);
            continue;
        }
        const QString thumbnailPath = thumbnail ? thumbnail->fullPath() : QString();
        if (thumbnailPath.isEmpty() || !QFileInfo::exists(thumbnailPath)) {
            log(QStringLiteral("Image thumbnail file is missing: %@"), thumbnailPath);
            continue;
        }
        files.append(ExporterFile::withPath(picturePath));
        const QString pictureID = files.last().globalID();
        files.append(ExporterFile::withPath(thumbnailPath));
        xml::Element image = images.appendChild(imageNodeName);
        image.setAttribute(ArchivePackage::fileIDAttribute, pictureID);
        image.setAttribute(ArchivePackage::thumbnailFileIDAttribute, files.last().globalID());
        image.setAttribute(indexKey, ArchiveFormats::stringFromInteger(item->value(indexKey).toLongLong()));
        if (m_kind.hasName)
            image.setAttribute(nameKey, item->value(nameKey).toString());
        // A picture without its time would not import again: it takes its day's.
        const QDateTime time = item->value(m_kind.timeKey).toDateTime();
        image.setAttribute(m_kind.timeKey, ArchiveFormats::stringFromDate(time.isValid() ? time : dayDate));
    }
    return true;
}

bool PictureImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error)
{
    const QList<xml::Element> containers = node.children(imagesNodeName);
    if (containers.isEmpty())
        return true;
    Element* element = day->elementOfClass(*m_kind.elementClass);
    store::Context* context = element->managedObjectContext();
    qsizetype imageCount = 0;
    for (const xml::Element& images : containers) {
        const QList<xml::Element> imageNodes = images.children(imageNodeName);
        if ((imageCount += imageNodes.size()) > ArchivePackage::maximumItemNodesPerElement)
            return failWith(error, QStringLiteral("Too many 'Image' elements."));
        for (const xml::Element& image : imageNodes) {
            const std::optional<QString> pictureID = image.attribute(ArchivePackage::fileIDAttribute);
            if (!pictureID)
                return failWith(error, missingAttribute(ArchivePackage::fileIDAttribute));
            ImporterFile* picture = files.value(*pictureID);
            if (!picture)
                return failWith(error, foundation::format(QStringLiteral("Missing file with ID: %@"), *pictureID));
            const std::optional<QString> thumbnailID = image.attribute(ArchivePackage::thumbnailFileIDAttribute);
            if (!thumbnailID)
                return failWith(error, missingAttribute(ArchivePackage::thumbnailFileIDAttribute));
            ImporterFile* thumbnail = files.value(*thumbnailID);
            if (!thumbnail)
                return failWith(error, foundation::format(QStringLiteral("Missing thumbnail file with ID: %@"), *thumbnailID));
            std::optional<QString> name;
            if (m_kind.hasName && !(name = image.attribute(nameKey)))
                return failWith(error, missingAttribute(nameKey));
            const std::optional<QString> index = image.attribute(indexKey);
            if (!index)
                return failWith(error, missingAttribute(indexKey));
            const std::optional<QString> timeText = image.attribute(m_kind.timeKey);
            if (!timeText)
                return failWith(error, missingAttribute(m_kind.timeKey));
            const std::optional<QDateTime> time = ArchiveFormats::dateFromString(*timeText);
            if (!time)
                return failWith(error, m_kind.invalidTimeMessage);

            store::FetchRequest request;
            request.entity = m_kind.itemClass->entityIn(context);
            request.predicate = withinASecond(element, m_kind.timeKey, *time);
            request.fetchLimit = 1;
            request.includesSubentities = false;
            foundation::Error fetchError;
            const std::optional<QList<store::ManagedObject*>> existing = context->execute(request, &fetchError);
            if (!existing)
                return failWith(error, QStringLiteral("Unable to fetch for existing items."), fetchError);
            if (!existing->isEmpty())
                continue;

            store::ManagedObject* item = context->insertNewObject(m_kind.itemClass->name());
            item->setValue(m_kind.timeKey, *time);
            if (name)
                item->setValue(nameKey, *name);
            item->setValue(indexKey, qint64(ArchiveFormats::lenientIntegerValue(*index)));
            const auto takeFile = [&](const store::EntityClass& fileClass, ImporterFile* imported, const QString& key, const QString& failure) {
                auto* file = dynamic_cast<File*>(context->insertNewObject(fileClass.name()));
                file->setDiary(diary());
                file->setToOne(itemKey, item);
                foundation::Error moveError;
                if (!imported->moveFileToPath(file->fullPath(), &moveError))
                    return failWith(error, failure, moveError);
                item->setToOne(key, file);
                return true;
            };
            if (!takeFile(*m_kind.pictureFileClass, picture, fileKey, QStringLiteral("Unable to import file."))
                || !takeFile(*m_kind.thumbnailFileClass, thumbnail, thumbnailFileKey, QStringLiteral("Unable to import thumbnail file.")))
                return false;
            item->setToOne(elementKey, element);
        }
    }
    return true;
}
