// Makes the README's pictures: the main window after a Calculate and the
// analysis window on each of its tabs, the widgets' own renderings saved as
// PNG. Run by scripts/screenshots.sh on a private X server.
// Usage: kestravin-screenshots <output directory>
#include "analysis/AnalysisWindow.h"
#include "analysis/tabs/SolutionTab.h"
#include "solutions/Solutions.h"
#include "widgets/ExpressionEdit.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/ComparisonTab.h"
#include "analysis/tabs/CompletenessTab.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/forms/FormList.h"
#include "analysis/tabs/FormsTab.h"
#include "analysis/tabs/FragmentTab.h"
#include "app/KestravinApplication.h"
#include "analysis/tabs/RowSetTab.h"
#include "main/frmKestravinMain.h"

#include <iterator>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>

#include <cstdio>
#include <iterator>

namespace {

void Settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool Save(QWidget* window, const QString& path)
{
    Settle(300);
    const bool saved = window->grab().save(path, "PNG");
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    TKestravinApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestravin-screenshots <output directory>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    TfrmMain main;
    main.move(20, 20);
    main.show();
    main.edExpression->setText(QStringLiteral("!B&!D | C&D | A&B&!C"));
    main.btnCalculateClick(main.btnCalculate);
    ok &= Save(&main, out.filePath(QStringLiteral("main-window.png")));

    main.btnAnalysisClick(main.btnAnalysis);
    TAnalysisWindow* window = main.AnalysisWindow();
    window->resize(760, 620);
    window->move(340, 20);
    window->Completeness->edFunction->setText(QStringLiteral("A^B"));
    window->Completeness->AddFunction();
    window->Completeness->edFunction->setText(QStringLiteral("(0001 0111)"));
    window->Completeness->AddFunction();
    window->Comparison->edSecond->setText(QStringLiteral("!B&!D | C&D | A&B"));
    window->RowSet->edFilter->setText(QStringLiteral("!A"));

    // The fragment tab (a null name) has a picture of its own below.
    const char* names[] = {"properties", "completeness", "forms", "comparison", "rows", "karnaugh", nullptr, "solution", "table"};
    for (int tab = 0; tab < window->Tabs->count() && tab < int(std::size(names)); ++tab) {
        if (!names[tab])
            continue;
        window->Tabs->setCurrentIndex(tab);
        if (auto* solution = dynamic_cast<TSolutionTab*>(window->Tabs->currentWidget())) {
            solution->cbTopic->setCurrentIndex(static_cast<int>(TSolutionTopic::AnfTriangle));
            for (int wait = 0; wait < 200 && !solution->btnCopy->isEnabled(); ++wait)
                Settle(50);
        }
        if (tab == 3)
            window->Comparison->Compare();
        if (tab == 4)
            window->RowSet->ApplyFilter();
        Settle(200);
        // The forms tab: the тупиковые DNFs listed beside the minimal CNFs.
        if (tab == 2)
            window->Forms->MdnfList->cbKind->setCurrentIndex(1);
        // The forms tab: every search, preview and list ended.
        for (int wait = 0; wait < 400 && (window->Forms->Mdnf->IsBusy() || window->Forms->Mcnf->IsBusy() ||
                                          window->Forms->Primes->IsBusy() || window->Forms->Primes->Progress->isVisible() ||
                                          window->Forms->MdnfList->IsRunning() || window->Forms->McnfList->IsRunning());
             ++wait)
            Settle(50);
        // Tall enough for all six forms and the lists.
        window->resize(760, tab == 2 ? 1000 : 620);
        ok &= Save(window, out.filePath(QStringLiteral("analysis-%1.png").arg(QLatin1String(names[tab]))));
    }

    // «Фрагмент таблицы»: the 2025 sample task, F = ((w → y) → x) ∨ ¬z, pasted as a page copies it.
    window->resize(760, 620);
    window->edVector->setText(QStringLiteral("!(!W|Y)|X|!Z"));
    window->AnalyseVector();
    auto* fragment = static_cast<TFragmentTab*>(window->Tabs->findChild<QWidget*>(QStringLiteral("FragmentTab")));
    window->Tabs->setCurrentWidget(fragment);
    fragment->PasteFragment(QStringLiteral("\t\t1\t\t0\n\t0\t\t\t0\n\t1\t0\t0\t0\n"));
    ok &= Save(window, out.filePath(QStringLiteral("analysis-fragment.png")));
    return ok ? 0 : 1;
}
