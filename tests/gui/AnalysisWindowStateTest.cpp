// The analysis window as a careful user finds it: every tab shows the current
// function or nothing, status lines go with their result, input fields take
// any text, faults are pointed at where they are, and the small words and
// keys are right. Offscreen, with the real main window and real widgets.
#include "analysis/AnalysisWindow.h"
#include "analysis/tabs/ComparisonTab.h"
#include "analysis/tabs/CompletenessTab.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ExpressionEdit.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/FormsTab.h"
#include "analysis/tabs/KarnaughMap.h"
#include "analysis/tabs/KarnaughTab.h"
#include "minimise/Minimizer.h"
#include "analysis/tabs/PropertiesTab.h"
#include "analysis/tabs/RowSetModel.h"
#include "analysis/tabs/RowSetTab.h"
#include "widgets/StringGrid.h"
#include "table/TruthTable.h"
#include "main/TruthTableModel.h"
#include "MainWindowFixture.h"
#include "main/frmKestravinMain.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Every modal box that comes up while it lives: its text, then closed with OK.
class TBoxWatch {
public:
    TBoxWatch()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Texts << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        FTimer.start(10);
    }
    QStringList Texts;

private:
    QTimer FTimer;
};

QString Letters(char last, const char* joiner)
{
    QString text;
    for (char c = 'A'; c <= last; ++c)
        text += (c == 'A' ? QString() : QString::fromLatin1(joiner)) + QLatin1Char(c);
    return text;
}

}  // namespace

class TAnalysisWindowStateTest : public TMainWindowFixture {
    Q_OBJECT

    static void WaitIdle(TFormPanel* panel) { QTRY_VERIFY_WITH_TIMEOUT(!panel->IsBusy(), 20000); }

    // Shortcuts act in the active window: once the events of earlier clicks
    // (which may activate another) are through.
    static bool Activate(QWidget* window)
    {
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(20);
            window->activateWindow();
            if (QTest::qWaitForWindowActive(window, 200) && QApplication::activeWindow() == window) {
                QTest::qWait(20);
                if (QApplication::activeWindow() == window)
                    return true;
            }
        }
        return false;
    }

