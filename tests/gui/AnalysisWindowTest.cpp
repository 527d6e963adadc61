// The analysis window driven from the main window, on the offscreen platform.
// Every answer it shows is checked against the core's own result for the
// same function, never against the window's text alone.
#include "analysis/AnalysisWindow.h"
#include "analysis/tabs/ComparisonTab.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FieldEdit.h"
#include "analysis/DualFormula.h"
#include "analysis/tabs/CompletenessTab.h"
#include "analysis/Equivalence.h"
#include "widgets/ExpressionEdit.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/FormsTab.h"
#include "analysis/FunctionInput.h"
#include "analysis/tabs/KarnaughMap.h"
#include "analysis/tabs/KarnaughTab.h"
#include "minimise/Minimizer.h"
#include "analysis/PerfectForms.h"
#include "minimise/PrimeImplicants.h"
#include "analysis/tabs/PropertiesTab.h"
#include "analysis/tabs/RowSetModel.h"
#include "analysis/tabs/RowSetTab.h"
#include "widgets/StringGrid.h"
#include "analysis/TableExtension.h"
#include "export/TableTextWriter.h"
#include "text/TextbookText.h"
#include "table/TruthTable.h"
#include "main/TruthTableModel.h"
#include "analysis/ValueVector.h"
#include "WhenModal.h"
#include "analysis/Zhegalkin.h"
#include "MainWindowFixture.h"
#include "main/frmKestravinMain.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

namespace {

// Parses the text the way the core does, with digits as glyphs, and returns its table. A rejected
// input ends the whole run through qFatal, so callers never get a null table. Each expected answer
// in the tests comes from here or from other core calls, not from the window.
std::shared_ptr<const TTruthTable> Load(const char* input)
{
    const TFunctionInput loaded = LoadFunction(input, TGlyphMode::Digits);
    if (!loaded.Accepted)
        qFatal("the core rejects %s", input);
    return loaded.Table;
}

// Runs a core writer against a TStringSink over a local string and returns whatever it wrote. The
// tests use it to get the core's own text for a form or vector, which is then compared with what a
// panel shows, copies or saves.
std::string Written(const std::function<void(TByteSink&)>& write)
{
    std::string text;
    TStringSink sink(text);
    write(sink);
    return text;
}

// What a box said, and where the field's caret (or selection) stands once it is closed.
struct TShownError {
    // Text is left empty when the modal that appeared was not a QMessageBox, so a wrong kind of
    // dialog fails the comparison instead of crashing.
    QString Text;
    // SelLength is 0 when the field has no selection, and SelStart then holds the caret. For
    // "(011)" that is 5 and 0; a selected bad character such as the '#' in "A#B" gives 1 and 1.
    int SelStart = -1, SelLength = -1;
};

// TField: a QLineEdit, or the main window's own expression box.
template <class TField>
TShownError WhenErrorBox(TField* field, const std::function<void()>& action)
{
    // The result is filled by reference: the box's text inside the modal handler, and the caret or
    // selection after action() returns.
    TShownError shown;
    // The handler is set up before action() runs, because the box is modal and blocks inside
    // action() until its Ok button is clicked here.
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        shown.Text = box ? box->text() : QString();
        if (box)
            box->button(QMessageBox::Ok)->click();
    });
    // Caret and selection are read only after the box has closed, which is the state the user is
    // left with.
    action();
    shown.SelStart = int(field->hasSelectedText() ? field->selectionStart() : field->cursorPosition());
    shown.SelLength = int(field->hasSelectedText() ? field->selectionLength() : 0);
    return shown;
}

}  // namespace

// QTest runs each private slot as one test, and a slot named with "_data" supplies the rows for
// the slot of the same name. W, Open, OpenOn and Build come from the fixture and drive the main
// window.
class TAnalysisWindowTest : public TMainWindowFixture {
    Q_OBJECT

