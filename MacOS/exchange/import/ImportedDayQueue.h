#pragma once

#include "ImportStream.h"

#include <QList>

// The days that failed, served again as an import stream for a solving pass: open() announces
// the days waiting, read() hands out the first of them ("No more days." when none is left).
// Days that fail again may be appended meanwhile; a pass reads only as many as it was told.
class ImportedDayQueue : public ImportStream {
public:
    void append(const ImportedDayPointer& day) { m_days.append(day); }
    const QList<ImportedDayPointer>& days() const { return m_days; }
    // Gives up every waiting day, with its temporary files.
    void deleteAll();

    void open() override;
    void read() override;
    void cancel() override {}

    ImportStreamDelegate* streamDelegate() const override { return m_delegate; }
    void setStreamDelegate(ImportStreamDelegate* delegate) override { m_delegate = delegate; }

private:
    QList<ImportedDayPointer> m_days;
    ImportStreamDelegate* m_delegate = nullptr;
};
