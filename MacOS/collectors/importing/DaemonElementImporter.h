#pragma once

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class Diary;

// The base of an importer that moves the data of one element kind from one diary into another.
// The base only keeps the kind's settings node; a subclass does the moving for its kind and
// answers true on success. The base's operations log that they are not implemented and answer
// true, so that an importer without them lets an import go on.
class DaemonElementImporter : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    // The node is not owned.
    Q_INVOKABLE explicit DaemonElementImporter(ElementConfigurationNode* configuration, QObject* parent = nullptr);
    ~DaemonElementImporter() override;

    ElementConfigurationNode* configuration() const { return m_configuration; }

    virtual bool copyChangesFromDiary(Diary* source, Diary* target);
    virtual bool mergeFromDiary(Diary* source, Diary* target);
    virtual bool handleImportConfirmation(const QVariant& confirmation);

    // Forgets the node without disposing it: others hold it too.
    void dispose() override;

private:
    QPointer<ElementConfigurationNode> m_configuration;
};
