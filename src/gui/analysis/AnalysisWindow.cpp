#include "analysis/AnalysisWindow.h"

#include "analysis/model/AnalysisSession.h"
#include "analysis/model/FormSearches.h"
#include "text/Utf8Text.h"

#include "report/AnalysisReport.h"

#include "analysis/tabs/ColumnsTab.h"
#include "analysis/tabs/ComparisonTab.h"
#include "analysis/tabs/CompletenessTab.h"
#include "analysis/tabs/FormsTab.h"
#include "analysis/tabs/FragmentTab.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/FunctionField.h"
#include "analysis/tabs/KarnaughTab.h"
#include "analysis/tabs/NumbersTab.h"
#include "analysis/tabs/PropertiesTab.h"
#include "analysis/tabs/RowSetTab.h"
#include "analysis/tabs/SolutionTab.h"
#include "text/TextbookText.h"
#include "app/HelpTopicsForm.h"
#include "widgets/MessageBoxes.h"
#include "app/KestravinApplication.h"
#include "table/ByteSink.h"
#include "analysis/ValueVector.h"
#include "table/TruthTable.h"
#include "engine/ExpressionCheck.h"

#include <chrono>
#include <optional>

#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

#include "jobs/Job.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>


namespace {

// Longer captions are cut: a 26-variable vector is 64 MiB.
constexpr int kCaptionCharacters = 200;

// A textbook text's own prefix, «f(x, y) =» or «F =», as the notation's parser takes it.
bool HasTextbookPrefix(const QString& source)
{
    static const QRegularExpression prefix(
        QStringLiteral("^\\s*(?:\\p{L}\\s*\\([^()=]*\\)|[fF])\\s*="));
    return prefix.match(QStringView(source).left(kCaptionCharacters)).hasMatch();
}

// The source cut to the caption's length, on one line.
QString CaptionText(const QString& source)
{
    QString text = source.left(kCaptionCharacters);
    if (source.size() > kCaptionCharacters)
        text += QStringLiteral("\u2026");
    return text.replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral("; "));
}

// textbook: source is in the textbook notation; its own prefix, if any, stands instead of ours.
QString Caption(const TTruthTable& table, const QString& source, bool isVector, bool textbook)
{
    QStringList letters;
    for (const std::string& name : table.VariableNames())
        letters << FromUtf8(name);
    QString text = CaptionText(source);
    if (isVector)
        text = QStringLiteral("вектор значений ") + GroupedVector(text);
    if (textbook && HasTextbookPrefix(source))
        return text;
    return QStringLiteral("f(%1) = %2").arg(letters.join(QStringLiteral(", ")), text);
}

// A system's caption: the system, no f(…) = before its equations.
QString SystemCaption(const TSystemSummary& system, const QString& source)
{
    return (system.Equations > 1 ? QStringLiteral("Система уравнений: ") : QStringLiteral("Формула: ")) + CaptionText(source);
}

// The multi-line field as ShowFieldFault drives a field.
struct TPlainFieldCaret {
    QPlainTextEdit* Edit;
    void setFocus() { Edit->setFocus(); }
    void setCursorPosition(int position) { setSelection(position, 0); }
    void setSelection(int start, int length)
    {
        QTextCursor cursor = Edit->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        Edit->setTextCursor(cursor);
    }
};

// The vector field shows the function's vector up to this many variables (1024 digits).
constexpr int kVectorFieldVariables = 10;

// The undefined rows of the function's vector written as -.
void ShowDontCares(const TAnalysedFunction& function, std::string& digits)
{
    for (std::size_t row = 0; row < digits.size(); ++row)
        if (row / 64 < function.DontCare.size() && ((function.DontCare[row / 64] >> (row % 64)) & 1))
            digits[row] = '-';
}

}  // namespace

