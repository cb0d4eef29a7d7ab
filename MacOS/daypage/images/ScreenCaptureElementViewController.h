#pragma once

#include "PictureElementViewController.h"

#include <QPushButton>
#include "ScreenCapturePopUpButton.h"
#include <QPointer>

#include <memory>

class ScreenCaptureActions;

// The day's screen captures. On today's page the box's title bar offers a capture: one button
// for the main screen while a single display is attached, a menu of the displays otherwise.
class ScreenCaptureElementViewController : public PictureElementViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("ScreenCaptureElementView");

    Q_INVOKABLE explicit ScreenCaptureElementViewController(QObject* parent = nullptr);
    ~ScreenCaptureElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    QWidget* captureButtonView() const { return addingControls(); }
    QPushButton* singleScreenCaptureButton() const { return m_singleScreenCaptureButton; }
    ScreenCapturePopUpButton* chooseScreenCaptureButton() const { return m_chooseScreenCaptureButton; }
    ScreenCaptureActions* actions() const { return m_actions.get(); }

    // Shows the single button or the menu by the number of displays.
    void updateCaptureButtons();

    void dispose() override;

protected:
    std::unique_ptr<SummaryLineValueTransformer> makeSummaryLineTransformer() const override;
    QWidget* makeAddingControls() override;
    void viewDidLoad() override;

private:
    std::unique_ptr<ScreenCaptureActions> m_actions;
    QPointer<QPushButton> m_singleScreenCaptureButton;
    QPointer<ScreenCapturePopUpButton> m_chooseScreenCaptureButton;
    QList<QMetaObject::Connection> m_screenObservations;
};
