#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QObject;

// The panel the import commands choose their document folder in: one folder, modal to its
// window, gone once closed, never the desktop's own panel (it would nest an event loop).
namespace FolderPanel {

// Makes the panel one that chooses a single folder, read only.
void chooseOneFolder(QFileDialog& panel);

// Opens the panel; once it ends, answered hears whether a folder was chosen and its path, unless
// the receiver is gone by then.
void open(QFileDialog* panel, QObject* receiver, std::function<void(bool chosen, const QString& path)> answered);

} // namespace FolderPanel