TAnalysisWindow::TAnalysisWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmAnalysis"));
    setWindowTitle(QStringLiteral("Анализ функции \u2014 Kestravin"));
    resize(700, 600);

    lblFunction = new TElidedLabel(this);
    lblFunction->setObjectName(QStringLiteral("lblFunction"));
    lblFunction->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFunction->setTextFormat(Qt::PlainText);
    // A long expression is cut at the window's edge instead of widening it.
    lblFunction->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblStale = new QLabel(QStringLiteral("Выражение изменено после вычисления: анализ показывает прежнюю таблицу. "
                                         "Нажмите «Вычислить», чтобы обновить его."),
                          this);
    lblStale->setObjectName(QStringLiteral("lblStale"));
    lblStale->setWordWrap(true);
    lblStale->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    lblStale->hide();

    auto* vectorLabel = new QLabel(QStringLiteral("&Вектор значений:"), this);
    edVector = new TFieldEdit(this);
    edVector->setObjectName(QStringLiteral("edVector"));
    edVector->setPlaceholderText(QStringLiteral("например, (0110 1001)"));
    // At the window's minimum size the field still holds a vector of 16 values and its gaps.
    edVector->setMinimumWidth(edVector->fontMetrics().horizontalAdvance(QStringLiteral("(0110 1001 0110 1001)")) + 16);
    vectorLabel->setBuddy(edVector);
    edSystem = new QPlainTextEdit(this);
    edSystem->setObjectName(QStringLiteral("edSystem"));
    edSystem->setTabChangesFocus(true);
    edSystem->setToolTip(QStringLiteral("По одному уравнению в строке; Ctrl+Enter — анализировать"));
    edSystem->setFixedHeight(edSystem->fontMetrics().lineSpacing() * 5 + 12);
    edSystem->hide();
    edVector->installEventFilter(this);
    edSystem->installEventFilter(this);
    // A pasted text with line breaks goes on many lines; one whose breaks are gone, back on one.
    connect(edVector, &TFieldEdit::textChanged, this, [this](const QString& text) {
        if (FSession->Textbook() && text.contains(QLatin1Char('\n')))
            SetMultiLine(true);
    });
    connect(edSystem, &QPlainTextEdit::textChanged, this, [this] {
        if (!edSystem->isHidden() && !edSystem->toPlainText().contains(QLatin1Char('\n')))
            SetMultiLine(false);
    });
    btnAnalyse = new QPushButton(QStringLiteral("Анализировать"), this);
    btnAnalyse->setObjectName(QStringLiteral("btnAnalyse"));
    cmbSyntax = new QComboBox(this);
    cmbSyntax->setObjectName(QStringLiteral("cmbSyntax"));
    // In TInputSyntax's order.
    cmbSyntax->addItems({QStringLiteral("Язык Kestravin"), QStringLiteral("Учебная запись"), QStringLiteral("Запись ЕГЭ")});
    cmbSyntax->setToolTip(QStringLiteral("Язык полей этого окна"));
    lblReading = new QLabel(this);
    lblReading->setObjectName(QStringLiteral("lblReading"));
    lblReading->setTextFormat(Qt::PlainText);
    lblReading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblReading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblReading->hide();
    lblIdentifierNote = new QLabel(this);
    lblIdentifierNote->setObjectName(QStringLiteral("lblIdentifierNote"));
    lblIdentifierNote->setWordWrap(true);
    lblIdentifierNote->setTextFormat(Qt::PlainText);
    lblIdentifierNote->hide();

    lblNoFunction = new QLabel(QStringLiteral("Функции нет: постройте таблицу в главном окне кнопкой «Вычислить» "
                                              "или введите вектор значений выше."),
                               this);
    lblNoFunction->setAlignment(Qt::AlignCenter);
    lblNoFunction->setWordWrap(true);

    FSession = new TAnalysisSession(this);
    TAnalysisSession& session = *FSession;
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    // Every tab in sight at a glance, none behind the bar's arrows: a narrow
    // window shortens the longest titles instead (their tool tips keep them whole).
    Tabs->setUsesScrollButtons(false);
    Tabs->setElideMode(Qt::ElideRight);
    Properties = new TPropertiesTab(session, Tabs);
    Completeness = new TCompletenessTab(session, Tabs);
    Forms = new TFormsTab(session, Tabs);
    Comparison = new TComparisonTab(session, Tabs);
    RowSet = new TRowSetTab(session, Tabs);
    Karnaugh = new TKarnaughTab(session, Tabs);
    Tabs->addTab(Properties, QStringLiteral("&Свойства"));
    Tabs->addTab(Completeness, QStringLiteral("&Полнота"));
    Tabs->addTab(Forms, QStringLiteral("&Формы"));
    Tabs->addTab(Comparison, QStringLiteral("Ср&авнение"));
    Tabs->addTab(RowSet, QStringLiteral("&Наборы"));
    Tabs->addTab(Karnaugh, QStringLiteral("&Карта Карно"));
    Tabs->addTab(new TFragmentTab(session, Tabs), QStringLiteral("Фра&гмент таблицы"));
    Solution = new TSolutionTab(session, Tabs);
    Tabs->addTab(Solution, QStringLiteral("&Решение"));
    Tabs->addTab(new TColumnsTab(session, Tabs), QStringLiteral("&Таблица"));
    Tabs->addTab(new TNumbersTab(session, Tabs), QStringLiteral("Задачи с &числами"));
    for (int i = 0; i < Tabs->count(); ++i)
        Tabs->setTabToolTip(i, Tabs->tabText(i).remove(QLatin1Char('&')));

    Pages = new QStackedWidget(this);
    Pages->addWidget(lblNoFunction);
    Pages->addWidget(Tabs);

    auto* top = new QGridLayout;
    top->addWidget(lblFunction, 0, 0, 1, 4);
    top->addWidget(lblStale, 1, 0, 1, 4);
    top->addWidget(lblIdentifierNote, 2, 0, 1, 4);
    top->addWidget(vectorLabel, 3, 0);
    top->addWidget(edVector, 3, 1);
    top->addWidget(edSystem, 3, 1);
    top->addWidget(cmbSyntax, 3, 2);
    top->addWidget(btnAnalyse, 3, 3);
    top->addWidget(lblReading, 4, 1, 1, 3);
    // The report of the whole window, beside the field's row.
    btnReport = new QPushButton(QStringLiteral("Отчёт…"), this);
    btnReport->setObjectName(QStringLiteral("btnReport"));
    btnReport->setToolTip(QStringLiteral("Сохранить анализ функции: HTML, LaTeX или PDF"));
    btnPrintReport = new QPushButton(QStringLiteral("Печать…"), this);
    btnPrintReport->setObjectName(QStringLiteral("btnPrintReport"));
    btnPrintReport->setToolTip(QStringLiteral("Напечатать анализ функции"));
    top->addWidget(btnReport, 3, 4);
    top->addWidget(btnPrintReport, 3, 5);
    lblReportStatus = new QLabel(this);
    lblReportStatus->setObjectName(QStringLiteral("lblReportStatus"));
    lblReportStatus->setTextFormat(Qt::PlainText);
    lblReportStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblReportStatus->hide();
    top->addWidget(lblReportStatus, 5, 1, 1, 5);
    connect(btnReport, &QPushButton::clicked, this, &TAnalysisWindow::Report);
    connect(btnPrintReport, &QPushButton::clicked, this, &TAnalysisWindow::PrintReport);
    connect(Pages, &QStackedWidget::currentChanged, this, &TAnalysisWindow::EnableReport);
    btnReport->setEnabled(false);
    btnPrintReport->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Pages, 1);

    connect(cmbSyntax, &QComboBox::currentIndexChanged, this,
            [this](int index) { FSession->SetSyntax(static_cast<TInputSyntax>(index)); });
    connect(FSession, &TAnalysisSession::SyntaxChanged, this, [this](TInputSyntax syntax) {
        cmbSyntax->setCurrentIndex(static_cast<int>(syntax));
        // Every field of the window, the tabs' included, keeps or capitalises its letters alike.
        for (TFieldEdit* field : findChildren<TFieldEdit*>())
            field->SetCapitals(!IsTextbookSyntax(syntax));
    });
    connect(FSession, &TAnalysisSession::StaleChanged, lblStale, &QLabel::setVisible);
    connect(btnAnalyse, &QPushButton::clicked, this, &TAnalysisWindow::AnalyseVector);
    connect(edVector, &TFieldEdit::returnPressed, this, &TAnalysisWindow::AnalyseVector);
    connect(Tabs, &QTabWidget::currentChanged, this, &TAnalysisWindow::RefreshCurrentTab);
    owner->installEventFilter(this);
    AddShortcuts();
    ShowNoFunction();
}

