#include "NewsConfigurationViewController.h"

#include "KindViewBuilding.h"
#include "NewsConfigurationItem.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/elementsettings/NewsElementConfigurationNode.h"
#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/bars/ButtonBarView.h"
#include "MacOS/shell/progress/ProgressIndicator.h"
#include "platform/appkit/Beep.h"

#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QTableWidget>

namespace {

constexpr int viewWidth = 520;
constexpr int tableHeight = 220;
constexpr int statusColumn = 0;
constexpr int addressColumn = 1;
constexpr int feedColumn = 2;
constexpr int imageSize = 10;

QImage blankImage()
{
    QImage image(imageSize * 2, imageSize * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage NewsConfigurationItemStateValueTransformer::transformedValue(int state)
{
    if (state < 0)
        return spinningImage(state);
    switch (state) {
    case NewsConfigurationItem::noAddress:
        return {};
    case NewsConfigurationItem::feedFound:
        return feedOKImage();
    case NewsConfigurationItem::checkFailed:
        return feedErrorImage();
    default:
        return {};
    }
}

QImage NewsConfigurationItemStateValueTransformer::spinningImage(int state)
{
    static QHash<int, QImage> cache;
    const int phase = std::abs(state) % 10;
    if (const auto cached = cache.constFind(phase); cached != cache.cend())
        return *cached;
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    ProgressIndicator::drawWithSpinning(painter, true, phase / 10.0, QRectF(0, 0, imageSize, imageSize));
    painter.end();
    cache.insert(phase, image);
    return image;
}

QImage NewsConfigurationItemStateValueTransformer::feedOKImage()
{
    static const QImage image = [] {
        QImage drawn = blankImage();
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(40, 150, 60), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(1.5, 5.5), QPointF(4, 8), QPointF(8.5, 2)}));
        return drawn;
    }();
    return image;
}

QImage NewsConfigurationItemStateValueTransformer::feedErrorImage()
{
    static const QImage image = [] {
        QImage drawn = blankImage();
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(200, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(2, 2), QPointF(8, 8));
        painter.drawLine(QPointF(8, 2), QPointF(2, 8));
        return drawn;
    }();
    return image;
}

NewsConfigurationViewController::NewsConfigurationViewController(QObject* parent)
    : ElementConfigurationViewController(parent)
{
    setNibName(QStringLiteral("NewsConfigurationView"));
}

NewsConfigurationViewController::~NewsConfigurationViewController()
{
    dispose();
}

bool NewsConfigurationViewController::initWithConfiguration(ConfigurationNode* configuration, Diary*)
{
    if (!configuration)
        return false;
    m_configuration = configuration;
    m_network = new QNetworkAccessManager(this);
    return true;
}

QWidget* NewsConfigurationViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    const int width = viewWidth - 2 * kindview::margin;
    auto* description = kindview::explanation(view, kindview::margin, kindview::margin, width, kindview::text(this, "Description"));
    const int tableTop = description->geometry().bottom() + 1 + 8;
    m_tableView = new QTableWidget(0, 3, view);
    m_tableView->setGeometry(kindview::margin, tableTop, width, tableHeight);
    m_tableView->setHorizontalHeaderLabels({QString(), kindview::text(this, "AddressColumn"), kindview::text(this, "FeedColumn")});
    m_tableView->verticalHeader()->hide();
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = m_tableView->horizontalHeader();
    header->setSectionResizeMode(statusColumn, QHeaderView::Fixed);
    header->resizeSection(statusColumn, 24);
    header->setSectionResizeMode(addressColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(feedColumn, QHeaderView::Fixed);
    header->resizeSection(feedColumn, 180);
    m_buttonBar = new ButtonBarView(view);
    m_buttonBar->setGeometry(kindview::margin, tableTop + tableHeight, width, m_buttonBar->defaultHeight());
    view->resize(viewWidth, m_buttonBar->geometry().bottom() + 1 + kindview::margin);
    return view;
}

void NewsConfigurationViewController::viewDidLoad()
{
    m_awaked = true;
    m_addButtonBarItem = kindview::addBarItem(m_buttonBar, this, "AddCross", kindview::text(this, "AddFeed"), [this] { add(); });
    m_removeButtonBarItem = kindview::addBarItem(m_buttonBar, this, "RemoveCross", kindview::text(this, "RemoveFeed"), [this] { remove(); });
    kindview::finishBar(m_buttonBar);
    for (const QVariant& entry : m_configuration->value(NewsElementConfigurationNode::urlsKey).toList()) {
        if (entry.canConvert<QVariantMap>())
            appendRow(new NewsConfigurationItem(entry.toMap(), m_network, this));
    }
    connect(m_tableView, &QTableWidget::itemSelectionChanged, this, &NewsConfigurationViewController::selectionChanged);
    selectionChanged();
}

