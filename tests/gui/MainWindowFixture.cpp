/*
 * Drives a fresh, shown main window for each test as a user would: init builds and exposes it,
 * Build types an expression and clicks Calculate, Open clicks the analysis button and sizes the
 * analysis window it returns, and ShowTab selects one of that window's tabs by title. cleanup
 * destroys the window before calling CancelWhenModal.
 */
#include "MainWindowFixture.h"

#include "WhenModal.h"

#include "analysis/AnalysisWindow.h"
#include "widgets/ExpressionEdit.h"

#include <QTabWidget>
#include <QTest>
#include <QToolButton>

void TMainWindowFixture::Build(const QString& text)
{
    W->edExpression->setText(text);
    // Clicks near the left edge, on the button face, well away from the drop-down arrow on the
    // right of a menu button.
    QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
}

TAnalysisWindow* TMainWindowFixture::Open(int width)
{
    QTest::mouseClick(W->btnAnalysis, Qt::LeftButton);
    TAnalysisWindow* window = W->AnalysisWindow();
    if (window)
        window->resize(width, 600);
    return window;
}

TAnalysisWindow* TMainWindowFixture::OpenOn(const QString& text, int width)
{
    Build(text);
    return Open(width);
}

void TMainWindowFixture::init()
{
    W = std::make_unique<TfrmMain>();
    W->show();
    QVERIFY(QTest::qWaitForWindowExposed(W.get()));
}

void TMainWindowFixture::cleanup()
{
    W.reset();
    CancelWhenModal();
}

QWidget* ShowTab(TAnalysisWindow* window, const QString& title)
{
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("Tabs"));
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove(QLatin1Char('&')) == title) {
            tabs->setCurrentIndex(i);
            return tabs->widget(i);
        }
    // qFatal ends the whole test program, so the return below is never reached.
    qFatal("no tab %s", qPrintable(title));
    return nullptr;
}
