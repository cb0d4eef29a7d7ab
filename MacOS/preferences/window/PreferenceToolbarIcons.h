#pragma once

#include <QIcon>

class QString;

// The images of the preference window's toolbar items, drawn at the toolbar's size so that the
// items look alike whatever icons the style offers; an empty icon for an unknown item.
namespace PreferenceToolbarIcons {

QIcon iconForItem(const QString& identifier);

} // namespace PreferenceToolbarIcons
