// The application object: title, help file, help requests and the top-level
// handler that turns any exception of a command into an error box.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

class TKestravinApplication : public QApplication {
public:
    TKestravinApplication(int& argc, char** argv);

    static TKestravinApplication* Instance();

    // Qt's own texts (context menus, the file dialog, standard buttons) in
    // Russian, from Qt's translations; returns whether they were found.
    bool LoadQtTranslation();

    QString Title() const { return FTitle; }
    void SetTitle(const QString& title);

    QString HelpFile() const { return FHelpFile; }
    void SetHelpFile(const QString& helpFile) { FHelpFile = helpFile; }

    // A help request (HELP_FINDER and the like) goes to OnHelp, which the help
    // layer installs; without one the request is ignored. Returns whether it
    // was handled.
    static constexpr int HELP_FINDER = 11;
    using THelpHandler = std::function<bool(int Command, qintptr Data)>;
    THelpHandler OnHelp;
    bool HelpCommand(int Command, qintptr Data);

    // Shows the exception's message in an error box captioned with the title;
    // the program goes on.
    void HandleException(const std::exception& error);

    // Runs a command and hands any exception to HandleException. Signal
    // emission must not be unwound by an exception, so every handler bound to
    // a signal runs through this.
    template <typename TCommand>
    static void Guarded(TCommand&& command)
    {
        try {
            command();
        } catch (const std::exception& error) {
            Instance()->HandleException(error);
        }
    }

protected:
    // The last line for event handlers that throw.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString FTitle;
    QString FHelpFile;
};
