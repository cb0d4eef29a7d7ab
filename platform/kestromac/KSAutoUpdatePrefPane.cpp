#include "KSAutoUpdatePrefPane.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int paneWidth = 560;

QString localized(const QString& key)
{
    return foundation::Bundle::main().localizedString(key, QStringLiteral("KSAutoUpdatePrefPane")).value_or(key);
}

QLabel* wrappingLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

KSAutoUpdatePrefPane::KSAutoUpdatePrefPane(QObject* parent)
    : QObject(parent)
    , m_autoUpdate(new KSAutoUpdate(this))
{
    m_autoUpdate->setPresenter([this](const KSAutoUpdate::Result& result, bool) { showResult(result); });
}

KSAutoUpdatePrefPane::~KSAutoUpdatePrefPane()
{
    if (m_contentView && !m_contentView->parent())
        delete m_contentView.data();
}

bool KSAutoUpdatePrefPane::checksAtLaunch()
{
    const foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
    return !defaults.contains(checksAtLaunchKey) || defaults.boolValue(checksAtLaunchKey);
}

void KSAutoUpdatePrefPane::setChecksAtLaunch(bool checks)
{
    foundation::UserDefaults::standard().setValue(checksAtLaunchKey, checks);
}

void KSAutoUpdatePrefPane::loadNib()
{
    if (m_contentView)
        return;
    m_contentView = new QWidget;
    m_contentView->setObjectName(QStringLiteral("AutoUpdatePane"));
    auto* layout = new QVBoxLayout(m_contentView);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    m_versionLabel = wrappingLabel(m_contentView);
    m_feedLabel = wrappingLabel(m_contentView);
    m_checksAtLaunchButton = new QCheckBox(localized(QStringLiteral("ChecksAtLaunch")), m_contentView);
    m_checkNowButton = new QPushButton(localized(QStringLiteral("CheckNow")), m_contentView);
    m_resultLabel = wrappingLabel(m_contentView);
    layout->addWidget(m_versionLabel);
    layout->addWidget(m_feedLabel);
    layout->addWidget(m_checksAtLaunchButton);
    layout->addWidget(m_checkNowButton, 0, Qt::AlignLeft);
    layout->addWidget(m_resultLabel);
    layout->addStretch(1);
    connect(m_checksAtLaunchButton, &QCheckBox::clicked, this, [](bool checked) { setChecksAtLaunch(checked); });
    connect(m_checkNowButton, &QPushButton::clicked, this, &KSAutoUpdatePrefPane::checkNow);
    update();
}

QImage KSAutoUpdatePrefPane::icon() const
{
    return QApplication::style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32).toImage();
}

void KSAutoUpdatePrefPane::update()
{
    if (!m_contentView)
        return;
    m_versionLabel->setText(localized(QStringLiteral("RunningVersion")).arg(QCoreApplication::applicationName(), m_autoUpdate->currentVersion().toString()));
    const QUrl feed = m_autoUpdate->feedAddress();
    m_feedLabel->setText(feed.isEmpty() ? localized(QStringLiteral("NoFeedAddress")).arg(KSAutoUpdate::feedAddressKey)
                                        : localized(QStringLiteral("FeedAddress")).arg(feed.toString()));
    m_checksAtLaunchButton->setChecked(checksAtLaunch());
    m_checksAtLaunchButton->setEnabled(!feed.isEmpty());
    m_checkNowButton->setEnabled(!feed.isEmpty() && !m_autoUpdate->isChecking());
    fitHeight();
}

void KSAutoUpdatePrefPane::fitHeight()
{
    const int height = m_contentView->layout()->heightForWidth(paneWidth);
    m_contentView->resize(paneWidth, height > 0 ? height : m_contentView->sizeHint().height());
}

void KSAutoUpdatePrefPane::checkNow()
{
    m_resultLabel->setText(localized(QStringLiteral("Checking")));
    m_checkNowButton->setEnabled(false);
    m_autoUpdate->checkForUpdateWithDialog(true);
}

void KSAutoUpdatePrefPane::showResult(const KSAutoUpdate::Result& result)
{
    if (!m_contentView)
        return;
    m_resultLabel->setText(KSAutoUpdate::messageForResult(result));
    m_checkNowButton->setEnabled(!m_autoUpdate->feedAddress().isEmpty());
    fitHeight();
}
