#pragma once

#include "MacOS/exchange/export/ElementExporter.h"
#include "MacOS/exchange/import/ElementImporter.h"

namespace store {
class EntityClass;
}

// What sets the three picture kinds apart: their entities, the item's time attribute, and the
// photo's name.
struct PictureKind {
    const store::EntityClass* elementClass;
    const store::EntityClass* itemClass;
    const store::EntityClass* pictureFileClass;
    const store::EntityClass* thumbnailFileClass;
    QString timeKey;
    QString invalidTimeMessage;
    bool hasName = false;

    static const PictureKind& photo();
    static const PictureKind& cameraImage();
    static const PictureKind& screenCapture();
};

// Each picture travels as an <Image> node in <Images>, with its picture and its preview as two
// files; a picture whose files are missing is logged and left out.
class PictureExporter : public ElementExporter {
    Q_OBJECT
public:
    bool exportElement(Element* element, xml::Element node, QList<ExporterFile>& files, foundation::Error* error) override;

protected:
    explicit PictureExporter(const PictureKind& kind) : m_kind(kind) {}

private:
    const PictureKind& m_kind;
};

// A picture is the local one when its time lies within a second of the archived time; a local
// picture is never changed, a missing one is added with both its files.
class PictureImporter : public ElementImporter {
    Q_OBJECT
public:
    bool importElement(const xml::Element& node, Day* day, const ImporterFiles& files, foundation::Error* error) override;

protected:
    explicit PictureImporter(const PictureKind& kind) : m_kind(kind) {}

private:
    const PictureKind& m_kind;
};

class PhotoExporter : public PictureExporter {
    Q_OBJECT
public:
    Q_INVOKABLE PhotoExporter() : PictureExporter(PictureKind::photo()) {}
};

class CameraImageExporter : public PictureExporter {
    Q_OBJECT
public:
    Q_INVOKABLE CameraImageExporter() : PictureExporter(PictureKind::cameraImage()) {}
};

class ScreenCaptureExporter : public PictureExporter {
    Q_OBJECT
public:
    Q_INVOKABLE ScreenCaptureExporter() : PictureExporter(PictureKind::screenCapture()) {}
};

class PhotoImporter : public PictureImporter {
    Q_OBJECT
public:
    Q_INVOKABLE PhotoImporter() : PictureImporter(PictureKind::photo()) {}
};

class CameraImageImporter : public PictureImporter {
    Q_OBJECT
public:
    Q_INVOKABLE CameraImageImporter() : PictureImporter(PictureKind::cameraImage()) {}
};

class ScreenCaptureImporter : public PictureImporter {
    Q_OBJECT
public:
    Q_INVOKABLE ScreenCaptureImporter() : PictureImporter(PictureKind::screenCapture()) {}
};
