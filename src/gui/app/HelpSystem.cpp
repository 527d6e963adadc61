#include "app/HelpSystem.h"

#include "app/HelpTopicsForm.h"
#include "app/KestravinApplication.h"
#include "app/KestravinBuild.h"
#include "widgets/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList THelpSystem::DefaultSearchDirs()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    QStringList dirs{QDir::cleanPath(exeDir + QStringLiteral("/help")),
                     QDir::cleanPath(exeDir + QStringLiteral("/../share/kestravin/help")),
                     QDir::cleanPath(QString::fromUtf8(KestravinBuild::HelpInstallDir))};
    dirs.removeDuplicates();
    return dirs;
}

THelpSystem::THelpSystem(QStringList searchDirs) : FSearchDirs(std::move(searchDirs))
{
}

THelpSystem::~THelpSystem()
{
    if (FApplication) FApplication->OnHelp = nullptr;
}

void THelpSystem::Attach(TKestravinApplication& application)
{
    FApplication = &application;
    application.OnHelp = [this, &application](int command, qintptr data) {
        return HelpCommand(application.HelpFile(), command, data);
    };
}

QString THelpSystem::FindDocument(const QString& helpFile) const
{
    const QString baseName = QFileInfo(helpFile).completeBaseName();
    if (baseName.isEmpty()) return QString();
    const QString fileName = baseName + QStringLiteral(".html");
    for (const QString& dir : FSearchDirs) {
        const QFileInfo candidate(QDir(dir), fileName);
        if (candidate.isFile() && candidate.isReadable()) return candidate.absoluteFilePath();
    }
    return QString();
}

bool THelpSystem::HelpCommand(const QString& helpFile, int command, qintptr)
{
    if (command != TKestravinApplication::HELP_FINDER) return false;
    const QString document = FindDocument(helpFile);
    if (document.isEmpty()) {
        ShowErrorBox(QStringLiteral("Не удалось найти файл справки \"%1\".").arg(helpFile), QStringLiteral("Kestravin"));
        return true;
    }
    if (!FTopicsForm) FTopicsForm = std::make_unique<THelpTopicsForm>();
    FTopicsForm->Open(document);
    return true;
}
