#pragma once

#include <QPointer>
#include <QWidget>

namespace appkit {

// A top-level window with one content view that always fills it.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~Window() override;

    QWidget* contentView() const;
    // The window owns its content view; the one it replaces is released (see ViewHierarchy.h).
    void setContentView(QWidget* view);

    // Shows the window in front and gives it the keyboard.
    virtual void makeKeyAndOrderFront();
    // Hides the window.
    void orderOut();

private:
    void fitContentView();

    QPointer<QWidget> m_contentView;
};

} // namespace appkit