void TAnalysisWindow::AddShortcuts()
{
    const auto add = [this](const QKeySequence& keys, std::function<void()> slot) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(slot));
    };
    const auto step = [this](int by) {
        const int count = Tabs->count();
        if (Pages->currentWidget() == Tabs && count > 0)
            Tabs->setCurrentIndex((Tabs->currentIndex() + by + count) % count);
    };
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        add(keys, [step] { step(1); });
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        add(keys, [step] { step(-1); });
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        add(keys, [this] { close(); });
    add(QKeySequence(Qt::Key_F1), [this] { ShowHelp(); });
}

void TAnalysisWindow::ShowHelp()
{
    TKestravinApplication* application = TKestravinApplication::Instance();
    if (!application || !application->HelpCommand(TKestravinApplication::HELP_FINDER, 0))
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<THelpTopicsForm*>(window))
            help->ShowTopic(QStringLiteral("analysis"));
}

void TAnalysisWindow::closeEvent(QCloseEvent* event)
{
    // A closed window runs nothing: its searches stop, and start again when it is shown.
    Forms->StopSearches();
    CancelReport();
    if (FSession->Function() && !FOutdated.contains(Forms))
        FOutdated.append(Forms);
    QWidget::closeEvent(event);
}

void TAnalysisWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RefreshCurrentTab();
}

