// The program's help viewer in place of WinHelp: it takes the application's
// help requests, finds the document that stands for the help file setting and
// shows it in its own Help Topics window.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class THelpTopicsForm;
class TKestravinApplication;

class THelpSystem {
public:
    // Beside the executable (help/), then the data folder of an installed tree
    // relative to it, then the folder the build installs to.
    static QStringList DefaultSearchDirs();

    explicit THelpSystem(QStringList searchDirs = DefaultSearchDirs());
    ~THelpSystem();
    THelpSystem(const THelpSystem&) = delete;
    THelpSystem& operator=(const THelpSystem&) = delete;

    // Routes the application's help requests here, for its help file setting,
    // until this object is destroyed.
    void Attach(TKestravinApplication& application);

    // A WinHelp command for the help file named without a directory, such as
    // "Kestravin.hlp". HELP_FINDER opens the Help Topics window on the document
    // or, when there is none, says so in a message box. Returns whether the
    // command was handled; every other command is not.
    bool HelpCommand(const QString& helpFile, int command, qintptr data);

    // The document for the help file: its base name with ".html", taken from
    // the first search folder that holds it. Empty when none does.
    QString FindDocument(const QString& helpFile) const;

    // The Help Topics window once HELP_FINDER has opened it; it is kept and
    // raised again by later requests.
    THelpTopicsForm* TopicsForm() const { return FTopicsForm.get(); }

private:
    QStringList FSearchDirs;
    QPointer<TKestravinApplication> FApplication;
    std::unique_ptr<THelpTopicsForm> FTopicsForm;
};
