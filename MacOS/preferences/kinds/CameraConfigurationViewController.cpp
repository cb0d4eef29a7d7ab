#include "CameraConfigurationViewController.h"

#include "KindViewBuilding.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/collectors/camera/CameraPreviewView.h"
#include "MacOS/preferences/bindings/ConfigurationBinding.h"
#include "platform/appkit/CameraSystem.h"

#include <QCheckBox>
#include <QLabel>

namespace {

constexpr int viewWidth = 440;
constexpr int previewWidth = 320;
constexpr int previewHeight = 240;

} // namespace

CameraConfigurationViewController::CameraConfigurationViewController(QObject* parent)
    : BoundConfigurationViewController(parent)
{
    setNibName(QStringLiteral("CameraConfigurationView"));
}

QWidget* CameraConfigurationViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    const int width = viewWidth - 2 * kindview::margin;
    auto* label = new QLabel(kindview::text(this, "CameraLabel"), view);
    label->setGeometry(kindview::margin, kindview::margin, label->sizeHint().width(), kindview::controlHeight);
    m_devicesPopupButton = new QComboBox(view);
    const int popUpLeft = label->geometry().right() + 1 + kindview::gap;
    m_devicesPopupButton->setGeometry(popUpLeft, kindview::margin - 2, viewWidth - kindview::margin - popUpLeft, kindview::controlHeight + 4);
    m_devicesPopupButton->addItem(kindview::text(this, "DefaultCamera"));
    const int previewTop = kindview::margin + kindview::controlHeight + 14;
    m_previewView = new CameraPreviewView(view);
    m_previewView->setGeometry((viewWidth - previewWidth) / 2, previewTop, previewWidth, previewHeight);
    m_mirrorButton = new QCheckBox(kindview::text(this, "Mirror"), view);
    m_mirrorButton->setGeometry(kindview::margin, previewTop + previewHeight + 10, width, kindview::controlHeight);
    view->resize(viewWidth, m_mirrorButton->geometry().bottom() + 1 + kindview::margin);
    return view;
}

void CameraConfigurationViewController::viewDidLoad()
{
    setAwaked();
    const std::shared_ptr<appkit::CameraSystem> cameras = appkit::CameraSystem::shared();
    for (const appkit::CameraDevice& device : cameras ? cameras->videoInputDevices() : QList<appkit::CameraDevice>()) {
        m_devicesPopupButton->addItem(device.displayName.isEmpty() ? device.uniqueID : device.displayName);
        m_deviceIDs.append(device.uniqueID);
    }
    const QVariant stored = configuration()->value(deviceIDKey);
    if (stored.typeId() == QMetaType::QString) {
        const QString deviceID = stored.toString();
        // A camera no longer attached selects nothing, yet stays the preview's wish.
        const qsizetype index = m_deviceIDs.indexOf(deviceID);
        m_devicesPopupButton->setCurrentIndex(index < 0 ? -1 : int(index) + 1);
        m_previewView->setPreferredDeviceID(deviceID);
    } else {
        m_devicesPopupButton->setCurrentIndex(0);
    }
    connect(m_devicesPopupButton, &QComboBox::activated, this, &CameraConfigurationViewController::deviceSelected);
    m_previewView->setDrawRoundedCorders(true);
    CameraPreviewView* preview = m_previewView;
    const ConfigurationBinding::Options offWhenUnset{nullptr, false};
    keep(new ConfigurationBinding(preview, configuration(), mirrorKey, offWhenUnset, [preview](const QVariant& value) {
        preview->setMirrored(value.toBool());
        preview->update();
    }));
    keep(ConfigurationBinding::bindChecked(m_mirrorButton, configuration(), mirrorKey, offWhenUnset));
}

void CameraConfigurationViewController::deviceSelected(int index)
{
    if (index <= 0 || index > m_deviceIDs.size()) {
        configuration()->setValue(QVariant(), deviceIDKey);
        m_previewView->setPreferredDeviceID(QString());
        return;
    }
    const QString deviceID = m_deviceIDs.at(index - 1);
    configuration()->setValue(deviceID, deviceIDKey);
    m_previewView->setPreferredDeviceID(deviceID);
}

void CameraConfigurationViewController::dispose()
{
    if (m_previewView)
        m_previewView->dispose();
    BoundConfigurationViewController::dispose();
}
