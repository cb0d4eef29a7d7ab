#pragma once

class UndoController;

// Hears how far a deletion of web pages or mails has come, as a fraction from 0 to 1, to show
// it on a progress sheet. A view answers the deletions it starts; the others stay quiet.
class UndoControllerDelegate {
public:
    virtual ~UndoControllerDelegate() = default;
    virtual void deleteWebsiteProgress(UndoController& controller, float fraction);
    virtual void deleteEmailProgress(UndoController& controller, float fraction);
};
