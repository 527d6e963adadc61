// Start-up: the application object, its title and help file, the main window,
// then the message loop until Exit or the window closes.
#include "KestravinApplication.h"
#include "frmKestravinMain.h"

#include <QIcon>

int main(int argc, char** argv)
{
    TKestravinApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestravin"));
    application.SetHelpFile(QStringLiteral("Kestravin.hlp"));
    application.setWindowIcon(QIcon(QStringLiteral(":/images/mainicon.png")));

    TfrmMain frmMain;
    frmMain.show();
    return application.exec();
}
