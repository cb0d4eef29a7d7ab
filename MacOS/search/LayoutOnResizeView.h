#pragma once

#include <QWidget>

#include <functional>

// A root view whose controller lays out what it holds whenever the view is resized.
class LayoutOnResizeView : public QWidget {
    Q_OBJECT
public:
    explicit LayoutOnResizeView(std::function<void()> layout, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_layout;
};
