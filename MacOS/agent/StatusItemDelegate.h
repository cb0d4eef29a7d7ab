#pragma once

// Whom the agent's status item tells of its three fixed commands.
class StatusItemDelegate {
public:
    virtual ~StatusItemDelegate() = default;
    virtual void statusItemClickedQuitMenu() = 0;
    virtual void statusItemClickedPreferencesMenu() = 0;
    virtual void statusItemClickedDiaryMenu() = 0;
};
