#pragma once

#include "MacOS/shell/controls/AutoHeightTextField.h"

#include "platform/appkit/WindowController.h"

#include <QPointer>
#include <QProgressBar>
#include <QString>

// A sheet with a description and a bar that callers put up around long operations and dispose
// when done, also when the operation fails. The bar takes fractions from 0 to 1.
class ProgressSheetController : public appkit::WindowController {
    Q_OBJECT
public:
    explicit ProgressSheetController(QObject* parent = nullptr);
    ~ProgressSheetController() override;

    // A new controller, titled when a title is given, already running on the window. The caller
    // keeps it and disposes it when done.
    static ProgressSheetController* startedProgressSheet(const QString& title, QWidget* window);
    static ProgressSheetController* startedProgressSheet(QWidget* window);

    QString title() const;
    void setTitle(const QString& title);
    float progressValue() const { return m_progressValue; }
    void setProgressValue(float value);

    void startAnimationModalForWindow(QWidget* window);
    void stopAnimation();
    bool isStarted() const { return m_started; }

    void dispose() override;

    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    AutoHeightTextField* descriptionTextField() const { return m_descriptionTextField; }

    // The bar's range: fractions are shown in thousandths.
    static constexpr int barMaximum = 1000;

protected:
    appkit::Window* loadWindow() override;
    void windowDidLoad() override;

private:
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<AutoHeightTextField> m_descriptionTextField;
    float m_progressValue = 0;
    bool m_started = false;
};
