#pragma once

#include "WelcomeWindowLayer.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/WindowController.h"
#include "platform/kestromac/KSNewsletterSubscription.h"

#include <QList>
#include <QPointer>

#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"
#include "MacOS/preferences/pagelayout/DefaultElementsConfigurationViewController.h"
#include "MacOS/shell/layers/LayerMouseHandlerView.h"
#include "MacOS/shell/views/ContainerView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

class ElementInfo;

// The welcome window: the animated title page, then on request a short set-up wizard. The user
// chooses the standard page layout, whose kinds that cannot work unconfigured are set up one
// page each, or a custom layout edited on the spot. A check box says whether the window opens
// at launch; a button offers the maker's newsletter. Each opening starts at the title page.
class WelcomeWindowController : public appkit::WindowController, public LoggingAdditions, public KSNewsletterSubscriptionDelegate {
    Q_OBJECT
public:
    enum class Page { None, Title, LayoutChoice, CustomLayout, KindSetup, Finished };
    Q_ENUM(Page)

    static constexpr int windowWidth = 760;
    static constexpr int pageHeight = 470;
    static constexpr int barHeight = 56;

    Q_INVOKABLE explicit WelcomeWindowController(QObject* parent = nullptr);
    ~WelcomeWindowController() override;

    Page currentPage() const;
    // The title page's layer while the page shows.
    WelcomeWindowLayer* welcomeLayer() const;
    LayerMouseHandlerView* welcomeView() const { return m_welcomeView; }
    QCheckBox* visibleAtLaunchCheckBox() const { return m_visibleAtLaunch; }
    QPushButton* newsletterSubscriptionButton() const { return m_newsletterSubscriptionButton; }
    QPushButton* welcomeOKButton() const { return m_welcomeOKButton; }
    QPushButton* welcomeNextButton() const { return m_welcomeNextButton; }
    QPushButton* defaultsBackButton() const { return m_defaultsBackButton; }
    QPushButton* defaultsNextButton() const { return m_defaultsNextButton; }
    QRadioButton* standardConfigurationButton() const { return m_defaultsUseStandartConfiguration; }
    QRadioButton* customConfigurationButton() const { return m_defaultsUseCustomConfiguration; }
    DefaultElementsConfigurationViewController* pageLayoutEditor() const { return m_defaultElementsConfigurationViewController; }
    QPushButton* customConfigurationOKButton() const { return m_customConfigurationOKButton; }
    QPushButton* customConfigurationPrevButton() const { return m_customConfigurationPrevButton; }
    QLabel* kindHeading() const { return m_standartElementConfigurationViewTitleTextField; }
    QPushButton* kindNextButton() const { return m_standartElementConfigurationNextButton; }
    QPushButton* kindPrevButton() const { return m_standartElementConfigurationPrevButton; }
    QPushButton* finishedOKButton() const { return m_standartElementConfigurationFinishedOKButton; }
    // Where the collectors will read, on the final page.
    QLabel* sourcesSummary() const { return m_sourcesSummary; }
    // The kinds the standard path sets up, in layout order, and the one on show.
    const QList<ElementInfo*>& kindsToConfigure() const { return m_standartElementsThatRequiresConfiguration; }
    int kindIndex() const { return m_standartElementsConfigurationDone; }
    ElementConfigurationViewController* currentElementConfigurationViewController() const { return m_currentElementConfigurationViewController; }

    // The movie's player: the web browser unless replaced; taken by every new title layer.
    void setMovieOpener(WelcomeWindowLayer::Opener opener);

    // The buttons' actions.
    void welcomeOk();
    void welcomeNext();
    void changeVisibleAtLaunch();
    void openNewsletterSubscription();
    void defaultsBack();
    void defaultsNext();
    void defaultsUseStandartConfiguration();
    void defaultsUseCustomConfiguration();
    void customConfigurationOK();
    void customConfigurationPrev();
    void standartElementConfigurationNext();
    void standartElementConfigurationBack();
    void standartElementConfigurationFinishedOK();
    // The kind's view asked to close: as Next.
    void elementConfigurationViewWantClose();

    void newsletterSubscriptionDidEnd(KSNewsletterSubscription& subscription, bool subscribed) override;

    void dispose() override;

protected:
    appkit::Window* loadWindow() override;
    void windowDidLoad() override;

private:
    void awakeFromNib();
    QWidget* buildTitlePage();
    QWidget* buildLayoutChoicePage();
    QWidget* buildCustomLayoutPage();
    QWidget* buildKindPage();
    QWidget* buildFinishedPage();
    QWidget* buildBar();
    QPushButton* addBarButton(const char* key, void (WelcomeWindowController::*action)());
    void showPage(QWidget* page);

    void showWelcomeView();
    void welcomeDisable();
    void defaultsShow();
    void showCustomConfiguration();
    void hideCustomConfiguration();
    void standartElementConfigurationShow();
    void standartElementConfigurationHide();
    void forgetCurrentElementConfigurationViewController();

    bool m_awaked = false;
    bool m_loaded = false;
    bool m_disposed = false;
    QPointer<QCheckBox> m_visibleAtLaunch;
    QPointer<QPushButton> m_newsletterSubscriptionButton;
    QPointer<QStackedWidget> m_containerView;
    QPointer<QWidget> m_emptyPage;
    QPointer<LayerMouseHandlerView> m_welcomeView;
    QPointer<QPushButton> m_welcomeOKButton;
    QPointer<QPushButton> m_welcomeNextButton;
    QPointer<QWidget> m_defaultsView;
    QPointer<QPushButton> m_defaultsBackButton;
    QPointer<QPushButton> m_defaultsNextButton;
    QPointer<QRadioButton> m_defaultsUseStandartConfiguration;
    QPointer<QRadioButton> m_defaultsUseCustomConfiguration;
    QPointer<ContainerView> m_defaultsCustomContainerView;
    QPointer<DefaultElementsConfigurationViewController> m_defaultElementsConfigurationViewController;
    QPointer<QWidget> m_customConfigurationView;
    QPointer<QPushButton> m_customConfigurationOKButton;
    QPointer<QPushButton> m_customConfigurationPrevButton;
    QPointer<QWidget> m_standartConfigurationFinishedView;
    QPointer<QWidget> m_standartElementConfigurationView;
    QList<ElementInfo*> m_standartElementsThatRequiresConfiguration;
    QPointer<QLabel> m_standartElementConfigurationViewTitleTextField;
    QString m_standartElementConfigurationViewTitleTextFieldFormat;
    QPointer<ContainerView> m_standartElementConfigurationContainerView;
    int m_standartElementsConfigurationDone = 0;
    QPointer<QPushButton> m_standartElementConfigurationNextButton;
    QPointer<QPushButton> m_standartElementConfigurationPrevButton;
    QPointer<ElementConfigurationViewController> m_currentElementConfigurationViewController;
    QPointer<QPushButton> m_standartElementConfigurationFinishedOKButton;
    QPointer<QLabel> m_sourcesSummary;
    QPointer<KSNewsletterSubscription> m_newsletter;
    WelcomeWindowLayer::Opener m_movieOpener;
};
