// Start-up: the application object, its title and help file, the main window,
// then the message loop until Exit or the window closes.
#include "HelpSystem.h"
#include "KestravinApplication.h"
#include "KestravinBuild.h"
#include "frmKestravinMain.h"

#include <QIcon>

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

    TfrmMain frmMain;
    frmMain.show();
    return application.exec();
}
