#include "DiaryAppDelegate.h"

#include "MakerAddresses.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/neighbours/ProgramClass.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "MacOS/shell/testdata/DiaryDataGenerator.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Hyperlink.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowController.h"
#include "platform/foundation/StringFormat.h"
#include "platform/kestromac/KSAutoUpdate.h"
#include "platform/objectstore/Context.h"
#include "platform/system/InstallLayout.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QUrl>

#include <algorithm>

void DiaryAppDelegate::performMenuItem(MainMenu::Item item)
{
    switch (item) {
    case MainMenu::Item::About:
        showAboutDialog();
        break;
    case MainMenu::Item::Preferences:
        showPreferenceWindow();
        break;
    case MainMenu::Item::CheckForUpdate:
        checkForUpdate();
        break;
    case MainMenu::Item::CloseWindow:
        close();
        break;
    case MainMenu::Item::Quit:
        quit();
        break;
    case MainMenu::Item::QuickStartGuide:
        openQuickStartGuide();
        break;
    case MainMenu::Item::WelcomeScreen:
        showWelcomeWindow();
        break;
    case MainMenu::Item::ContactSupport:
        contactSupport();
        break;
    case MainMenu::Item::Newsletter:
        openNewsletterSubscriptionWindow();
        break;
    case MainMenu::Item::ShowUsedDays:
        showUsedDays();
        break;
    case MainMenu::Item::GenerateTestData:
        generateTestData();
        break;
    }
}

bool DiaryAppDelegate::validateMenuItem(MainMenu::Item item) const
{
    switch (item) {
    // Without an address to look at there is nothing either item could do.
    case MainMenu::Item::Newsletter:
        return !KSNewsletterSubscription::hasAlreadySubscribedToNewsletter() && !KSNewsletterSubscription::pageAddress().isEmpty();
    case MainMenu::Item::CheckForUpdate:
        return m_autoUpdate && !m_autoUpdate->feedAddress().isEmpty();
    // Items whose window or page the program may not have: they enable themselves once it does.
    case MainMenu::Item::Preferences:
        return ProgramClass::exists(NeighbourClass::preferenceWindowController);
    case MainMenu::Item::QuickStartGuide:
        return QFileInfo::exists(quickStartGuidePath());
    case MainMenu::Item::WelcomeScreen:
        return ProgramClass::exists(NeighbourClass::welcomeWindowController) && m_databaseController && m_databaseController->diary();
    case MainMenu::Item::ContactSupport:
        return !MakerAddresses::supportPage().isEmpty();
    default:
        return true;
    }
}

QString DiaryAppDelegate::quickStartGuidePath()
{
    return QDir(sys::InstallLayout::programDirectory()).filePath(quickStartGuideNameForLocale(QLocale().name()));
}

QWidget* DiaryAppDelegate::mainWindowWidget() const
{
    return m_mainWindowController && m_mainWindowController->isWindowLoaded() ? m_mainWindowController->window() : nullptr;
}

void DiaryAppDelegate::showMainWindow(bool fromMenuItem)
{
    if (!m_mainWindowController)
        return;
    appkit::Window* window = m_mainWindowController->window();
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else if (!window->isVisible())
        m_mainWindowController->showWindow();
    else if (fromMenuItem)
        window->raise();
}

QString DiaryAppDelegate::quickStartGuideNameForLocale(const QString& localeName)
{
    return localeName.toLower().contains(QLatin1String("de")) ? QStringLiteral("QuickStart-DE.pdf") : QStringLiteral("QuickStart.pdf");
}

void DiaryAppDelegate::openQuickStartGuide()
{
    const QString path = quickStartGuidePath();
    if (!QFileInfo::exists(path))
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        error(QStringLiteral("error opening quick start at path '%@'"), path);
        AlertSheet::beginSheetWithMessage(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("UnableToOpenQuickStartGuide")),
                                          mainWindowWidget());
    }
}

bool DiaryAppDelegate::showPreferenceWindow()
{
    if (!m_preferenceWindowController) {
        if (!ProgramClass::exists(NeighbourClass::preferenceWindowController))
            return false;
        ProgramClass::Instance<DatabaseControllerInitializable> instance
            = ProgramClass::newInstanceOf<DatabaseControllerInitializable>(NeighbourClass::preferenceWindowController);
        auto* controller = qobject_cast<appkit::WindowController*>(instance.object.get());
        if (!controller || !instance.offered->initWithDatabase(m_databaseController.get()))
            return false;
        controller->setParent(this);
        instance.object.release();
        m_preferenceWindowController = controller;
    }
    m_preferenceWindowController->showWindow();
    return true;
}

