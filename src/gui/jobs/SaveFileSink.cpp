#include "jobs/SaveFileSink.h"

#include "jobs/JobControl.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

void TSaveFileSink::Open(QSaveFile& file, QIODevice::OpenMode mode)
{
    if (file.open(mode))
        return;
    const QFileInfo target(file.fileName());
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    if (!target.dir().exists())
        throw std::runtime_error(QStringLiteral("Папки %1 нет.").arg(folder).toStdString());
    if (target.exists()) {
        // The file itself, opened as it is (nothing made, nothing cut): its own reason, if it has one.
        const int probe = ::open(QFile::encodeName(target.absoluteFilePath()).constData(), O_WRONLY | O_CLOEXEC);
        if (probe < 0)
            throw std::runtime_error(std::strerror(errno));
        ::close(probe);
    }
    throw std::runtime_error(
        QStringLiteral("В папке %1 нельзя создать файл (%2).").arg(folder, file.errorString()).toStdString());
}

void TSaveFileSink::Write(const char* data, std::size_t size)
{
    const std::size_t whole = size;
    // A short write sets no error; the next one tells why (disk full).
    while (size > 0) {
        const qint64 written = FFile.write(data, static_cast<qint64>(size));
        if (written <= 0)
            throw std::runtime_error(FFile.errorString().toStdString());
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    FControl.Advance(whole);
}