TAnalysisWindow::~TAnalysisWindow() = default;

bool TAnalysisWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == edVector || watched == edSystem) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == edVector && (key->modifiers() & Qt::ShiftModifier) && FSession->Textbook()) {
            edVector->insert(QStringLiteral("\n"));  // the next equation on a line of its own
            return true;
        }
        if (enter && watched == edSystem && (key->modifiers() & Qt::ControlModifier)) {
            AnalyseVector();
            return true;
        }
    }
    if (watched == parent() && event->type() == QEvent::Close)
        close();
    return QWidget::eventFilter(watched, event);
}

void TAnalysisWindow::FollowCalculate(std::shared_ptr<const TTruthTable> table, const QString& expression,
                                      TInputSyntax syntax, const QString& reading)
{
    const TTruthTable& built = *table;
    const bool textbook = IsTextbookSyntax(syntax);
    // A textbook list or vector has no reading: it has no formula either.
    const bool isVector = textbook && reading.isEmpty();
    std::optional<TSystemSummary> system = textbook && !isVector ? ReadSystem(expression, syntax == TInputSyntax::Exam).System : std::nullopt;
    const QString caption = system ? SystemCaption(*system, expression) : Caption(built, expression, false, textbook);
    const QString shown = system ? FromUtf8(system->Reading) : reading;
    SetFunction(AnalyseTable(std::move(table), isVector, expression, syntax, {}, std::move(system)), caption, true);
    FFollowsMain = true;
    ShowNotes(expression, textbook, shown);
}

void TAnalysisWindow::SetSyntax(TInputSyntax syntax) { FSession->SetSyntax(syntax); }

TInputSyntax TAnalysisWindow::Syntax() const { return FSession->Syntax(); }

void TAnalysisWindow::SetTextbookSyntax(bool textbook)
{
    SetSyntax(textbook ? TInputSyntax::Textbook : TInputSyntax::Kestravin);
}

bool TAnalysisWindow::TextbookSyntax() const { return FSession->Textbook(); }

const TAnalysedFunctionPtr& TAnalysisWindow::Function() const { return FSession->Function(); }

bool TAnalysisWindow::IsStale() const { return FSession->IsStale(); }

void TAnalysisWindow::ShowNotes(const QString& expression, bool textbook, const QString& reading)
{
    lblReading->setText(reading);
    lblReading->setToolTip(reading);
    lblReading->setVisible(!reading.isEmpty());
    QString note;
    if (!textbook) {
        const QByteArray utf8 = expression.toUtf8();
        const TTextFinding found = FirstLongIdentifier(std::string_view(utf8.constData(), utf8.size()));
        if (found.Found)
            note = FromUtf8(LongIdentifierNote(found, "выберите учебную запись"));
    }
    lblIdentifierNote->setText(note);
    lblIdentifierNote->setVisible(!note.isEmpty());
}