void DiaryAppDelegate::close()
{
    if (QWidget* key = QApplication::activeWindow())
        key->close();
    else
        appkit::beep();
}

void DiaryAppDelegate::showUsedDays()
{
    store::Context* context = m_databaseController->context();
    if (!context)
        return;
    for (store::ManagedObject* object : context->registeredObjects()) {
        if (auto* day = dynamic_cast<Day*>(object); day && day->useCount() > 0)
            log(QStringLiteral("day %@ is currently used %d times"), day->date(), day->useCount());
    }
}

void DiaryAppDelegate::generateTestData()
{
    if (!m_databaseController || !m_databaseController->diary())
        return;
    DiaryDataGenerator(m_databaseController.get()).generateTestData();
}

void DiaryAppDelegate::checkForUpdate()
{
    try {
        m_autoUpdate->setWindow(mainWindowWidget());
        m_autoUpdate->checkForUpdateWithDialog(true);
    } catch (const foundation::Exception& exception) {
        error(QStringLiteral("error check for updates: %@"), exception.description());
    }
}

void DiaryAppDelegate::openNewsletterSubscriptionWindow()
{
    if (m_newsletter)
        return;
    m_newsletter = new KSNewsletterSubscription(this);
    m_newsletter->setDelegate(this);
    m_newsletter->openAsSheet(mainWindowWidget());
}

void DiaryAppDelegate::newsletterSubscriptionDidEnd(KSNewsletterSubscription& subscription, bool)
{
    subscription.setDelegate(nullptr);
    subscription.deleteLater();
}

void DiaryAppDelegate::contactSupport()
{
    const QUrl page = MakerAddresses::supportPage(QLocale().name().section(QLatin1Char('_'), 0, 0));
    if (!page.isEmpty())
        QDesktopServices::openUrl(page);
}

QString DiaryAppDelegate::creditsText()
{
    auto text = [](const char* key) { return LocalizationAdditions::localizedStringForKey<DiaryAppDelegate>(QString::fromLatin1(key)).toHtmlEscaped(); };
    QString credits = QStringLiteral("<div align=\"center\"><br><b>") + text("credits_programming") + QStringLiteral("</b><br><br>")
        + text("credits_programming_kestro") + QStringLiteral("<br>");
    const QUrl site = MakerAddresses::webSite();
    if (!site.isEmpty())
        credits += appkit::Hyperlink::hyperlinkFromString(site.toString(), site);
    credits += QStringLiteral("<br><br><b>") + text("credits_translators") + QStringLiteral("</b><br><br>");
    for (const char* key : {"credits_translators_portuguese", "credits_translators_russian", "credits_translators_czech", "credits_translators_french",
                            "credits_translators_spanish", "credits_translators_italian", "credits_translators_dutch"})
        credits += text(key) + QStringLiteral("<br>");
    return credits + QStringLiteral("</div>");
}

void DiaryAppDelegate::showAboutDialog()
{
    if (m_aboutDialog) {
        m_aboutDialog->raise();
        m_aboutDialog->activateWindow();
        return;
    }
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* about = new QDialog(mainWindowWidget());
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowTitle(foundation::format(text("AboutTitle"), QCoreApplication::applicationName()));
    auto* heading = new QLabel(QStringLiteral("<div align=\"center\"><big><b>%1</b></big><br>%2</div>")
                                   .arg(QCoreApplication::applicationName().toHtmlEscaped(),
                                        foundation::format(text("AboutVersion"), QCoreApplication::applicationVersion()).toHtmlEscaped()));
    heading->setObjectName(QStringLiteral("AboutHeading"));
    auto* credits = new QLabel(creditsText());
    credits->setObjectName(QStringLiteral("AboutCredits"));
    credits->setTextFormat(Qt::RichText);
    credits->setTextInteractionFlags(Qt::TextBrowserInteraction);
    credits->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, about, &QDialog::accept);
    auto* layout = new QVBoxLayout(about);
    layout->addWidget(heading);
    layout->addWidget(credits);
    layout->addWidget(buttons);
    // Wide enough for its title beside the frame's buttons, however short the credits' lines.
    heading->setMinimumWidth(std::max(320, about->fontMetrics().horizontalAdvance(about->windowTitle()) + 160));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_aboutDialog = about;
    about->open();
}
