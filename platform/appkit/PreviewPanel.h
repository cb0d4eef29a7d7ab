#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace appkit {

class FittedImageView;

class PreviewPanel;

// What the panel shows of one item: a picture file by its address, or a text prepared by the
// item's owner (a message as plain text with its headers). The title names the item.
struct PreviewItem {
    QUrl url;
    QString title;
    // When not null, shown instead of the file.
    QString text;
};

// Where the panel gets its items from.
class PreviewPanelDataSource {
public:
    virtual ~PreviewPanelDataSource() = default;
    virtual int numberOfPreviewItems(PreviewPanel& panel) = 0;
    virtual PreviewItem previewItemAt(PreviewPanel& panel, int index) = 0;
};

// A widget that takes charge of the panel while it has the keyboard focus (or one of its
// children has): the panel asks it when it looks for its controller.
class PreviewPanelController {
public:
    virtual ~PreviewPanelController() = default;
    virtual bool acceptsPreviewPanelControl(PreviewPanel& panel) = 0;
    virtual void beginPreviewPanelControl(PreviewPanel& panel) = 0;
    virtual void endPreviewPanelControl(PreviewPanel& panel) = 0;
};

// The one preview window of the process: it shows one item at a time of what its data source
// offers, pictures as pictures and prepared texts as plain text; nothing is ever loaded from
// the network. It floats beside the main window without taking the keyboard, so the list that
// controls it keeps moving its selection.
class PreviewPanel : public QWidget {
    Q_OBJECT
public:
    static PreviewPanel* sharedPreviewPanel();
    static bool sharedPreviewPanelExists();

    // Asks the widget (the focus widget when none is given) and its ancestors for a
    // controller; the one that accepts takes over, and the one before lets go.
    void updateController(QWidget* firstResponder = nullptr);
    PreviewPanelController* currentController() const { return m_controller; }
    // A controller that goes away lets go of the panel first.
    void forgetController(PreviewPanelController* controller);

    PreviewPanelDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(PreviewPanelDataSource* dataSource);

    // Asks the data source again and shows the current item.
    void reloadData();
    int currentPreviewItemIndex() const { return m_currentIndex; }
    void setCurrentPreviewItemIndex(int index);

    void makeKeyAndOrderFront();
    void orderOut();

    // What is shown, for a look from outside.
    QString shownTitle() const { return m_shownItem.title; }
    QString shownText() const;
    QImage shownImage() const { return m_shownImage; }
    // Where the picture shown lies in the panel; empty when none is shown.
    QRect shownImageRect() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PreviewPanel();
    void showCurrentItem();
    void showNothing(const QString& message);

    PreviewPanelController* m_controller = nullptr;
    QPointer<QObject> m_controllerObject;
    PreviewPanelDataSource* m_dataSource = nullptr;
    int m_currentIndex = 0;
    PreviewItem m_shownItem;
    QImage m_shownImage;
    QLabel* m_messageLabel = nullptr;
    FittedImageView* m_imageView = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    QStackedWidget* m_pages = nullptr;
};

} // namespace appkit
