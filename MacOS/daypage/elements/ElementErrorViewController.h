#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "platform/appkit/ViewController.h"
#include "platform/foundation/Exception.h"

#include <QPointer>
#include <QPushButton>

class LayoutManager;

// What an element box shows in place of an element view that could not be made: a short
// message and a button that saves the details of the failure to a text file.
class ElementErrorViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    static constexpr int maximumSavedSymbols = 10;

    explicit ElementErrorViewController(const foundation::Exception& exception, QObject* parent = nullptr);
    ~ElementErrorViewController() override;

    const foundation::Exception& exception() const { return m_exception; }
    AutoHeightTextField* textField() const { return m_textField; }
    QPushButton* showDetailsButton() const { return m_showDetailsButton; }

    // Asks where to save the details, then saves them there.
    void save();
    // The description, and the first symbols of the call stack when there is one.
    static QString details(const foundation::Exception& exception);
    static QString details(const QString& description, const QStringList& callStackSymbols);
    // Writes the text whole or not at all, in UTF-8; false when it could not be written.
    static bool writeDetails(const QString& text, const QString& path);

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void layoutView();

    foundation::Exception m_exception;
    LayoutManager* m_layoutManager = nullptr;
    QPointer<AutoHeightTextField> m_textField;
    QPointer<QPushButton> m_showDetailsButton;
};
