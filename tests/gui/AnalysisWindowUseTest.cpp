// The analysis window after what a user does next: a formula typed into its
// field, a textbook text with its own prefix, a report saved and then another
// function — what the window shows then, and the saved file as the system sees it.
#include "analysis/AnalysisWindow.h"
#include "analysis/model/AnalysisSession.h"
#include "MainWindowFixture.h"
#include "main/frmKestravinMain.h"
#include "table/TruthTable.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ExpressionEdit.h"
#include "widgets/FieldEdit.h"

#include <QAction>
#include <QAbstractButton>
#include <QLabel>
#include <QMap>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <sys/stat.h>

namespace {

TFieldEdit* VectorField(TAnalysisWindow* window) { return window->findChild<TFieldEdit*>(QStringLiteral("edVector")); }

void Enter(TFieldEdit* field, const QString& text)
{
    field->setText(text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

class TAnalysisWindowUseTest : public TMainWindowFixture {
    Q_OBJECT

private slots:
    // What was typed stays; a vector typed is shown grouped, as before.
    void theFieldKeepsAFormulaTypedIntoIt_data()
    {
        QTest::addColumn<bool>("textbook");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("formula") << false << QStringLiteral("A&B|C") << QStringLiteral("A&B|C");
        QTest::newRow("textbook formula") << true << QStringLiteral("x → y") << QStringLiteral("x → y");
        QTest::newRow("vector") << false << QStringLiteral("01101001") << QStringLiteral("(0110 1001)");
    }
    void theFieldKeepsAFormulaTypedIntoIt()
    {
        QFETCH(bool, textbook);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TAnalysisWindow* window = Open();
        window->SetTextbookSyntax(textbook);
        Enter(VectorField(window), typed);
        QVERIFY(window->Session().Function());
        QCOMPARE(VectorField(window)->text(), shown);
        QCOMPARE(QString(window->Session().Function()->Source).remove(QLatin1Char(' ')), QString(typed).remove(QLatin1Char(' ')));
    }

    // A textbook text that names its function and variables is shown once, not after our own f(…) =.
    void aTextbookPrefixIsNotDoubled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("named variables") << QStringLiteral("f(x, y, z) = x → y") << QStringLiteral("f(x, y, z) = x → y");
        QTest::newRow("F =") << QStringLiteral("F = ¬a ∨ b") << QStringLiteral("F = ¬a ∨ b");
        QTest::newRow("no prefix") << QStringLiteral("a ∨ b") << QStringLiteral("f(a, b) = a ∨ b");
        QTest::newRow("a list") << QStringLiteral("f(x, y) = Σ(1, 2)") << QStringLiteral("f(x, y) = Σ(1, 2)");
    }
    void aTextbookPrefixIsNotDoubled()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        // From the main window's Calculate and from the window's own field alike.
        W->edExpression->setText(text);
        W->TextbookSyntax->trigger();
        TAnalysisWindow* window = Open();
        auto* label = window->findChild<TElidedLabel*>(QStringLiteral("lblFunction"));
        QCOMPARE(label->toolTip(), caption);
        Enter(VectorField(window), text);
        QCOMPARE(label->toolTip(), caption);
    }

    // «Отчёт записан…» belongs to the function it was written for; the PDF gets a saved file's mode.
    void aReportsEndIsItsFunctionsAndItsFileIsReadable()
    {
        QTemporaryDir dir;
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"));
        auto* status = window->findChild<QLabel*>(QStringLiteral("lblReportStatus"));
        const QString path = dir.filePath(QStringLiteral("отчёт.pdf"));
        bool ended = false, saved = false;
        window->SaveReportTo(path, [&](bool ok) { ended = true, saved = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
        QVERIFY(saved);
        QVERIFY(status->isVisibleTo(window));
        QVERIFY(status->text().startsWith(QStringLiteral("Отчёт записан")));

        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat file {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &file), 0);
        QCOMPARE(file.st_mode & 0777, 0666 & ~mask);

        Build(QStringLiteral("A|B"));
        QVERIFY(!status->isVisibleTo(window));
    }

    // A constant's dual is named as the other constant, from a formula, a vector or the textbook notation.
    void theDualOfAConstant_data()
    {
        QTest::addColumn<bool>("textbook");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dual");
        QTest::newRow("tautology") << false << QStringLiteral("A|!A") << QStringLiteral("f* = 0: f тождественно истинна");
        QTest::newRow("contradiction") << false << QStringLiteral("A&!A&B") << QStringLiteral("f* = 1: f тождественно ложна");
        QTest::newRow("vector of ones") << false << QStringLiteral("1111") << QStringLiteral("f* = 0: f тождественно истинна");
        QTest::newRow("textbook") << true << QStringLiteral("x ∨ ¬x") << QStringLiteral("f* = 0: f тождественно истинна");
    }
    void theDualOfAConstant()
    {
        QFETCH(bool, textbook);
        QFETCH(QString, text);
        QFETCH(QString, dual);
        TAnalysisWindow* window = Open();
        window->SetTextbookSyntax(textbook);
        VectorField(window)->setText(text);
        window->AnalyseVector();
        QVERIFY(window->Session().Function());
        auto* properties = window->findChild<QTextBrowser*>(QStringLiteral("PropertiesText"));
        const QString shown = properties->toPlainText();
        QVERIFY2(shown.contains(dual), qPrintable(shown));
        QVERIFY(!shown.contains(QStringLiteral("её СДНФ")));
    }

    // Alt and a letter reaches one thing: on every page, no letter is two
    // visible controls' mnemonic (the window's own, the tabs' and the page's).
    void noMnemonicIsTwoControls()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|C"));
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("Tabs"));
        const auto mnemonic = [](const QString& text) {
            for (qsizetype i = 0; i + 1 < text.size(); ++i)
                if (text[i] == QLatin1Char('&')) {
                    if (text[i + 1] != QLatin1Char('&'))
                        return text[i + 1].toLower();
                    ++i;
                }
            return QChar();
        };
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QMap<QChar, QString> taken;
            const auto take = [&](const QString& text) {
                const QChar letter = mnemonic(text);
                if (letter.isNull())
                    return;
                QVERIFY2(!taken.contains(letter), qPrintable(QStringLiteral("Alt+%1: «%2» and «%3»")
                                                                 .arg(letter, taken.value(letter), text)));
                taken.insert(letter, text);
            };
            for (int i = 0; i < tabs->count(); ++i)
                take(tabs->tabText(i));
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->isVisibleTo(window) && label->buddy())
                    take(label->text());
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
                if (button->isVisibleTo(window))
                    take(button->text());
        }
    }

    // At the window's minimum size the field still takes a vector of 16 values in sight, not three characters.
    void theFieldIsWideEnoughAtTheMinimumSize()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|C"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->resize(window->minimumSizeHint());
        auto* field = window->findChild<QWidget*>(QStringLiteral("edVector"));
        QVERIFY(field);
        QTRY_VERIFY(field->width() >= field->fontMetrics().horizontalAdvance(QStringLiteral("(0110 1001 0110 1001)")));
    }

    // At the window's first size every tab's title is on the bar, none behind its arrows.
    void everyTabIsInSightAtTheFirstSize()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|C"));
        window->resize(700, 600);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTabBar* bar = window->findChild<QTabWidget*>(QStringLiteral("Tabs"))->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(bar->tabText(i)));
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            QVERIFY(!arrow->isVisible());
    }
};

QTEST_MAIN(TAnalysisWindowUseTest)
#include "AnalysisWindowUseTest.moc"