void TAnalysisWindow::ExpressionEdited()
{
    if (!FFollowsMain)
        return;
    FSession->SetStale(true);
}

void TAnalysisWindow::ShowNoFunction()
{
    FFollowsMain = false;
    FSession->ClearFunction();
    lblFunction->SetFullText(QStringLiteral("f не задана"));
    SetMultiLine(false);
    edVector->clear();
    Pages->setCurrentWidget(lblNoFunction);
    edVector->setFocus();
}

void TAnalysisWindow::Present()
{
    show();
    raise();
    activateWindow();
    if (FSession->Function())
        Tabs->currentWidget()->setFocus();
    else if (edSystem->isHidden())
        edVector->setFocus();
    else
        edSystem->setFocus();
}

void TAnalysisWindow::AnalyseVector()
{
    QString source = FieldText();
    const TInputSyntax syntax = Syntax();
    const bool textbook = IsTextbookSyntax(syntax);
    const TSystemRead asSystem = textbook ? ReadSystem(source, syntax == TInputSyntax::Exam) : TSystemRead{};
    std::optional<TSystemSummary> system = asSystem.System;
    const TFieldFunction read = asSystem.System && asSystem.System->Variables > 26
                                    ? TFieldFunction{}
                                    : ReadFunction(source, syntax, true);
    if (asSystem.Refused && !read.Table) {
        // Read up to 64 variables, so that a fault past the 26th is found where it is.
        ShowFault(FromUtf8(asSystem.Message), static_cast<int>(CharactersToUnits(source, asSystem.SelStart)), 0);
        return;
    }
    if (system && system->Variables > 26) {
        // Past the table's 26 variables a system has its count alone.
        const QString caption = SystemCaption(*system, source), reading = FromUtf8(system->Reading);
        SetFunction(AnalyseSystem(std::move(*system), source), caption, false);
        ShowNotes(source, true, reading);
        return;
    }
    if (!read.Table) {
        ShowFault(read.Message, read.SelStart, read.SelLength);
        return;
    }
    const bool isVector = read.IsVector;
    if (isVector && !textbook)
        source.remove(QLatin1Char(' ')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    // A textbook list or vector is shown as typed, its prefix included.
    const bool bareVector = isVector && !textbook;
    const QString caption = system ? SystemCaption(*system, source) : Caption(*read.Table, source, bareVector, textbook);
    const QString reading = system ? FromUtf8(system->Reading) : read.Reading;
    SetFunction(AnalyseTable(read.Table, isVector, source, syntax, read.DontCare, std::move(system)), caption,
                isVector);
    ShowNotes(source, textbook, reading);
}

QString TAnalysisWindow::FieldText() const { return !edSystem->isHidden() ? edSystem->toPlainText() : edVector->text(); }

void TAnalysisWindow::SetMultiLine(bool multiLine)
{
    if (multiLine == !edSystem->isHidden())
        return;
    if (multiLine) {
        const QString text = edVector->text();
        const qsizetype caret = edVector->cursorPosition();
        edSystem->setPlainText(text);
        edVector->hide();
        edSystem->show();
        TPlainFieldCaret{edSystem}.setCursorPosition(static_cast<int>(caret));
        edSystem->setFocus();
    } else {
        const int caret = edSystem->textCursor().position();
        edVector->setText(edSystem->toPlainText());
        edSystem->hide();
        edVector->show();
        edVector->setCursorPosition(caret);
        edVector->setFocus();
    }
}

void TAnalysisWindow::ShowFault(const QString& message, int start, int length)
{
    if (edSystem->isHidden()) {
        ShowFieldFault(edVector, message, start, length);
    } else {
        TPlainFieldCaret caret{edSystem};
        ShowFieldFault(&caret, message, start, length);
    }
}

void TAnalysisWindow::SetFunction(TAnalysedFunctionPtr function, const QString& caption, bool showVector)
{
    FFollowsMain = false;
    FSession->SetFunction(std::move(function));
    lblStale->hide();
    // How an earlier report ended is not this function's; one being written still says so.
    if (!FReport)
        lblReportStatus->hide();
    lblFunction->SetFullText(caption);
    // A formula typed here stays as typed: the vector is on «Свойства».
    if (showVector)
        ShowVector();
    Pages->setCurrentWidget(Tabs);
    EnableReport();
    // Every page of the tab list, so that a page added there is never left out here.
    FOutdated.clear();
    for (int i = 0; i < Tabs->count(); ++i)
        FOutdated << static_cast<TAnalysisTab*>(Tabs->widget(i));
    // The previous function's search goes now, not when its tab is next shown.
    Forms->StopSearches();
    RefreshCurrentTab();
}

void TAnalysisWindow::ShowVector()
{
    SetMultiLine(false);
    if (!FSession->Function()->Table) {
        edVector->clear();
        return;
    }
    const TTruthTable& table = *FSession->Function()->Table;
    if (table.VariableCount() > kVectorFieldVariables) {
        edVector->clear();
        return;
    }
    std::string digits;
    TStringSink sink(digits);
    WriteValueVector(table, sink);
    ShowDontCares(*FSession->Function(), digits);
    edVector->setText(GroupedVector(QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()))));
}

