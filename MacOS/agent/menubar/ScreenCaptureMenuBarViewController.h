#pragma once

#include "MenuBarViewController.h"

#include "MacOS/collectors/capture/CaptureDisplays.h"

#include <QList>

#include <memory>

class AutoArrangeSegmentedControl;
class AutoWidthButton;
class QProgressBar;
class QThread;
class ScreenCapturePreviewView;

// The screen capture in the status menu: a chooser of the displays (when there are several), a
// live preview of the chosen one and a capture button. The capture runs on a thread of its own
// and is sent as a menu-bar message for today's element. Highlighted until the day's first
// capture.
class ScreenCaptureMenuBarViewController : public MenuBarViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("ScreenCaptureMenuBarView");
    static inline const QString lastCaptureKey = QStringLiteral("LastCapture");
    static inline const QString screenNumberKey = QStringLiteral("ScreenNumber");

    Q_INVOKABLE explicit ScreenCaptureMenuBarViewController(ElementInfo* elementInfo, QObject* parent = nullptr);
    ~ScreenCaptureMenuBarViewController() override;

    AutoArrangeSegmentedControl* screenChooser() const { return m_screenSegementedControl; }
    ScreenCapturePreviewView* previewView() const { return m_previewView; }
    AutoWidthButton* captureButton() const { return m_captureButton; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    // The displays of the chooser's segments, in their order.
    const QList<CaptureDisplay>& segmentDisplays() const { return m_segmentDisplays; }
    bool isCapturing() const { return m_captureThread != nullptr; }

    void updateCaptureButtons();
    void screenSelected(int segment);
    void capture();
    void calculateViewVisibility();

    void dispose() override;

protected:
    QWidget* loadView() override;

private:
    void captureFinished(const QByteArray& data, const QString& failure);
    void configurationChanged(const QString& property);
    void followScreens();
    std::optional<CaptureDisplay> selectedDisplay() const;

    bool m_awaked = false;
    bool m_disposed = false;
    AutoArrangeSegmentedControl* m_screenSegementedControl = nullptr;
    ScreenCapturePreviewView* m_previewView = nullptr;
    AutoWidthButton* m_captureButton = nullptr;
    QProgressBar* m_progressIndicator = nullptr;
    QList<CaptureDisplay> m_segmentDisplays;
    std::unique_ptr<QThread> m_captureThread;
    QList<QMetaObject::Connection> m_observations;
};
