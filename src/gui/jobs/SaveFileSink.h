// A job's stream into a QSaveFile: each write counted for its progress
// dialog, a cancel raised between writes, a failed write raising that
// write's own reason (the temporary file then goes, the old file stays).
#pragma once

#include "table/ByteSink.h"

#include <QIODevice>

class QSaveFile;
class TJobControl;

class TSaveFileSink : public TByteSink {
public:
    TSaveFileSink(QSaveFile& file, TJobControl& control) : FFile(file), FControl(control) {}
    void Write(const char* data, std::size_t size) override;

    // Opens file for writing or raises why it cannot be: the reason of the
    // call that failed (a file that may not be written, a missing folder), not
    // that of the temporary file QSaveFile tried to make beside it.
    static void Open(QSaveFile& file, QIODevice::OpenMode mode = QIODevice::WriteOnly);

private:
    QSaveFile& FFile;
    TJobControl& FControl;
};
