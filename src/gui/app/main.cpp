// Start-up: the application object, its title and help file, the main window,
// then the message loop until Exit or the window closes.
#include "jobs/BackgroundJob.h"
#include "app/HelpSystem.h"
#include "app/KestravinApplication.h"
#include "app/KestravinBuild.h"
#include "main/frmKestravinMain.h"

#include <QIcon>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    TKestravinApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestravin"));
    application.SetHelpFile(QStringLiteral("Kestravin.hlp"));
    application.setApplicationVersion(QString::fromLatin1(KestravinBuild::ProductVersion));
    application.LoadQtTranslation();
    THelpSystem helpSystem;
    helpSystem.Attach(application);
    // Each size drawn on its own grid, so the 16-pixel title-bar icon stays crisp.
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/images/mainicon-%1.png").arg(size), QSize(size, size));
    application.setWindowIcon(icon);

    int status = 0;
    {
        TfrmMain frmMain;
        frmMain.show();
        status = application.exec();
    }
    // The windows are gone, and each has told its jobs to stop. A job that
    // holds only memory and is deep in a step that does not look at its flag
    // is not waited for: the program ends within a second of Exit.
    if (!WaitForBackgroundJobs(800)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
