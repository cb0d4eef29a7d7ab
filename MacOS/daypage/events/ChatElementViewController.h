#pragma once

#include "MacOS/daypage/lists/ListElementViewController.h"

#include <QPointer>

#include <functional>

class ChatElementItem;
class ChatElementViewController;

// A chat's start as short time text; none gives an empty text.
class ChatItemStartedTimeValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const;
};

// The chat program that opens a chat with a partner: its buddies by handle, and the chooser
// that starts a chat with one. The program the diary's chats name has no counterpart here, so
// the one in place knows no buddies; tests put one of their own in place.
class ChatClientBridge {
public:
    virtual ~ChatClientBridge() = default;
    virtual QStringList buddyHandles() const { return {}; }
    virtual void showChatChooserFor(const QString& handle) { Q_UNUSED(handle) }

    static ChatClientBridge& shared();
    static void replaceShared(std::unique_ptr<ChatClientBridge> bridge);
};

// The chat table: the clicked row becomes the only selection before its menu opens.
class ChatElementTableView : public ElementItemTableView {
    Q_OBJECT
public:
    explicit ChatElementTableView(ChatElementViewController* controller, QWidget* parent = nullptr);
};

// The day's chats, opened with their partner in the chat program and deleted after saving.
class ChatElementViewController : public ListElementViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ChatElementViewController(QObject* parent = nullptr);
    ~ChatElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    QWidget* emptyViewTodayOrFuture() const { return m_emptyViewTodayOrFuture; }
    QWidget* emptyViewPast() const { return m_emptyViewPast; }
    QWidget* dataView() const { return m_rootView; }
    ChatElementTableView* chatTableView() const { return m_tableView; }

    void deleteSelectedItems();
    void deleteSelectedItemsWithoutWarning();
    void doubleClick(ChatElementItem* item);
    void openSelectedChat();

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    QString highlightKey() const override { return QStringLiteral("Item"); }
    QWidget* chooseVisibleView() const override;

private:
    // Shows the chooser for the partner's buddies; false when none matched.
    bool openChat(ChatElementItem* item, bool firstOnly);

    QPointer<ChatElementTableView> m_tableView;
    QPointer<QWidget> m_rootView;
    QPointer<QWidget> m_emptyViewTodayOrFuture;
    QPointer<QWidget> m_emptyViewPast;
    QMetaObject::Connection m_currentDayObservation;
};