void NewsConfigurationViewController::appendRow(NewsConfigurationItem* item)
{
    m_items.append(item);
    const int row = m_tableView->rowCount();
    m_tableView->insertRow(row);
    auto* status = new QLabel;
    status->setAlignment(Qt::AlignCenter);
    m_tableView->setCellWidget(row, statusColumn, status);
    auto* address = new QLineEdit(item->url());
    address->setFrame(false);
    address->setPlaceholderText(kindview::text(this, "AddressPlaceholder"));
    m_tableView->setCellWidget(row, addressColumn, address);
    auto* feeds = new QComboBox;
    m_tableView->setCellWidget(row, feedColumn, feeds);
    connect(address, &QLineEdit::editingFinished, item, [item, address] {
        if (address->text() != item->url())
            item->setUrl(address->text());
    });
    connect(feeds, &QComboBox::activated, item, [item, feeds](int index) { item->setCurrentFeed(feeds->itemText(index)); });
    connect(item, &NewsConfigurationItem::changed, this, [this, item] { showItem(item); });
    showItem(item);
}

int NewsConfigurationViewController::rowOf(const NewsConfigurationItem* item) const
{
    return int(m_items.indexOf(item));
}

void NewsConfigurationViewController::showItem(NewsConfigurationItem* item)
{
    const int row = rowOf(item);
    if (row < 0 || !m_tableView)
        return;
    if (QLabel* status = statusLabel(row))
        status->setPixmap(QPixmap::fromImage(NewsConfigurationItemStateValueTransformer::transformedValue(item->state())));
    if (QComboBox* feeds = feedPopUp(row)) {
        const QStringList titles = item->possibleFeeds();
        QStringList shown;
        for (int index = 0; index < feeds->count(); ++index)
            shown.append(feeds->itemText(index));
        if (shown != titles) {
            feeds->clear();
            feeds->addItems(titles);
        }
        feeds->setCurrentIndex(int(titles.indexOf(item->currentFeed())));
        feeds->setEnabled(!titles.isEmpty());
    }
}

QLineEdit* NewsConfigurationViewController::addressField(int row) const
{
    return m_tableView ? qobject_cast<QLineEdit*>(m_tableView->cellWidget(row, addressColumn)) : nullptr;
}

QComboBox* NewsConfigurationViewController::feedPopUp(int row) const
{
    return m_tableView ? qobject_cast<QComboBox*>(m_tableView->cellWidget(row, feedColumn)) : nullptr;
}

QLabel* NewsConfigurationViewController::statusLabel(int row) const
{
    return m_tableView ? qobject_cast<QLabel*>(m_tableView->cellWidget(row, statusColumn)) : nullptr;
}

void NewsConfigurationViewController::add()
{
    if (!m_awaked)
        return;
    appendRow(new NewsConfigurationItem({}, m_network, this));
    const int row = m_tableView->rowCount() - 1;
    m_tableView->selectRow(row);
    if (QLineEdit* address = addressField(row))
        address->setFocus();
}

void NewsConfigurationViewController::remove()
{
    const int row = m_tableView ? m_tableView->currentRow() : -1;
    if (row < 0 || row >= m_items.size() || m_tableView->selectionModel()->selectedRows().isEmpty()) {
        appkit::beep();
        return;
    }
    NewsConfigurationItem* item = m_items.takeAt(row);
    m_tableView->removeRow(row);
    item->dispose();
    item->deleteLater();
    selectionChanged();
}

void NewsConfigurationViewController::selectionChanged()
{
    if (m_removeButtonBarItem)
        m_removeButtonBarItem->setEnabled(m_tableView && !m_tableView->selectionModel()->selectedRows().isEmpty());
}

void NewsConfigurationViewController::writeBack()
{
    if (!m_awaked || !m_configuration)
        return;
    // An address still being typed counts.
    for (int row = 0; row < m_items.size(); ++row) {
        if (QLineEdit* address = addressField(row); address && address->text() != m_items.at(row)->url())
            m_items.at(row)->setUrl(address->text());
    }
    QVariantList entries;
    for (const NewsConfigurationItem* item : std::as_const(m_items))
        entries.append(item->feedInfo());
    m_configuration->setValue(entries, NewsElementConfigurationNode::urlsKey);
}

bool NewsConfigurationViewController::willClose()
{
    writeBack();
    return true;
}

void NewsConfigurationViewController::dispose()
{
    if (m_disposed)
        return;
    // Edits count however the view goes.
    writeBack();
    m_disposed = true;
    for (NewsConfigurationItem* item : std::exchange(m_items, {})) {
        item->dispose();
        delete item;
    }
    ElementConfigurationViewController::dispose();
}
