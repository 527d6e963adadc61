// Test support: the fixture of the window tests — a fresh main window for
// every test — and the steps they take through it to the analysis window.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "main/frmKestravinMain.h"

class QWidget;
class TAnalysisWindow;

// The page of the analysis window's tab whose title (without its mnemonic)
// is title, made current; a missing tab ends the test program.
QWidget* ShowTab(TAnalysisWindow* window, const QString& title);

class TMainWindowFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TfrmMain> W;

    // Types the expression and presses Calculate, as a user does.
    void Build(const QString& text);
    // Presses the analysis button; the window (sized width × 600), or
    // nullptr when none opened.
    TAnalysisWindow* Open(int width = 700);
    TAnalysisWindow* OpenOn(const QString& text, int width = 700);

private slots:
    void init();
    void cleanup();
};
