#include "app/KestravinApplication.h"

#include "widgets/MessageBoxes.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TKestravinApplication::TKestravinApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

TKestravinApplication* TKestravinApplication::Instance()
{
    return static_cast<TKestravinApplication*>(QCoreApplication::instance());
}

bool TKestravinApplication::LoadQtTranslation()
{
    auto* translator = new QTranslator(this);
    if (!translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return installTranslator(translator);
}

void TKestravinApplication::SetTitle(const QString& title)
{
    FTitle = title;
    setApplicationName(title);
}

bool TKestravinApplication::HelpCommand(int Command, qintptr Data)
{
    return OnHelp && OnHelp(Command, Data);
}

void TKestravinApplication::HandleException(const std::exception& error)
{
    ShowErrorBox(QString::fromUtf8(error.what()), FTitle);
}

bool TKestravinApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
        return false;
    }
}
