#pragma once

#include "platform/appkit/PreviewPanel.h"

#include <QString>
#include <QUrl>

class MailElementItem;

// One mail as the preview panel shows it: the stored message as plain text under its sender,
// recipients, subject and date. Nothing of the message is loaded from the network.
class MailElementQuickLookItem {
public:
    explicit MailElementQuickLookItem(MailElementItem* item);

    // The stored message file; empty when the item, its file or the path is missing.
    QUrl previewItemURL() const;
    appkit::PreviewItem previewItem() const;
    // The message's headers and plain text; null when the message cannot be read.
    static QString readableText(const QByteArray& storedFile);

private:
    MailElementItem* m_item = nullptr;
};
