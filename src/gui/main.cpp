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
    THelpSystem helpSystem;
    helpSystem.Attach(application);
    application.setWindowIcon(QIcon(QStringLiteral(":/images/mainicon.png")));

    TfrmMain frmMain;
    frmMain.show();
    return application.exec();
}