void TAnalysisWindow::RefreshCurrentTab()
{
    auto* tab = static_cast<TAnalysisTab*>(Tabs->currentWidget());
    if (!FSession->Function() || !isVisible() || !FOutdated.removeOne(tab))
        return;
    // A page that needs a fully defined function, or a table, says so instead.
    const TAnalysedFunction& function = *FSession->Function();
    const bool tableLess = !function.Table && !tab->TakesTableLess();
    const bool refused = tableLess || (function.HasDontCares() && !tab->TakesDontCares());
    tab->ShowDefinedOnlyNote(refused, tableLess ? TAnalysisTab::TableLessText() : TAnalysisTab::DefinedOnlyText());
    if (!refused)
        tab->ShowFunction(FSession->Function());
}

namespace {

// The map's contours and the forms not yet found come from searches within this.
constexpr std::chrono::seconds kReportSearchTime{10};

}  // namespace

TReportInput TAnalysisWindow::ReportInput() const
{
    const TAnalysedFunction& function = *FSession->Function();
    TReportInput input;
    input.Function = TStepFunction{function.Table, Utf8(function.Source), function.DontCare};
    input.Syntax = function.Syntax;
    TFormSearches& searches = FSession->Searches();
    searches.Start(FSession->Function());
    const auto found = [&](int stage, std::optional<TMinimalForm>& form) {
        const TSearchOutcome& outcome = searches.Outcome(stage);
        if (searches.Ended(stage) && !outcome.Cancelled && outcome.Error.isEmpty())
            form = outcome.Form;
    };
    found(TFormSearches::stMdnf, input.Forms.Mdnf);
    found(TFormSearches::stMcnf, input.Forms.Mcnf);
    return input;
}

// «Решение» not shown since the function came still shows the previous function's.
const std::vector<TSolution>* TAnalysisWindow::ShownSolution() const
{
    return FOutdated.contains(Solution) ? nullptr : &Solution->Solutions();
}

std::vector<TSolution> TAnalysisWindow::ReportContents() const
{
    if (!FSession->Function() || !FSession->Function()->Table)
        return {};
    TSearchControl control;
    control.Deadline = TSearchControl::TClock::now() + kReportSearchTime;
    return AnalysisReport(ReportInput(), ShownSolution(), control);
}

void TAnalysisWindow::Report()
{
    if (!FSession->Function())
        return;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить отчёт"), QStringLiteral("отчёт.html"),
                                                      QStringLiteral("HTML (*.html);;LaTeX (*.tex);;PDF (*.pdf)"));
    if (!path.isEmpty())
        SaveReportTo(path);
}

