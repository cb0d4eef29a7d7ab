#pragma once

#include "PictureElementViewController.h"

#include <QPushButton>
#include "MacOS/collectors/camera/CameraCaptureManager.h"
#include "Core/configuration/ElementConfigurationNode.h"
#include <QPointer>

#include <memory>

class CameraImageCaptureController;

// The day's camera pictures. On today's page a button opens the capture sheet; the picture
// taken goes to the end of the element.
class CameraImageViewController : public PictureElementViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("CameraImageElementView");

    Q_INVOKABLE explicit CameraImageViewController(QObject* parent = nullptr);
    ~CameraImageViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    ElementConfigurationNode* configuration() const { return m_configuration; }
    QPushButton* newImageButton() const { return m_newImageButton; }
    CameraImageCaptureController* captureController() const { return m_captureController.get(); }

    // A capture sheet still open goes with the view: its picture would have nowhere to go.
    void dispose() override;

protected:
    void unbindElement() override;
    std::unique_ptr<SummaryLineValueTransformer> makeSummaryLineTransformer() const override;
    QWidget* makeAddingControls() override;

private:
    QPointer<ElementConfigurationNode> m_configuration;
    QPointer<CameraCaptureManager> m_cameraCaptureManager;
    QPointer<QPushButton> m_newImageButton;
    std::unique_ptr<CameraImageCaptureController> m_captureController;
};
