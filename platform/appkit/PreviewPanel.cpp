#include "PreviewPanel.h"

#include "FittedImageView.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace appkit {
namespace {

QPointer<PreviewPanel>& sharedPanel()
{
    static QPointer<PreviewPanel> panel;
    return panel;
}

// Pictures larger than this are scaled down as they are read.
constexpr int largestSide = 1600;

} // namespace

PreviewPanel* PreviewPanel::sharedPreviewPanel()
{
    if (!sharedPanel())
        sharedPanel() = new PreviewPanel;
    return sharedPanel();
}

bool PreviewPanel::sharedPreviewPanelExists()
{
    return !sharedPanel().isNull();
}

PreviewPanel::PreviewPanel()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Preview"));
    resize(560, 640);
    m_pages = new QStackedWidget(this);
    m_messageLabel = new QLabel(m_pages);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_imageView = new FittedImageView(m_pages);
    m_textView = new QPlainTextEdit(m_pages);
    m_textView->setReadOnly(true);
    m_textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_pages->addWidget(m_messageLabel);
    m_pages->addWidget(m_imageView);
    m_pages->addWidget(m_textView);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

void PreviewPanel::updateController(QWidget* firstResponder)
{
    PreviewPanelController* found = nullptr;
    QObject* foundObject = nullptr;
    for (QWidget* widget = firstResponder ? firstResponder : QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        auto* candidate = dynamic_cast<PreviewPanelController*>(widget);
        if (candidate && candidate->acceptsPreviewPanelControl(*this)) {
            found = candidate;
            foundObject = widget;
            break;
        }
    }
    if (m_controller && !m_controllerObject)
        m_controller = nullptr;
    if (found == m_controller)
        return;
    if (m_controller)
        m_controller->endPreviewPanelControl(*this);
    m_controller = found;
    m_controllerObject = foundObject;
    if (m_controller)
        m_controller->beginPreviewPanelControl(*this);
}

void PreviewPanel::forgetController(PreviewPanelController* controller)
{
    if (!controller || controller != m_controller)
        return;
    m_controller->endPreviewPanelControl(*this);
    m_controller = nullptr;
    m_controllerObject = nullptr;
    orderOut();
}

void PreviewPanel::setDataSource(PreviewPanelDataSource* dataSource)
{
    m_dataSource = dataSource;
    if (!dataSource)
        showNothing(QString());
}

void PreviewPanel::reloadData()
{
    showCurrentItem();
}

void PreviewPanel::setCurrentPreviewItemIndex(int index)
{
    m_currentIndex = index;
    showCurrentItem();
}

void PreviewPanel::makeKeyAndOrderFront()
{
    show();
    raise();
}

void PreviewPanel::orderOut()
{
    hide();
}

QString PreviewPanel::shownText() const
{
    return m_pages->currentWidget() == m_textView ? m_textView->toPlainText() : QString();
}

QRect PreviewPanel::shownImageRect() const
{
    if (m_pages->currentWidget() != m_imageView)
        return {};
    const QRect shown = m_imageView->imageRect();
    return shown.translated(m_imageView->mapTo(this, QPoint(0, 0)));
}

void PreviewPanel::showNothing(const QString& message)
{
    m_shownItem = {};
    m_shownImage = {};
    m_imageView->setImage({});
    m_messageLabel->setText(message);
    m_pages->setCurrentWidget(m_messageLabel);
    setWindowTitle(tr("Preview"));
}

void PreviewPanel::showCurrentItem()
{
    const int count = m_dataSource ? m_dataSource->numberOfPreviewItems(*this) : 0;
    if (count <= 0 || m_currentIndex < 0 || m_currentIndex >= count) {
        showNothing(QString());
        return;
    }
    const PreviewItem item = m_dataSource->previewItemAt(*this, m_currentIndex);
    m_shownItem = item;
    m_shownImage = {};
    setWindowTitle(item.title.isEmpty() ? tr("Preview") : item.title);
    if (!item.text.isNull()) {
        m_textView->setPlainText(item.text);
        m_pages->setCurrentWidget(m_textView);
        return;
    }
    // Only local pictures: the panel never reaches out to the network.
    if (!item.url.isLocalFile()) {
        showNothing(tr("No preview"));
        m_shownItem = item;
        return;
    }
    QImageReader reader(item.url.toLocalFile());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > largestSide || size.height() > largestSide))
        reader.setScaledSize(size.scaled(largestSide, largestSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        showNothing(QFileInfo(item.url.toLocalFile()).fileName());
        m_shownItem = item;
        return;
    }
    m_shownImage = image;
    // Fitted to the panel when drawn, so that it follows the panel's size.
    m_imageView->setImage(image);
    m_pages->setCurrentWidget(m_imageView);
}

void PreviewPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space) {
        orderOut();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace appkit