void TAnalysisWindow::SaveReportTo(const QString& path, std::function<void(bool)> done)
{
    RunReport([path](const std::vector<TSolution>& report,
                     TReportProgress& progress) { return SaveAnalysisReport(report, path, progress); },
              QStringLiteral("Отчёт записан в %1.").arg(path), QStringLiteral("Не удалось записать файл %1.").arg(path),
              std::move(done));
}

void TAnalysisWindow::PrintReport()
{
    if (!FSession->Function())
        return;
    auto printer = std::make_shared<QPrinter>();
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Печать отчёта"));
    if (dialog.exec() == QDialog::Accepted)
        PrintReportTo(printer);
}

void TAnalysisWindow::PrintReportTo(std::shared_ptr<QPrinter> printer, std::function<void(bool)> done)
{
    RunReport([printer](const std::vector<TSolution>& report,
                        TReportProgress& progress) { return PrintAnalysisReport(report, *printer, progress); },
              QStringLiteral("Отчёт отправлен на печать."), QStringLiteral("Не удалось напечатать отчёт."), std::move(done));
}

void TAnalysisWindow::CancelReport()
{
    if (FReport)
        FReport->Stop.store(true);
}

void TAnalysisWindow::EnableReport()
{
    // A system past 26 variables has no table to report on.
    const bool on = Pages->currentWidget() == Tabs && !FReport && FSession->Function() && FSession->Function()->Table;
    btnReport->setEnabled(on);
    btnPrintReport->setEnabled(on);
}

void TAnalysisWindow::RunReport(std::function<TReportEnd(const std::vector<TSolution>&, TReportProgress&)> write,
                                const QString& written, const QString& failed, std::function<void(bool)> done)
{
    if (!FSession->Function() || FReport) {
        if (done)
            done(false);
        return;
    }
    // The data taken now; the report is composed from it and written off this thread.
    auto input = std::make_shared<const TReportInput>(ReportInput());
    const std::vector<TSolution>* shown = ShownSolution();
    auto solution = shown ? std::make_shared<const std::vector<TSolution>>(*shown) : nullptr;
    const std::shared_ptr<TReportProgress> progress = FReport = std::make_shared<TReportProgress>();
    EnableReport();
    lblReportStatus->setText(QStringLiteral("Отчёт пишется\u2026"));
    lblReportStatus->show();
    dlgReport = new QProgressDialog(QStringLiteral("Отчёт пишется\u2026"), QStringLiteral("Отменить"), 0, 1000, this);
    dlgReport->setWindowTitle(QStringLiteral("Отчёт"));
    dlgReport->setWindowModality(Qt::WindowModal);
    dlgReport->setMinimumDuration(500);
    dlgReport->setAutoClose(false);
    dlgReport->setAutoReset(false);
    connect(dlgReport, &QProgressDialog::canceled, this, &TAnalysisWindow::CancelReport);
    auto* ticker = new QTimer(this);
    ticker->setInterval(100);
    QProgressDialog* dialog = dlgReport;
    connect(ticker, &QTimer::timeout, dialog, [dialog, progress] { dialog->setValue(progress->Permille.load()); });
    ticker->start();
    RunInBackground<TReportEnd>(
        this,
        [input, solution, progress, write = std::move(write)] {
            TSearchControl control;
            control.Deadline = TSearchControl::TClock::now() + kReportSearchTime;
            control.Stop = &progress->Stop;
            return write(AnalysisReport(*input, solution.get(), control), *progress);
        },
        [this, progress, ticker, dialog, written, failed, done = std::move(done)](const TReportEnd& end) {
            ticker->deleteLater();
            dialog->disconnect(this);
            dialog->deleteLater();
            if (dlgReport == dialog)
                dlgReport = nullptr;
            if (FReport == progress)
                FReport.reset();
            EnableReport();
            switch (end) {
            case TReportEnd::Written: lblReportStatus->setText(written); break;
            case TReportEnd::Stopped: lblReportStatus->setText(QStringLiteral("Отчёт отменён: ничего не записано.")); break;
            case TReportEnd::Failed:
                lblReportStatus->hide();
                ShowErrorBox(failed, QStringLiteral("Kestravin"));
                break;
            }
            if (done)
                done(end == TReportEnd::Written);
        });
}
