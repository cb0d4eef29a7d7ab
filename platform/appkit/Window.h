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

    // A window whose size the program decides, as a sheet's or an alert's: the user cannot
    // resize it, so the window manager shows it without resize handles. The program changes
    // its size with setFrame or setFrameSize (FrameWatcher.h).
    void setUserResizable(bool resizable);
    bool isUserResizable() const { return m_userResizable; }

Q_SIGNALS:
    // The window is about to close (by the user or the program); not sent for a mere hide.
    void willClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fitContentView();

    QPointer<QWidget> m_contentView;
    bool m_userResizable = true;
};

} // namespace appkit