    static void WaitIdle(TFormPanel* panel)
    {
        // Panels compute in the background. This polls the event loop for up to 20 seconds until
        // the panel is idle, so that its text, clipboard copy or saved file is complete before it
        // is read.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->IsBusy(), 20000);
    }

private slots:
    // The analysis button works even on text that does not parse ("A&"). The window then opens
    // without a function, shows its no-function page, and puts focus in the vector field.
    void buttonIsAlwaysEnabledAndOpensOnNoFunction()
    {
        QVERIFY(W->btnAnalysis->isEnabled());
        W->edExpression->setText(QStringLiteral("A&"));
        QVERIFY(W->btnAnalysis->isEnabled());
        TAnalysisWindow* window = Open();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QVERIFY(!window->Function());
        QCOMPARE(window->Pages->currentWidget(), window->lblNoFunction);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->edVector));
        // Not modal: the main window still takes commands.
        Build(QStringLiteral("A|B"));
        // Build on the main window reaches the open window at once, which shows the window does
        // not block the main window.
        QVERIFY(window->Function());
    }

    void followsEveryCalculate()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"));
        // QCOMPARE on shared_ptr compares the pointers, so the window holds the main model's own
        // table and not a copy of its values.
        QCOMPARE(window->Function()->Table, W->TableModel()->Table());
        QCOMPARE(window->Tabs->currentWidget(), window->Properties);
        // A&B is true on 1 of its 4 rows; after rebuilding, A|B|C is true on 7 of 8.
        QVERIFY(window->Properties->Text->toPlainText().contains(QStringLiteral("на которых f = 1: 1 из")));
        Build(QStringLiteral("A|B|C"));
        QCOMPARE(window->Function()->Table, W->TableModel()->Table());
        QCOMPARE(window->Function()->Table->VariableLetters(), std::string("ABC"));
        QVERIFY(window->Properties->Text->toPlainText().contains(QStringLiteral("на которых f = 1: 7 из")));
        QVERIFY(window->lblFunction->FullText().contains(QStringLiteral("A|B|C")));
        // A second click raises the same window.
        QCOMPARE(Open(), window);
    }

    void staleNote()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"));
        QVERIFY(!window->lblStale->isVisibleTo(window));
        // Editing the expression without Calculate shows the stale note but keeps the old table.
        W->edExpression->setText(QStringLiteral("A&B|C"));
        QVERIFY(window->lblStale->isVisibleTo(window));
        QVERIFY(window->IsStale());
        // The shown table stays until the next Calculate.
        QCOMPARE(window->Function()->Table->VariableLetters(), std::string("AB"));
        // A real mouse click on Calculate, at a point inside the button, rebuilds the table and
        // clears the note.
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QVERIFY(!window->lblStale->isVisibleTo(window));
        QCOMPARE(window->Function()->Table->VariableLetters(), std::string("ABC"));
        // The button on an edited text: no function.
        W->edExpression->setText(QStringLiteral("A"));
        Open();
        QVERIFY(!window->Function());
    }

    void closesWithTheMainWindow()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A"));
        QVERIFY(window->isVisible());
        // Closing the main window must hide the analysis window as well.
        W->close();
        QVERIFY(!window->isVisible());
    }

    void vectorTypedIn()
    {
        TAnalysisWindow* window = Open();
        // The typed vector contains parentheses and a space. It must give the same letters and
        // result words as the core's reading of the bare digits "01101001", which is 8 values and
        // so 3 variables.
        QTest::keyClicks(window->edVector, QStringLiteral("(0110 1001)"));
        QTest::keyClick(window->edVector, Qt::Key_Return);
        QVERIFY(window->Function());
        QVERIFY(window->Function()->IsVector);
        const auto expected = Load("01101001");
        QCOMPARE(window->Function()->Table->VariableLetters(), expected->VariableLetters());
        QCOMPARE(window->Function()->Table->ResultWords(), expected->ResultWords());
        // A vector is not the main window's table: edits there leave it be.
        W->edExpression->setText(QStringLiteral("B"));
        QVERIFY(!window->IsStale());

        // A length of 3 is not a power of two. The error box names the length, and the caret is
        // left after the third character.
        window->edVector->setText(QStringLiteral("011"));
        const TShownError shown = WhenErrorBox(window->edVector, [&] { window->AnalyseVector(); });
        QCOMPARE(shown.Text, QStringLiteral("Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не 3."));
        QCOMPARE(shown.SelStart, 3);
        QVERIFY(window->Function()->IsVector);  // the last accepted function stays
    }

    // Each row gives an input for the vector field (an expression or a vector) and the status word
    // the properties text must show for it.
    void properties_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("status");
        QTest::newRow("majority") << "A&B|A&C|B&C" << "выполнима";
        QTest::newRow("parity") << "A^B^C" << "выполнима";
        QTest::newRow("planted fictitious") << "!A&C&(B|!B)" << "выполнима";
        QTest::newRow("tautology") << "A|!A" << "тождественно истинна";
        QTest::newRow("contradiction") << "A&!A&B" << "тождественно ложна";
        QTest::newRow("vector") << "(0001 0111)" << "выполнима";
    }

    void properties()
    {
        QFETCH(QString, input);
        QFETCH(QString, status);
        TAnalysisWindow* window = Open();
        window->edVector->setText(input);
        window->AnalyseVector();
        QVERIFY(window->Function());
        const TTruthTable& table = *window->Function()->Table;
        // The core's analysis of the same table is the reference for every line checked below.
        const TFunctionProperties p = AnalyseFunction(table);
        const int n = table.VariableCount();
        const QString text = window->Properties->Text->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("Функция ") + status + QLatin1Char('.')), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("на которых f = 1: %1 из").arg(p.TrueRows)));
        // Names for failure messages, in the same order as the indices of p.Post.In.
        const char* const classes[] = {"T0", "T1", "S", "M", "L"};
        // The witness line shown when f lies outside a class. T₀ uses row 0; T₁ uses the all-ones
        // row (1<<n)-1, which is 7 for n=3. S pairs a row with its complement ((1<<n)-1)&~row, so
        // row 1 pairs with row 6 for n=3. M uses the core's low and high rows. For L only the
        // prefix is checked.
        const QString witnessOf[] = {QStringLiteral("f \u2209 T\u2080: f%1 = 1").arg(RowTuple(0, n)),
                                     QStringLiteral("f \u2209 T\u2081: f%1 = 0").arg(RowTuple((1u << n) - 1, n)),
                                     QStringLiteral("f \u2209 S: f%1 = f%2").arg(RowTuple(p.Post.SelfDualRow, n),
                                                                               RowTuple(((1u << n) - 1) & ~p.Post.SelfDualRow, n)),
                                     QStringLiteral("f \u2209 M: %1 \u227C %2").arg(RowTuple(p.Post.MonotoneLow, n),
                                                                                 RowTuple(p.Post.MonotoneHigh, n)),
                                     QStringLiteral("f \u2209 L: ")};
        // The subscripts are Unicode's, so that a copy keeps them.
        for (int c = 0; c < kPostClassCount; ++c)
            QVERIFY2(text.contains(witnessOf[c]) == !p.Post.In[c], classes[c]);
        // The degree line is checked only when the core reports a degree of zero or more.
        if (p.AnfDegree >= 0)
            QVERIFY(text.contains(QStringLiteral("Степень полинома Жегалкина: %1").arg(p.AnfDegree)));
        // The dual's vector is the core's dual table.
        std::string dual;
        // The dual table's value vector is written by the core and grouped with GroupedVector
        // before the window's text is searched for it.
        TStringSink sink(dual);
        WriteValueVector(DualTable(table), sink);
        QVERIFY(text.contains(QStringLiteral("вектор значений: ") + GroupedVector(FromUtf8(dual))));
    }

    // Rows of the completeness table hold Post-class columns at 1 + c, each "+" or U+2212 as the
    // core's PostMembership decides.
    void completeness()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"));
        window->Tabs->setCurrentWidget(window->Completeness);
        TCompletenessTab* tab = window->Completeness;
        // A&B on its own keeps 0 on row 0 and 1 on the all-ones row and is monotone, so the
        // verdict lists T₀, T₁ and M.
        QCOMPARE(tab->lblVerdict->text(), QStringLiteral("система неполна: все функции лежат в T\u2080, T\u2081, M"));
        // Keys typed into the field come out in upper case: "!a" becomes "!A".
        QTest::keyClicks(tab->edFunction, QStringLiteral("!a"));
        QCOMPARE(tab->edFunction->text(), QStringLiteral("!A"));
        tab->AddFunction();
        QCOMPARE(tab->Table->rowCount(), 2);
        const TPostMembership post = PostMembership(*Load("!A"), TZhegalkinPolynomial(*Load("!A")));
        for (int c = 0; c < kPostClassCount; ++c)
            QCOMPARE(tab->Table->item(1, 1 + c)->text(), post.In[c] ? QStringLiteral("+") : QStringLiteral("\u2212"));
        // Adding !A takes the system out of every listed class, so the verdict turns to complete.
        QCOMPARE(tab->lblVerdict->text(), QStringLiteral("система полна"));
        tab->Table->selectRow(1);
        tab->RemoveSelected();
        QCOMPARE(tab->Table->rowCount(), 1);

        // An incomplete "A|" brings up an error box with the caret at its end, 2, and no row is
        // added.
        tab->edFunction->setText(QStringLiteral("A|"));
        const TShownError shown = WhenErrorBox(tab->edFunction, [&] { tab->AddFunction(); });
        QVERIFY(!shown.Text.isEmpty());
        QCOMPARE(shown.SelStart, 2);
        QCOMPARE(tab->Table->rowCount(), 1);
    }

    void forms()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&!B|C"));
        window->Tabs->setCurrentWidget(window->Forms);
        TFormsTab* forms = window->Forms;
        const auto table = W->TableModel()->Table();
        // Pairs each panel with the core call that writes its form, so the expected text can be
        // made in any notation.
        struct TCase {
            TFormPanel* Panel;
            std::function<void(TNotation, TByteSink&)> Write;
        };
        // The perfect DNF and CNF come from WritePerfectForm, and the ANF from the core's
        // Zhegalkin polynomial over the table's letters.
        const TCase cases[] = {
            {forms->Pdnf, [&](TNotation k, TByteSink& s) { WritePerfectForm(*table, TFormKind::Dnf, k, s); }},
            {forms->Pcnf, [&](TNotation k, TByteSink& s) { WritePerfectForm(*table, TFormKind::Cnf, k, s); }},
            {forms->Anf, [&](TNotation k, TByteSink& s) { TZhegalkinPolynomial(*table).Write(k, table->VariableLetters(), s); }},
        };
        for (const TCase& c : cases) {
            // Each panel has to finish before its text is read.
            WaitIdle(c.Panel);
            // The core's ¬X, overlined.
            QString unicode = FromUtf8(Written([&](TByteSink& s) { c.Write(TNotation::Unicode, s); }));
            unicode.replace(QRegularExpression(QStringLiteral("\u00AC([A-Z])")), QStringLiteral("\\1\u0304"));
            QCOMPARE(c.Panel->Text->toPlainText(), unicode);
        }
        // The PDNF has one conjunction per true row, so its title count equals the core's
        // TrueCount.
        QVERIFY(forms->Pdnf->lblTitle->text().contains(QStringLiteral("конъюнкций: %1").arg(table->TrueCount())));

        // The directory and the file written into it are removed when dir goes out of scope.
        QTemporaryDir dir;
        // The combo's item data is the notation as an int. For each notation, the PCNF copied and
        // the PCNF saved must equal the core's text; the file has one trailing newline added.
        for (const TNotation notation : {TNotation::Kestravin, TNotation::Latex}) {
            forms->cbNotation->setCurrentIndex(forms->cbNotation->findData(int(notation)));
            const std::string expected = Written([&](TByteSink& s) { cases[1].Write(notation, s); });
            // Clearing the clipboard first means QTRY_COMPARE can only pass on the text from this
            // Copy.
            QGuiApplication::clipboard()->clear();
            forms->Pcnf->Copy();
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), FromUtf8(expected));
            const QString path = dir.filePath(QStringLiteral("pcnf.txt"));
            forms->Pcnf->SaveTo(path);
            WaitIdle(forms->Pcnf);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll().toStdString(), expected + "\n");
        }
    }

    // The parity of 12 variables is true on 2^11 = 2048 rows, so the PDNF has 2048 conjunctions.
    // The panel shows the first 1000, joined by 999 " ∨ " separators, and ends with "… ещё 1048",
    // since 2048 − 1000 = 1048.
    void longFormShowsItsFirstThousandTerms()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A^B^C^D^E^F^G^H^I^J^K^L"));
        window->Tabs->setCurrentWidget(window->Forms);
        TFormPanel* pdnf = window->Forms->Pdnf;
        WaitIdle(pdnf);
        const QString text = pdnf->Text->toPlainText();
        QVERIFY(text.endsWith(QStringLiteral("\u2026 ещё 1048")));
        QCOMPARE(text.count(QStringLiteral(" \u2228 ")), 999 + 0);
    }

    void minimalFormsAreTheCores()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|A&C|B&C|!A&!B&!C&D"));
        window->Tabs->setCurrentWidget(window->Forms);
        TFormsTab* forms = window->Forms;
        const auto table = W->TableModel()->Table();
        struct TCase {
            TFormPanel* Panel;
            TMinimalForm Form;
            TFormKind Kind;
        };
        // The reference forms are the core's own minimal DNF and CNF, found with a default
        // TSearchControl.
        const TCase cases[] = {{forms->Mdnf, MinimalDnf(*table, TSearchControl()), TFormKind::Dnf},
                               {forms->Mcnf, MinimalCnf(*table, TSearchControl()), TFormKind::Cnf}};
        for (const TCase& c : cases) {
            // The panel must first hide its progress bar and then be idle before its note and copy
            // are read.
            QTRY_VERIFY_WITH_TIMEOUT(!c.Panel->Progress->isVisible(), 20000);
            WaitIdle(c.Panel);
            // The core proves minimality for this function, so the panel's note must say it is
            // proven and give the same literal count.
            QVERIFY(c.Form.Proven);
            QCOMPARE(c.Panel->lblNote->text(), QStringLiteral("минимальность доказана (литералов: %1)").arg(c.Form.Literals));
            // The expected text is rebuilt term by term from the core's cubes in the default
            // notation and compared with the clipboard.
            const std::string expected = Written([&](TByteSink& sink) {
                TFormWriter writer(c.Kind, TNotation::Kestravin, table->VariableLetters(), sink);
                for (const TCube& term : c.Form.Terms)
                    writer.Term(term);
                writer.Finish();
            });
            QGuiApplication::clipboard()->clear();
            c.Panel->Copy();
            QTRY_COMPARE(QGuiApplication::clipboard()->text(), FromUtf8(expected));
        }
        // The abbreviated DNF: every prime implicant.
        QTRY_VERIFY_WITH_TIMEOUT(!forms->Primes->Progress->isVisible(), 20000);
        // Counts the primes through the core's enumerator. The callback returns true after each
        // prime, and the -1 argument is passed as the call stands. The Primes title must end with
        // this count.
        std::uint64_t primes = 0;
        ForEachPrime(table->ResultWords(), table->VariableCount(), -1, [&](const TCube&) { return ++primes, true; });
        QVERIFY(forms->Primes->lblTitle->text().endsWith(QStringLiteral("простых импликант: %1").arg(primes)));
    }

    void longMinimisationIsCancelled()
    {
        // A pseudo-random function of 14 variables: far from proven in a moment.
        QString digits;
        // A fixed seed makes this linear congruential sequence, and so the function, the same on
        // every run.
        std::uint64_t state = 12345;
        // 1 << 14 = 16384 values make a vector of 14 variables. Each value is taken from bit 62 of
        // the state.
        for (int i = 0; i < (1 << 14); ++i) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            digits += (state >> 62) & 1 ? QLatin1Char('1') : QLatin1Char('0');
        }
        TAnalysisWindow* window = Open();
        window->edVector->setText(digits);
        window->AnalyseVector();
        window->Tabs->setCurrentWidget(window->Forms);
        const auto table = window->Function()->Table;
        TFormPanel* mdnf = window->Forms->Mdnf;
        TFormPanel* mcnf = window->Forms->Mcnf;
        // Right after analysis the minimal DNF search is still running, with its progress bar and
        // Cancel button shown.
        QVERIFY(mdnf->Progress->isVisible());
        QVERIFY(mdnf->btnCancel->isVisible());
        // After 300 ms the tabs are switched away and back while the search runs; the progress bar
        // still showing means the window kept handling events.
        QTest::qWait(300);
        // The window answers while the search runs.
        window->Tabs->setCurrentWidget(window->Properties);
        window->Tabs->setCurrentWidget(window->Forms);
        QVERIFY(mdnf->Progress->isVisible());

        // Cancel ends each search with its best form so far, labelled as not
        // proven, and the next search starts. The Cancel comes a second into
        // the search for a cover (one LP solve there takes seconds), and the
        // wait is well inside the time limit: a Cancel that went unheard would
        // show nothing by then.
        const QString cancelled = QStringLiteral("поиск отменён, показана лучшая найденная форма; минимальность не доказана: ");
        for (TFormPanel* panel : {mdnf, mcnf}) {
            QTRY_VERIFY(panel->btnCancel->isVisible());
            // The note has up to 5 seconds to show that the cover search has begun. Cancel is
            // clicked one second later.
            QTRY_VERIFY_WITH_TIMEOUT(panel->lblNote->text().startsWith(QStringLiteral("поиск покрытия")), 5000);
            QTest::qWait(1000);
            QTest::mouseClick(panel->btnCancel, Qt::LeftButton);
            // Cancel must be heard within 3 seconds. The progress bar goes away and Copy stays
            // enabled for the best form found so far.
            QTRY_VERIFY_WITH_TIMEOUT(panel->lblNote->text().startsWith(cancelled), 3000);
            QVERIFY(!panel->Progress->isVisible());
            QVERIFY(panel->btnCopy->isEnabled());
            // The form shown is a form of the function, whatever its length.
            WaitIdle(panel);
            QGuiApplication::clipboard()->clear();
            panel->Copy();
            QTRY_VERIFY(!QGuiApplication::clipboard()->text().isEmpty());
            const std::string copied = QGuiApplication::clipboard()->text().toStdString();
            // The copied form is read back by the core. It must have the same letters and the same
            // result words as the analysed table, that is, the same function.
            const TFunctionInput read = LoadFunction(copied, TGlyphMode::Digits);
            QVERIFY(read.Accepted);
            QCOMPARE(read.Table->VariableLetters(), table->VariableLetters());
            QVERIFY(read.Table->ResultWords() == table->ResultWords());
        }
        // The count of the primes follows.
        QTRY_VERIFY_WITH_TIMEOUT(window->Forms->Primes->btnCopy->isEnabled(), 20000);
    }

    void primesCountIsCancelled()
    {
        // A pseudo-random function of 22 variables: its prime implicants take
        // seconds to count.
        QString digits(1 << 22, QLatin1Char('0'));
        // Same generator as in the 14-variable test, with another seed. 1 << 22 = 4194304 digits,
        // all starting as '0', make 22 variables.
        std::uint64_t state = 777;
        for (QChar& digit : digits) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            if ((state >> 62) & 1)
                digit = QLatin1Char('1');
        }
        TAnalysisWindow* window = Open();
        window->edVector->setText(digits);
        window->AnalyseVector();
        window->Tabs->setCurrentWidget(window->Forms);
        TFormsTab* forms = window->Forms;
        // Both minimal-form searches are cancelled first, so that the count of primes, which
        // follows them, starts soon.
        for (TFormPanel* panel : {forms->Mdnf, forms->Mcnf}) {
            QTRY_VERIFY(panel->btnCancel->isVisible());
            QTest::mouseClick(panel->btnCancel, Qt::LeftButton);
        }
        TFormPanel* primes = forms->Primes;
        // The prime count gets up to 5 seconds to start, runs for 100 ms, and is then cancelled.
        QTRY_VERIFY_WITH_TIMEOUT(primes->btnCancel->isVisible(), 5000);
        QTest::qWait(100);
        QTest::mouseClick(primes->btnCancel, Qt::LeftButton);
        // The count so far, said to be one, well before the count's limit.
        const QRegularExpression note(QStringLiteral("^подсчёт отменён: простых импликант не менее (\\d+)$"));
        QTRY_VERIFY_WITH_TIMEOUT(note.match(primes->lblNote->text()).hasMatch(), 3000);
        const QString count = note.match(primes->lblNote->text()).captured(1);
        QVERIFY(count.toULongLong() > 0);
        QVERIFY(primes->lblTitle->text().endsWith(QStringLiteral("простых импликант: не менее ") + count));
        QVERIFY(primes->btnCopy->isEnabled());
    }

    // Pairs cover an inequivalent pair, a De Morgan identity, a second function with letters the
    // first lacks, and a bare vector.
    void comparison_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("differ") << "A&(B|C)" << "A&B|C";
        QTest::newRow("De Morgan") << "!(A&B)" << "!A|!B";
        QTest::newRow("other letters") << "A" << "A&(B|!B)|C&!C";
        QTest::newRow("vector") << "A^B" << "(0110)";
    }

    void comparison()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        TAnalysisWindow* window = OpenOn(first);
        window->Tabs->setCurrentWidget(window->Comparison);
        window->Comparison->edSecond->setText(second);
        window->Comparison->Compare();
        // The reference is built apart from the window. Spaces are dropped and the "(0110)" row
        // becomes "0110" for Load. Both tables are then extended to the union of their letters
        // before the core compares them.
        const auto a = W->TableModel()->Table();
        QByteArray secondText = second.toUtf8();
        secondText.replace(" ", "").replace("(0110)", "0110");
        const auto b = Load(secondText.constData());
        const std::string letters = LetterUnion(a->VariableLetters(), b->VariableLetters());
        const TEquivalence e = CompareFunctions(ExtendTable(*a, letters), ExtendTable(*b, letters));
        const QString text = window->Comparison->Result->toPlainText();
        // "не равносильны" appears exactly when the core finds the two functions not equivalent.
        QCOMPARE(text.contains(QStringLiteral("не равносильны")), !e.Equivalent);
        if (!e.Equivalent) {
            // For inequivalent pairs, the count of differing rows and the first differing row,
            // with f's and g's values on it, must match the core.
            QVERIFY(text.contains(QStringLiteral("на которых они различаются: %1.").arg(e.DifferingRows)));
            QVERIFY(text.contains(QStringLiteral("%1; на нём f = %2, g = %3")
                                      .arg(RowTuple(e.FirstDifference, int(letters.size())))
                                      .arg(int(e.FirstValue))
                                      .arg(int(e.SecondValue))));
        }
        // Both implication answers are shown, equivalent or not.
        QVERIFY(text.contains(QStringLiteral("(f влечёт g): %1").arg(e.FirstImpliesSecond ? "да" : "нет")));
        QVERIFY(text.contains(QStringLiteral("(g влечёт f): %1").arg(e.SecondImpliesFirst ? "да" : "нет")));
    }

    // The messages number positions from 1, while the field's selection counts from 0. "A#B" at
    // position 2 selects index 1 with length 1; "0110A" at position 5 selects index 4. "(011)"
    // selects nothing and leaves the caret at the end, 5.
    void comparisonErrorsPlaceTheCaret_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::newRow("rejected character") << "A#B" << "Недопустимый символ в позиции 2." << 1 << 1;
        QTest::newRow("letter in a vector") << "0110A" << "Вектор значений состоит только из цифр 0 и 1: недопустимый символ в позиции 5." << 4 << 1;
        QTest::newRow("vector length") << "(011)" << "Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не 3." << 5 << 0;
    }

    void comparisonErrorsPlaceTheCaret()
    {
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        TAnalysisWindow* window = OpenOn(QStringLiteral("A"));
        window->Tabs->setCurrentWidget(window->Comparison);
        TFieldEdit* field = window->Comparison->edSecond;
        field->setText(second);
        const TShownError shown = WhenErrorBox(field, [&] { window->Comparison->Compare(); });
        QCOMPARE(shown.Text, message);
        QCOMPARE(shown.SelStart, selStart);
        QCOMPARE(shown.SelLength, selLength);
        // A failed Compare leaves the result area empty.
        QVERIFY(window->Comparison->Result->toPlainText().isEmpty());
    }

    // The switch follows the main window's language and serves every field;
    // a textbook function keeps its names; AB in the program's language gets its note.
    void textbookNotationInTheAnalysisWindow()
    {
        // In the program's own notation "AB" is read as A, so the window shows the note, and the
        // table has the two variables A and C.
        Build(QStringLiteral("AB&C"));
        TAnalysisWindow* window = Open();
        QVERIFY(!window->TextbookSyntax());
        QVERIFY(window->lblIdentifierNote->isVisibleTo(window));
        QCOMPARE(window->lblIdentifierNote->text(),
                 QStringLiteral("AB читается как A: имя переменной — её первая буква. Для произведения напишите A&B "
                                "или выберите учебную запись."));

        W->TextbookSyntax->trigger();  // Calculate again, in the textbook notation: AB is A ∧ B now
        // After the switch, AB&C gives three variables A, B and C.
        QCOMPARE(W->TableModel()->Table()->VariableCount(), 3);
        QVERIFY(window->TextbookSyntax());
        QVERIFY(!window->lblIdentifierNote->isVisibleTo(window));
        QCOMPARE(window->lblReading->text(), QStringLiteral("Прочитано как: A ∧ B ∧ C"));
        QVERIFY(window->Properties->Text->toPlainText().contains(QStringLiteral("Существенные переменные: A, B, C.")));

        // The vector field reads the notation too, names and all.
        window->edVector->setText(QStringLiteral("f(x₁, x₂) = x₁ → x₂"));
        window->AnalyseVector();
        // Textbook input keeps the subscripted names as variable names instead of mapping them to
        // letters.
        QCOMPARE(window->Function()->Table->VariableNames(), (std::vector<std::string>{"x₁", "x₂"}));
        QVERIFY(window->lblFunction->text().startsWith(QStringLiteral("f(x₁, x₂) = ")));
        QCOMPARE(window->lblReading->text(), QStringLiteral("Прочитано как: x₁ → x₂"));
        window->Tabs->setCurrentWidget(window->Properties);
        QVERIFY(window->Properties->Text->toPlainText().contains(QStringLiteral("Фиктивные переменные: нет.")));

        // Comparison matches variables by name: x1 is x₁.
        window->Tabs->setCurrentWidget(window->Comparison);
        // x₁ → x₂ is the same function as x₂ ∨ ¬x₁. Here x1 and x2 are typed with plain digits and
        // must match x₁ and x₂ by name.
        window->Comparison->edSecond->setText(QStringLiteral("x2 ∨ ¬x1"));
        window->Comparison->Compare();
        const QString compared = window->Comparison->Result->toPlainText();
        QVERIFY2(compared.contains(QStringLiteral("над переменными x₁, x₂")), qPrintable(compared));
        // "равносильны" is checked together with the absence of "не равносильны", because the
        // second text contains the first.
        QVERIFY2(compared.contains(QStringLiteral("равносильны")) && !compared.contains(QStringLiteral("не равносильны")),
                 qPrintable(compared));

        // Lower case stays lower case in every field while the switch says so.
        QTest::keyClicks(window->Comparison->edSecond, QStringLiteral("y"));
        QVERIFY(window->Comparison->edSecond->text().endsWith(QLatin1Char('y')));
        // Under index 0 of the switch, a typed y becomes Y, while before the switch it stayed y.
        window->cmbSyntax->setCurrentIndex(0);
        QTest::keyClicks(window->Comparison->edSecond, QStringLiteral("y"));
        QVERIFY(window->Comparison->edSecond->text().endsWith(QLatin1Char('Y')));
    }

    void comparisonSyntaxErrorAsCalculate()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A"));
        window->Tabs->setCurrentWidget(window->Comparison);
        TFieldEdit* field = window->Comparison->edSecond;
        field->setText(QStringLiteral("A&"));
        const TShownError shown = WhenErrorBox(field, [&] { window->Comparison->Compare(); });
        // The same message and caret as Calculate of the same text.
        TShownError calculated;
        W->edExpression->setText(QStringLiteral("A&"));
        // Calls the main window's Calculate handler directly on the same text, so both error boxes
        // can be compared.
        calculated = WhenErrorBox(W->edExpression, [&] { W->btnCalculateClick(W->btnCalculate); });
        QCOMPARE(shown.Text, calculated.Text);
        QCOMPARE(shown.SelStart, calculated.SelStart);
        // For "A&" the caret stands at the end, 2.
        QCOMPARE(shown.SelStart, 2);
    }

    void rows()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A^B^C"));
        window->Tabs->setCurrentWidget(window->RowSet);
        TRowSetTab* tab = window->RowSet;
        const TTruthTable& table = *W->TableModel()->Table();
        // The rows of each value are listed in ascending order from ValueAt over the 8 rows. For
        // A^B^C the true rows are 1, 2, 4 and 7, and the model must give them in that order.
        for (const bool value : {true, false}) {
            (value ? tab->rbTrue : tab->rbFalse)->setChecked(true);
            std::vector<std::uint64_t> expected;
            for (std::uint64_t row = 0; row < 8; ++row)
                if (ValueAt(table, row) == value)
                    expected.push_back(row);
            QCOMPARE(tab->Model->Count(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k)
                QCOMPARE(tab->Model->RowOf(k), expected[k]);
        }
        tab->rbTrue->setChecked(true);
        // The filter A keeps the true rows where A is 1, that is rows 4 and 7, which is the same
        // count as the core's TrueCount of (A^B^C)&A.
        QTest::keyClicks(tab->edFilter, QStringLiteral("a"));
        tab->ApplyFilter();
        QCOMPARE(tab->Model->Count(), Load("(A^B^C)&A")->TrueCount());
        QCOMPARE(tab->Model->RowOf(0), std::uint64_t{4});  // (1,0,0)

        // D is not a variable here. The caret goes to D's index, 2, and the row set falls back to
        // all true rows.
        tab->edFilter->setText(QStringLiteral("A&D"));
        const TShownError shown = WhenErrorBox(tab->edFilter, [&] { tab->ApplyFilter(); });
        QCOMPARE(shown.Text, QStringLiteral("Буквы D нет среди переменных функции."));
        QCOMPARE(shown.SelStart, 2);
        // A filter that fails leaves every row of the function, not the last filter's.
        QCOMPARE(tab->Model->Count(), table.TrueCount());
    }

    // The conjunction of all 26 letters is false on every row but the last, which is 2^26 − 1 =
    // 67108863 rows.
    void rowsReachTheLastOf26Variables()
    {
        QString text;
        for (char c = 'A'; c <= 'Z'; ++c)
            text += (c == 'A' ? QString() : QStringLiteral("&")) + QLatin1Char(c);
        TAnalysisWindow* window = OpenOn(text);
        window->Tabs->setCurrentWidget(window->RowSet);
        TRowSetTab* tab = window->RowSet;
        tab->rbFalse->setChecked(true);
        const std::uint64_t count = (std::uint64_t{1} << 26) - 1;
        QCOMPARE(tab->Model->Count(), count);
        // The grid has one more row than the model.
        QCOMPARE(tab->Grid->RowCount(), int(count + 1));
        // Since only the all-ones row is true, the false rows are 0 to count − 1 in order, and
        // model entry k is row k.
        QCOMPARE(tab->Model->RowOf(count - 1), count - 1);
        // The last grid row shows model entry count − 1, row 67108862. That row is even, so its
        // last column, Z, is 0: the tuple (1,…,1,0).
        tab->Grid->SetCurrent(0, int(count));
        QCOMPARE(tab->Grid->Cells(0, int(count)), QStringLiteral("67108862"));  // numbered from 0
        QCOMPARE(tab->Grid->Cells(26, int(count)), QStringLiteral("0"));  // Z of (1,…,1,0)
    }

    // One row for each variable count from 1 to 6.
    void karnaughPlacesCellsInGrayOrder_data()
    {
        QTest::addColumn<QString>("input");
        for (const char* input : {"A", "A&B", "A&B|C", "A&B|C&D", "A&B|C&D|E", "A&B|C&D|E&F"})
            QTest::newRow(input) << input;
    }

    void karnaughPlacesCellsInGrayOrder()
    {
        QFETCH(QString, input);
        TAnalysisWindow* window = OpenOn(input);
        window->Tabs->setCurrentWidget(window->Karnaugh);
        const TKarnaughMap* map = window->Karnaugh->Map;
        const int n = W->TableModel()->Table()->VariableCount();
        QVERIFY(window->Karnaugh->Scroll->isVisibleTo(window));
        // Neighbouring cells of one block differ in exactly one variable.
        QSet<QPair<int, int>> places;
        // Each truth-table row must have a non-empty cell, and its position is collected to check
        // later that no two rows share one.
        for (std::uint64_t row = 0; row < (1u << n); ++row) {
            const QRect cell = map->CellRect(row);
            QVERIFY(!cell.isEmpty());
            places.insert({cell.x(), cell.y()});
            for (std::uint64_t other = 0; other < (1u << n); ++other) {
                const QRect near = map->CellRect(other);
                // Two cells count as neighbours when they share a y and are one cell width apart,
                // or share an x and are one cell height apart. Their rows must then differ in one
                // bit; for example, rows 2 and 3 have xor 1.
                const bool adjacent = (near.y() == cell.y() && qAbs(near.x() - cell.x()) == cell.width()) ||
                                      (near.x() == cell.x() && qAbs(near.y() - cell.y()) == cell.height());
                if (adjacent)
                    QCOMPARE(__builtin_popcountll(row ^ other), 1);
            }
        }
        // 2^n distinct positions means every row has a cell of its own.
        QCOMPARE(places.size(), 1 << n);
    }

    void karnaughGroupsAreTheMinimalForms()
    {
        // The map's groups for DNF must equal the terms of the core's minimal DNF. Checking the
        // CNF radio switches the groups to the core's minimal CNF.
        TAnalysisWindow* window = OpenOn(QStringLiteral("!B&!D | C&D | A&B&!C"));
        window->Tabs->setCurrentWidget(window->Karnaugh);
        const auto table = W->TableModel()->Table();
        QCOMPARE(window->Karnaugh->Map->Groups(), MinimalDnf(*table, TSearchControl()).Terms);
        window->Karnaugh->rbCnf->setChecked(true);
        QCOMPARE(window->Karnaugh->Map->Groups(), MinimalCnf(*table, TSearchControl()).Terms);
    }

    void karnaughAboveSixVariablesAndSaving()
    {
        // Seven variables is outside the map's 1 to 6: the scroll area is hidden and the note
        // states the range.
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B&C&D&E&F&G"));
        window->Tabs->setCurrentWidget(window->Karnaugh);
        QVERIFY(!window->Karnaugh->Scroll->isVisibleTo(window));
        QVERIFY(window->Karnaugh->lblNote->text().contains(QStringLiteral("от 1 до 6 переменных")));

        // A three-variable function is built so that the map has cells to save.
        Build(QStringLiteral("A&B|C"));
        QTemporaryDir dir;
        QVERIFY(window->Karnaugh->Map->SavePng(dir.filePath(QStringLiteral("map.png"))));
        QVERIFY(window->Karnaugh->Map->SaveSvg(dir.filePath(QStringLiteral("map.svg"))));
        QImage image(dir.filePath(QStringLiteral("map.png")));
        // At 300 dpi by default: the screen's picture scaled by 300/96, its resolution recorded.
        QCOMPARE(image.size(), (QSizeF(window->Karnaugh->Map->sizeHint()) * (300.0 / 96)).toSize());
        QCOMPARE(image.dotsPerMeterX(), 11811);
        QFile svg(dir.filePath(QStringLiteral("map.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        // Only checks that the saved file contains an svg element.
        QVERIFY(svg.readAll().contains("<svg"));
    }
};

// QTEST_MAIN creates the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TAnalysisWindowTest)
#include "AnalysisWindowTest.moc"
