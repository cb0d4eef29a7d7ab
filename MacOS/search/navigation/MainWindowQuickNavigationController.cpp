#include "MainWindowQuickNavigationController.h"

#include "QuickNavigationToolbarItem.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/mainwindow/MainWindow.h"
#include "MacOS/shell/mainwindow/MainWindowController.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/ViewController.h"

#include <QMenu>
#include <QToolBar>

namespace {

constexpr int menuIconSize = 16;
const char* const tagProperty = "quickNavigationTag";

} // namespace

MainWindowQuickNavigationController::MainWindowQuickNavigationController(QObject* parent)
    : MainWindowDayNavigation(parent)
{
}

MainWindowQuickNavigationController::~MainWindowQuickNavigationController()
{
    dispose();
}

void MainWindowQuickNavigationController::awakeInMainWindow(MainWindowController* controller, MainWindow* window)
{
    if (m_awaked || !window)
        return;
    m_mainWindowController = controller;
    m_navigationSegmentedControl = window->navigationSegmentedControl();

    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("quickNavigationButton"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* menu = new QMenu(button);
    // The first item is the button's face and never leaves the menu.
    m_quickNavigationTopMenuItem = menu->addAction(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("QuickNavigationTitle")));
    m_quickNavigationTopMenuItem->setVisible(false);
    button->setMenu(menu);
    button->setText(m_quickNavigationTopMenuItem->text());
    window->toolbar()->insertWidget(window->flexibleSpaceItem(), button);
    m_switchToCategoryToolbarItem = new QuickNavigationToolbarItem(button, this);

    m_awaked = true;
    updateNavigationButtons();
}

QMenu* MainWindowQuickNavigationController::menu() const
{
    return m_switchToCategoryToolbarItem && m_switchToCategoryToolbarItem->view() ? m_switchToCategoryToolbarItem->view()->menu() : nullptr;
}

void MainWindowQuickNavigationController::setCurrentController(appkit::ViewController* controller)
{
    disconnect(m_currentDayObservation);
    MainWindowDayNavigation::setCurrentController(controller);
    if (controller) {
        if (DisplayingDayPage* page = dayPage()) {
            m_currentDayObservation = page->observeCurrentDay(this, [this] { currentDayChanged(); });
            currentDayChanged();
        } else {
            if (m_switchToCategoryToolbarItem)
                m_switchToCategoryToolbarItem->setReallyEnabled(false);
            emptyMenu();
        }
    }
    updateNavigationButtons();
}

void MainWindowQuickNavigationController::currentDayChanged()
{
    emptyMenu();
    DisplayingDayPage* page = dayPage();
    const bool showsDay = page && page->currentDay();
    if (m_switchToCategoryToolbarItem)
        m_switchToCategoryToolbarItem->setReallyEnabled(showsDay);
    if (showsDay)
        fillMenu();
    updateNavigationButtons();
}

void MainWindowQuickNavigationController::updateNavigationButtons()
{
    if (!m_navigationSegmentedControl)
        return;
    const bool possible = navigationPossible();
    m_navigationSegmentedControl->setEnabled(possible, PreviousDay);
    m_navigationSegmentedControl->setEnabled(possible, NextDay);
}

void MainWindowQuickNavigationController::removeKindItems()
{
    QMenu* shown = menu();
    if (!shown)
        return;
    for (QAction* item : shown->actions()) {
        if (item == m_quickNavigationTopMenuItem)
            continue;
        shown->removeAction(item);
        // The item may be the one whose choice got us here.
        item->deleteLater();
    }
}

void MainWindowQuickNavigationController::emptyMenu()
{
    removeKindItems();
    m_quickNavigationElements.reset();
}

QImage MainWindowQuickNavigationController::iconFor(const ElementInfo& kind)
{
    const auto cached = m_icons.constFind(kind.id());
    if (cached != m_icons.constEnd())
        return *cached;
    // A kind without a picture is remembered as such.
    const QImage icon = kind.image().isNull()
        ? QImage()
        : kind.image().scaled(menuIconSize, menuIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_icons.insert(kind.id(), icon);
    return icon;
}

int MainWindowQuickNavigationController::tagOf(const QAction* item)
{
    return item ? item->property(tagProperty).toInt() : -1;
}

void MainWindowQuickNavigationController::fillMenu()
{
    QMenu* shown = menu();
    if (!shown)
        return;
    removeKindItems();
    if (!m_quickNavigationElements)
        m_quickNavigationElements.emplace();
    int tag = 0;
    for (const QVariant& entry : ElementInfo::defaultElements()) {
        const QString id = entry.toMap().value(ElementInfo::elementIdKey).toString();
        const ElementInfo* kind = ElementInfo::elementInfoForElementId(id);
        if (!kind) {
            error(QStringLiteral("unable to find element info for ElementID '%@'"), id);
            continue;
        }
        QAction* item = shown->addAction(kind->title());
        item->setProperty(tagProperty, tag);
        const QImage icon = iconFor(*kind);
        if (!icon.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(icon)));
        connect(item, &QAction::triggered, this, [this, item] { quickNavigationItemSelected(item); });
        m_quickNavigationElements->append(kind);
        ++tag;
    }
}

void MainWindowQuickNavigationController::quickNavigationItemSelected(QAction* item)
{
    const int tag = tagOf(item);
    if (!m_quickNavigationElements || tag < 0 || tag >= m_quickNavigationElements->size())
        return;
    const ElementInfo* kind = m_quickNavigationElements->at(tag);
    if (!dayPage() && m_mainWindowController && m_mainWindowController->selectionViewController())
        m_mainWindowController->selectionViewController()->selectDay(DateAdditions::currentDiaryDateWithZeroTime());
    DisplayingDayPage* page = dayPage();
    if (!page) {
        error(QStringLiteral("unable to select the day"));
        return;
    }
    if (kind->managedObjectClass())
        page->selectElementOfClass(*kind->managedObjectClass());
}

void MainWindowQuickNavigationController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    emptyMenu();
    disconnect(m_currentDayObservation);
    MainWindowDayNavigation::setCurrentController(nullptr);
}