private slots:
    // A filter that no longer fits the next function is cleared with a note,
    // and the list is the new function's.
    void rowFilterThatNoLongerFitsIsDroppedQuietly_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("note");
        QTest::newRow("a letter the new function lacks") << "A&B&!Z" << "буквы Z нет среди переменных функции";
        QTest::newRow("unfinished") << "A&" << "Отбор «A&» снят";
        QTest::newRow("rejected character") << "A#B" << "Отбор «A#B» снят";
    }

    void rowFilterThatNoLongerFitsIsDroppedQuietly()
    {
        QFETCH(QString, filter);
        QFETCH(QString, note);
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|C&Z"));
        window->Tabs->setCurrentWidget(window->RowSet);
        TRowSetTab* tab = window->RowSet;
        {
            TBoxWatch boxes;  // the faulty filters are refused with a box, as asked
            tab->edFilter->setText(filter);
            tab->ApplyFilter();
        }
        window->Tabs->setCurrentWidget(window->Properties);
        Build(QStringLiteral("A&B|!C"));
        TBoxWatch boxes;
        window->Tabs->setCurrentWidget(window->RowSet);
        QTest::qWait(50);
        QVERIFY2(boxes.Texts.isEmpty(), qPrintable(boxes.Texts.join(QLatin1Char('\n'))));
        QVERIFY(tab->edFilter->text().isEmpty());
        QVERIFY(tab->lblFilterNote->isVisibleTo(window));
        QVERIFY2(tab->lblFilterNote->text().contains(note), qPrintable(tab->lblFilterNote->text()));
        // The list is the new function's: its columns, its rows, its count.
        const TTruthTable& table = *W->TableModel()->Table();
        QCOMPARE(tab->Model->columnCount(), 3 + 2);
        QCOMPARE(tab->Model->Count(), table.TrueCount());
        QVERIFY(tab->lblCount->text().contains(QStringLiteral("из 2\u00B3 = 8")));
        // A filter that still fits stays applied.
        tab->edFilter->setText(QStringLiteral("C"));
        tab->ApplyFilter();
        Build(QStringLiteral("A|C"));
        QCOMPARE(tab->Model->Count(), std::uint64_t{2});  // (0,1), (1,1)
        QVERIFY(!tab->lblFilterNote->isVisibleTo(window));
    }

    void comparisonKeptFromBeforeIsQuiet()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"));
        window->Tabs->setCurrentWidget(window->Comparison);
        window->Comparison->edSecond->setText(QStringLiteral("A#"));
        window->Tabs->setCurrentWidget(window->Properties);
        Build(QStringLiteral("A|B"));
        TBoxWatch boxes;
        window->Tabs->setCurrentWidget(window->Comparison);
        QTest::qWait(50);
        QVERIFY(boxes.Texts.isEmpty());
        QVERIFY(window->Comparison->Result->toPlainText().startsWith(QStringLiteral("Вторая функция не прочитана")));
    }

    // What a failed comparison or filter leaves, and what a Save says, belong
    // to the function shown.
    void statusLinesGoWithTheirResult()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"));
        window->Tabs->setCurrentWidget(window->Comparison);
        TComparisonTab* comparison = window->Comparison;
        comparison->edSecond->setText(QStringLiteral("A|B"));
        comparison->Compare();
        QVERIFY(comparison->Result->toPlainText().contains(QStringLiteral("не равносильны")));
        comparison->edSecond->setText(QStringLiteral("A#B"));
        {
            TBoxWatch boxes;
            comparison->Compare();
            QCOMPARE(boxes.Texts.size(), 1);
        }
        QVERIFY(comparison->Result->toPlainText().isEmpty());

        window->Tabs->setCurrentWidget(window->RowSet);
        TRowSetTab* rows = window->RowSet;
        rows->rbFalse->setChecked(true);
        rows->edFilter->setText(QStringLiteral("A"));
        rows->ApplyFilter();
        QCOMPARE(rows->Model->Count(), std::uint64_t{1});  // (1,0)
        rows->edFilter->setText(QStringLiteral("A&"));
        {
            TBoxWatch boxes;
            rows->ApplyFilter();
            QCOMPARE(boxes.Texts.size(), 1);
        }
        QCOMPARE(rows->Model->Count(), std::uint64_t{3});

        window->Tabs->setCurrentWidget(window->Forms);
        TFormPanel* pdnf = window->Forms->Pdnf;
        WaitIdle(pdnf);
        QTemporaryDir dir;
        pdnf->SaveTo(dir.filePath(QStringLiteral("f.txt")));
        WaitIdle(pdnf);
        QVERIFY(pdnf->lblStatus->isVisibleTo(window));
        QVERIFY(pdnf->lblStatus->text().startsWith(QStringLiteral("Сохранено в")));
        Build(QStringLiteral("A|B"));
        WaitIdle(pdnf);
        QVERIFY(!pdnf->lblStatus->isVisibleTo(window));

        // A failed Save: the box says why, and no «Сохранение…» stays behind.
        {
            TBoxWatch boxes;
            pdnf->SaveTo(QStringLiteral("/proc/version"));
            QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts.size(), 1, 10000);
            QVERIFY(boxes.Texts.front().startsWith(QStringLiteral("Не удалось сохранить файл /proc/version")));
        }
        WaitIdle(pdnf);
        QVERIFY(!pdnf->lblStatus->isVisibleTo(window));
        QVERIFY(!pdnf->Progress->isVisibleTo(window));
    }

    void vectorFieldShowsTheCurrentFunction()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A^B"));
        QCOMPARE(window->edVector->text(), QStringLiteral("(0110)"));
        window->edVector->setText(QStringLiteral("0001"));
        window->AnalyseVector();
        Build(QStringLiteral("A&B|C"));
        QCOMPARE(window->edVector->text(), QStringLiteral("(0101 0111)"));
        // Ten variables are shown, eleven are not.
        Build(Letters('J', "|"));
        QCOMPARE(window->edVector->text().size(), 1024 + 255 + 2);
        Build(Letters('K', "|"));
        QVERIFY(window->edVector->text().isEmpty());
        // Reopened on an edited expression: no function, and no old text.
        Build(QStringLiteral("A"));
        W->edExpression->setText(QStringLiteral("B"));
        Open();
        QVERIFY(!window->Function());
        QVERIFY(window->edVector->text().isEmpty());
    }

    // Every input field is the main window's edit box, and a vector of 2^22
    // digits goes through it whole.
    void inputFieldsTakeMegabytes()
    {
        TAnalysisWindow* window = Open();
        for (QWidget* field : std::initializer_list<QWidget*>{window->edVector, window->RowSet->edFilter,
                                                               window->Comparison->edSecond, window->Completeness->edFunction})
            QVERIFY2(qobject_cast<TExpressionEdit*>(field), qPrintable(field->objectName()));
        QString digits(1 << 22, QLatin1Char('0'));
        digits[(1 << 22) - 1] = QLatin1Char('1');
        window->edVector->setFocus();
        window->edVector->setText(digits);
        QCOMPARE(window->edVector->text().size(), 1 << 22);
        QTest::keyClick(window->edVector, Qt::Key_Return);
        QVERIFY(window->Function());
        QCOMPARE(window->Function()->Table->VariableCount(), 22);
        QCOMPARE(window->Function()->Table->TrueCount(), std::uint64_t{1});
    }

    void vectorTypoIsPointedAt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");  // 1-based, as the message says
        QTest::newRow("a stray digit") << "0110 1001 2" << 11;
        QTest::newRow("a 2") << "0120" << 3;
        QTest::newRow("a letter") << "01x1" << 3;
        QTest::newRow("commas") << "0,1,1,0" << 2;
        QTest::newRow("in parentheses") << "(0110 10a1)" << 9;
    }

    void vectorTypoIsPointedAt()
    {
        QFETCH(QString, typed);
        QFETCH(int, position);
        TAnalysisWindow* window = Open();
        QTest::keyClicks(window->edVector, typed);
        // A vector's letters are not made capitals: the typo is shown as typed.
        QCOMPARE(window->edVector->text(), typed);
        TBoxWatch boxes;
        window->AnalyseVector();
        QTRY_COMPARE(boxes.Texts.size(), 1);
        QCOMPARE(boxes.Texts.front(),
                 QStringLiteral("Вектор значений состоит только из цифр 0 и 1: недопустимый символ в позиции %1.").arg(position));
        QCOMPARE(window->edVector->selectionStart(), position - 1);
        QCOMPARE(window->edVector->selectionLength(), 1);
        QVERIFY(!window->Function());
        // An expression's letters still become capitals.
        window->edVector->clear();
        QTest::keyClicks(window->edVector, QStringLiteral("a&!b"));
        QCOMPARE(window->edVector->text(), QStringLiteral("A&!B"));
    }

    void dualIsSimplified_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("shown");
        QTest::newRow("self-dual parity") << "A^B^C" << "f* = f";
        QTest::newRow("majority") << "A&B|A&C|B&C" << "f* = f";
        QTest::newRow("parity of four") << "A^B^C^D" << "формула: f* = \u00AC(A \u2295 B \u2295 C \u2295 D)";
        QTest::newRow("double negation") << "!(!A)&B" << "формула: f* = A \u2228 B";
    }

    void dualIsSimplified()
    {
        QFETCH(QString, expression);
        QFETCH(QString, shown);
        TAnalysisWindow* window = OpenOn(expression);
        const QString text = window->Properties->Text->toPlainText();
        QVERIFY2(text.contains(shown), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("\u00AC(\u00AC")));
    }

    void rowsAreNumberedFromZero()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("!A&B&C|A&!B&!C"));
        window->Tabs->setCurrentWidget(window->RowSet);
        TStringGrid* grid = window->RowSet->Grid;
        QCOMPARE(grid->Cells(0, 0), QStringLiteral("№ (от 0)"));
        // (0,1,1) is набор 3, (1,0,0) набор 4: their binary values.
        QCOMPARE(grid->Cells(0, 1), QStringLiteral("3"));
        QCOMPARE(grid->Cells(0, 2), QStringLiteral("4"));
    }

    void constantsFormsNameTheConstant_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("constant");
        QTest::newRow("0") << "A&!A" << "константа 0";
        QTest::newRow("1") << "A|!A|B" << "константа 1";
    }

    void constantsFormsNameTheConstant()
    {
        QFETCH(QString, expression);
        QFETCH(QString, constant);
        TAnalysisWindow* window = OpenOn(expression);
        window->Tabs->setCurrentWidget(window->Forms);
        TFormsTab* forms = window->Forms;
        // The perfect form with a term for every row is that form, not the constant:
        // the СКНФ of 0 has all four clauses, the СДНФ of 1 all eight products.
        TFormPanel* whole = constant.endsWith(QLatin1Char('0')) ? forms->Pcnf : forms->Pdnf;
        for (TFormPanel* panel : {forms->Pdnf, forms->Pcnf, forms->Anf, forms->Primes, forms->Mdnf, forms->Mcnf}) {
            QTRY_VERIFY_WITH_TIMEOUT(panel->btnCopy->isEnabled(), 20000);
            const QString title = panel->lblTitle->text();
            QVERIFY2(title.endsWith(constant) == (panel != whole), qPrintable(title));
            QVERIFY2(!title.contains(QStringLiteral("константа")) || panel != whole, qPrintable(title));
        }
    }

    void buttonsThatWouldDoNothingAreOff()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"));
        window->Tabs->setCurrentWidget(window->Completeness);
        TCompletenessTab* system = window->Completeness;
        QVERIFY(!system->btnAdd->isEnabled());
        QTest::keyClicks(system->edFunction, QStringLiteral("!A"));
        QVERIFY(system->btnAdd->isEnabled());
        QTest::mouseClick(system->btnAdd, Qt::LeftButton);
        QCOMPARE(system->Table->rowCount(), 2);
        QVERIFY(!system->btnAdd->isEnabled());
        system->Table->selectRow(0);  // the current function: not to be removed
        QVERIFY(!system->btnRemove->isEnabled());
        system->Table->selectRow(1);
        QVERIFY(system->btnRemove->isEnabled());
        QTest::mouseClick(system->btnRemove, Qt::LeftButton);
        QCOMPARE(system->Table->rowCount(), 1);
        QVERIFY(!system->btnRemove->isEnabled());

        window->Tabs->setCurrentWidget(window->Comparison);
        QVERIFY(!window->Comparison->btnCompare->isEnabled());
        QTest::keyClicks(window->Comparison->edSecond, QStringLiteral("B"));
        QVERIFY(window->Comparison->btnCompare->isEnabled());
    }

    void keyboard()
    {
        QVERIFY(Activate(W.get()));
        QTest::keyClick(W.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(W->AnalysisWindow() && W->AnalysisWindow()->isVisible());
        TAnalysisWindow* window = W->AnalysisWindow();
        W->edExpression->setText(QStringLiteral("A&B"));
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QVERIFY(Activate(window));
        // From the vector field, outside the tabs.
        window->edVector->setFocus();
        QCOMPARE(window->Tabs->currentIndex(), 0);
        QTest::keyClick(window->edVector, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(window->Tabs->currentIndex(), 1);
        QTest::keyClick(window->edVector, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(window->Tabs->currentIndex(), 2);
        QTest::keyClick(window->edVector, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(window->Tabs->currentIndex(), 1);
        // Mnemonics: Alt and the underlined letter.
        for (int i = 0; i < window->Tabs->count(); ++i)
            QVERIFY2(window->Tabs->tabText(i).contains(QLatin1Char('&')), qPrintable(window->Tabs->tabText(i)));
        QTest::sendKeyEvent(QTest::Press, window->edVector, Qt::Key(0x041D), QStringLiteral("н"), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, window->edVector, Qt::Key(0x041D), QStringLiteral("н"), Qt::AltModifier);
        QCOMPARE(window->Tabs->currentWidget(), static_cast<QWidget*>(window->RowSet));
        // Esc closes the window, and its searches with it.
        window->Tabs->setCurrentWidget(window->Forms);
        QTest::keyClick(window->edVector, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QVERIFY(Activate(W.get()));
        QTest::keyClick(W.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(window->isVisible());
        QVERIFY(Activate(window));
        QTest::keyClick(window->edVector, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
    }

    // The SVG draws what the screen shows: an outline that wraps round the
    // map's edge stops at the edge, over no label and off no image.
    void karnaughSvgDrawsNothingPastTheMap_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("3 variables, columns wrap") << "!C";
        QTest::newRow("4 variables, corners") << "!B&!D";
        QTest::newRow("6 variables") << "!B&!D&E | A&!F";
    }

    void karnaughSvgDrawsNothingPastTheMap()
    {
        QFETCH(QString, expression);
        TAnalysisWindow* window = OpenOn(expression);
        window->Tabs->setCurrentWidget(window->Karnaugh);
        const TKarnaughMap* map = window->Karnaugh->Map;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("map.svg"));
        QVERIFY(map->SaveSvg(path));
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        // The saved drawing is the core's, at its own size: its cells are its grey-stroked rectangles.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QRegion cells;
        int cellCount = 0;
        for (QXmlStreamReader xml(&file); !xml.atEnd();)
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("rect") &&
                xml.attributes().value(QStringLiteral("stroke")) == QStringLiteral("#888")) {
                const auto at = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toInt(); };
                cells += QRect(at("x"), at("y"), at("width"), at("height")).adjusted(-2, -2, 2, 2);
                ++cellCount;
            }
        const int n = W->TableModel()->Table()->VariableCount();
        QCOMPARE(cellCount, 1 << n);
        Q_UNUSED(map);
        QImage drawn(svg.defaultSize(), QImage::Format_ARGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(svg.defaultSize())));
        painter.end();
        // Any outline's colour outside the cells is drawn past them.
        int outside = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                const bool outline = c.saturation() > 120 && c.value() > 60;
                if (outline && !cells.contains(QPoint(x, y)))
                    ++outside;
            }
        QCOMPARE(outside, 0);
    }

    void karnaughScalesToTheWindowWithALegend()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("!B&!D&E | A&!F | C&D&E&F"));
        window->Tabs->setCurrentWidget(window->Karnaugh);
        TKarnaughTab* tab = window->Karnaugh;
        TKarnaughMap* map = tab->Map;
        // The default size shows the whole six-variable map.
        window->resize(700, 600);
        QTest::qWait(20);
        QVERIFY2(map->MapRect().width() <= tab->Scroll->viewport()->width() &&
                     map->MapRect().height() <= tab->Scroll->viewport()->height() + 2,
                 qPrintable(QStringLiteral("cell %1, map %2x%3, viewport %4x%5").arg(map->CellSize()).arg(map->MapRect().width()).arg(map->MapRect().height()).arg(tab->Scroll->viewport()->width()).arg(tab->Scroll->viewport()->height())));
        const int small = map->CellSize();
        window->resize(1400, 900);
        QTest::qWait(20);
        QVERIFY2(map->CellSize() > small && map->CellSize() > 33, qPrintable(QString::number(map->CellSize())));
        window->resize(4000, 3000);
        QTest::qWait(20);
        QCOMPARE(map->CellSize(), TKarnaughMap::MaxCell);
        window->resize(420, 300);
        QTest::qWait(20);
        QCOMPARE(map->CellSize(), TKarnaughMap::MinCell);

        // A legend line per term; the mouse on one highlights its group.
        const auto terms = MinimalDnf(*W->TableModel()->Table(), TSearchControl()).Terms;
        QCOMPARE(map->Groups().size(), terms.size());
        window->resize(1000, 800);
        QTest::qWait(20);
        for (int g = 0; g < int(terms.size()); ++g) {
            const QRect line = map->LegendRect(g);
            QVERIFY(line.top() >= map->MapRect().bottom());
            tab->Scroll->ensureVisible(line.center().x(), line.center().y());
            QTest::mouseMove(map, line.center());
            QTRY_COMPARE(map->Highlighted(), g);
        }
        tab->Scroll->ensureVisible(5, 5);
        QTest::mouseMove(map, map->MapRect().topLeft() + QPoint(2, 2));
        QTRY_COMPARE(map->Highlighted(), -1);
    }

    // At 420 × 300 (or the smallest the window allows) no control is cut.
    void smallWindowCutsNoControl()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|C"));
        window->resize(420, 300);
        for (QWidget* tab : {static_cast<QWidget*>(window->Karnaugh), static_cast<QWidget*>(window->RowSet),
                             static_cast<QWidget*>(window->Completeness), static_cast<QWidget*>(window->Comparison)}) {
            window->Tabs->setCurrentWidget(tab);
            QTest::qWait(20);
            for (QAbstractButton* button : tab->findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(window))
                    continue;
                QVERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(button->text()).arg(button->width()).arg(button->sizeHint().width())));
            }
        }
    }

    void formBoxesGrowWithTheWindow()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|C"));
        window->Tabs->setCurrentWidget(window->Forms);
        window->resize(700, 600);
        QTest::qWait(20);
        const int small = window->Forms->Pdnf->Text->height();
        window->resize(1000, 1600);
        QTest::qWait(20);
        QVERIFY2(window->Forms->Pdnf->Text->height() > small + 40,
                 qPrintable(QStringLiteral("%1 → %2").arg(small).arg(window->Forms->Pdnf->Text->height())));
    }

    void longTitleIsElided()
    {
        const QString text = Letters('Z', "&");
        TAnalysisWindow* window = OpenOn(text);
        window->resize(420, 300);
        QTest::qWait(20);
        QVERIFY(window->lblFunction->text().endsWith(QStringLiteral("\u2026")));
        QVERIFY(window->lblFunction->toolTip().contains(text));
        QVERIFY(window->lblFunction->FullText().contains(text));
    }
};

QTEST_MAIN(TAnalysisWindowStateTest)
#include "AnalysisWindowStateTest.moc"
