#include "WebsitesElementViewController.h"

#include "WebsitesValueTransformers.h"

#include "Core/elementsettings/WebsiteConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/WebsitesElement.h"
#include "Core/model/WebsitesElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/views/ContainerView.h"

WebsitesElementViewController::WebsitesElementViewController(QObject* parent)
    : ListElementViewController(parent)
    , m_onlyHostnamesArrayController(new ElementItemsArrayController(this))
{
}

WebsitesElementViewController::~WebsitesElementViewController() = default;

bool WebsitesElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&WebsitesElement::staticEntityClass()))
        m_configuration = qobject_cast<WebsiteConfigurationNode*>(info->configuration());
    return ElementViewController::initWithDescriptor(descriptor, QStringLiteral("WebsitesElementView"));
}

WebsitesElement* WebsitesElementViewController::websitesElement() const
{
    return dynamic_cast<WebsitesElement*>(element());
}

QWidget* WebsitesElementViewController::loadView()
{
    ContainerView* container = makeContainerView();
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };

    m_detailedTableView = new WebsitesElementDetailedTableView(this, arrayController());
    const QList<appkit::TableColumn> detailedColumns{
        {QStringLiteral("title"), text("ColumnTitle"), appkit::TableColumn::keyPath(QStringLiteral("title")), store::SortDescriptor{QStringLiteral("title")}, 0},
        {QStringLiteral("url"), text("ColumnAddress"), appkit::TableColumn::keyPath(QStringLiteral("url")), store::SortDescriptor{QStringLiteral("url")}, 0},
        {QStringLiteral("time"), text("ColumnTime"),
         appkit::TableColumn::keyPath(QStringLiteral("lastUsedDate"), [](const QVariant& date) { return WebsitesElementItemTimeValueFormatter().transformedValue(date); }),
         store::SortDescriptor{QStringLiteral("lastUsedDate")}, 70},
    };
    m_detailedView = makeTableView(m_detailedTableView, detailedColumns, 2);

    m_onlyHostnamesTableView = new WebsiteOnlyHostsTableView(this, m_onlyHostnamesArrayController);
    const QList<appkit::TableColumn> hostColumns{
        {QStringLiteral("Hostname"), text("ColumnHost"), appkit::TableColumn::keyPath(WebsitesItemsToDomainsValueTransformer::hostnameKey), std::nullopt, 0},
        {QStringLiteral("VisitNumber"), text("ColumnVisits"), appkit::TableColumn::keyPath(WebsitesItemsToDomainsValueTransformer::visitNumberKey),
         store::SortDescriptor{WebsitesItemsToDomainsValueTransformer::visitNumberKey, false}, 80},
        {QStringLiteral("LastVisitDate"), text("ColumnLastVisit"),
         appkit::TableColumn::keyPath(WebsitesItemsToDomainsValueTransformer::lastVisitDateKey,
                                      [](const QVariant& date) { return WebsiteOnlyHostnameLastUseDateValueTransformer().transformedValue(date); }),
         std::nullopt, 90},
    };
    m_onlyHostNamesView = makeTableView(m_onlyHostnamesTableView, hostColumns, 1, m_onlyHostnamesArrayController);
    m_emptyView = makeEmptyView(QStringLiteral("EmptyView"));
    return container;
}

void WebsitesElementViewController::viewDidLoad()
{
    bindElement();
    if (m_configuration)
        m_settingObservation = connect(m_configuration, &ConfigurationNode::valueChanged, this, &WebsitesElementViewController::settingChanged);
    setAwaked();
}

void WebsitesElementViewController::bindElement()
{
    watchEmptiness();
    updateVisibleView();
}

void WebsitesElementViewController::unbindElement()
{
    if (m_onlyHostNamesModeActive)
        disableHostnamesMode();
    if (m_detailedModeActive)
        disableDetailedMode();
    m_onlyHostnamesArrayController->setSelectionIndexes({});
    ListElementViewController::unbindElement();
}

void WebsitesElementViewController::settingChanged(const QString& property)
{
    if (property == QLatin1String("onlyShowHostNames"))
        updateVisibleView();
}

// Chooses and enters the mode; the container shows the view of the mode entered.
QWidget* WebsitesElementViewController::chooseVisibleView() const
{
    auto* self = const_cast<WebsitesElementViewController*>(this);
    Element* shown = element();
    if (!shown || shown->isEmpty()) {
        if (m_onlyHostNamesModeActive)
            self->disableHostnamesMode();
        if (m_detailedModeActive)
            self->disableDetailedMode();
        return m_emptyView;
    }
    if (!m_configuration || m_configuration->onlyShowHostNames()) {
        if (m_detailedModeActive)
            self->disableDetailedMode();
        if (!m_onlyHostNamesModeActive)
            self->enableHostnamesMode();
        return m_onlyHostNamesView;
    }
    if (m_onlyHostNamesModeActive)
        self->disableHostnamesMode();
    if (!m_detailedModeActive)
        self->enableDetailedMode();
    return m_detailedView;
}

void WebsitesElementViewController::enableHostnamesMode()
{
    m_onlyHostNamesModeActive = true;
    m_onlyHostnamesArrayController->setSortDescriptors({store::SortDescriptor{WebsitesItemsToDomainsValueTransformer::visitNumberKey, false}});
    m_onlyHostnamesArrayController->bindContent(element(), ItemsElement::defaultItemsKey,
                                                [](const QList<store::ManagedObject*>& items) { return WebsitesItemsToDomainsValueTransformer().transformedValue(items); });
    bindSummaryLine(m_onlyHostnamesArrayController, std::make_unique<WebsitesSummaryLineValueTransformer>());
}

void WebsitesElementViewController::disableHostnamesMode()
{
    unbindSummaryLine();
    m_onlyHostnamesArrayController->unbindContent();
    m_onlyHostNamesModeActive = false;
}

void WebsitesElementViewController::enableDetailedMode()
{
    m_detailedModeActive = true;
    arrayController()->bindContent(element(), ItemsElement::defaultItemsKey);
    bindSummaryLine(arrayController(), std::make_unique<WebsitesSummaryLineValueTransformer>());
}

void WebsitesElementViewController::disableDetailedMode()
{
    unbindSummaryLine();
    arrayController()->unbindContent();
    m_detailedModeActive = false;
}

ElementItemTableView* WebsitesElementViewController::tableView() const
{
    if (m_onlyHostNamesModeActive)
        return m_onlyHostnamesTableView;
    return m_detailedTableView;
}

// Hits mark pages, and only the detailed table shows pages.
bool WebsitesElementViewController::shouldHighlightRow(PageTableView* table, int row)
{
    return table == m_detailedTableView && ListElementViewController::shouldHighlightRow(table, row);
}

void WebsitesElementViewController::dispose()
{
    if (isAwaked())
        disconnect(m_settingObservation);
    ListElementViewController::dispose();
}
