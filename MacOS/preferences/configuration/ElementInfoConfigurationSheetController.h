#pragma once

#include "ElementConfigurationViewController.h"
#include <QPushButton>
#include "MacOS/daypage/elements/ElementConfigurationSheet.h"
#include "MacOS/shell/sheets/SheetViewController.h"

#include <QPointer>

#include <memory>

class ConfigurationNode;
class Diary;
class ElementInfo;

// The sheet that hosts one element kind's configuration view, titled with the kind's title and
// image. Its close button asks the view first; the view's own request closes it at once.
class ElementInfoConfigurationSheetController : public SheetViewController, public ElementConfigurationSheet {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ElementInfoConfigurationSheetController(QObject* parent = nullptr);
    ~ElementInfoConfigurationSheetController() override;

    // The kind's own node (the day page's call).
    bool initWithConfiguration(ElementConfigurationNode* configuration, ElementInfo* elementInfo, Diary* diary) override;
    // A node the sheet keeps for as long as it lives (a page layout entry's own node).
    bool initWithConfiguration(std::shared_ptr<ConfigurationNode> configuration, ElementInfo* elementInfo, Diary* diary);

    ElementInfo* elementInfo() const { return m_elementInfo; }
    ConfigurationNode* configuration() const { return m_configuration.get(); }
    QImage image() const;
    // None when the kind has no configuration view or it could not be made.
    ElementConfigurationViewController* configurationViewController() const { return m_configurationViewController; }
    QPushButton* closeButton() const { return m_closeButton; }

    // The close button: closes when the view agrees.
    void closeSheetWhenAllowed();
    // The view asked to close.
    void sheetWantClose();

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void awakeFromNib();

    ElementInfo* m_elementInfo = nullptr;
    std::shared_ptr<ConfigurationNode> m_configuration;
    bool m_awaked = false;
    QPointer<ElementConfigurationViewController> m_configurationViewController;
    Diary* m_diary = nullptr;
    QPointer<QWidget> m_view;
    QPointer<QPushButton> m_closeButton;
    bool m_disposed = false;
};
