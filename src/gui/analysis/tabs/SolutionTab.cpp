/*
 * Works out the chosen topic step by step off the interface thread and shows it as rich text, with
 * copy, save, print and a separate whole-analysis report. ShowFunction, a topic or goal change,
 * the button and Enter in the field all lead into Work. Work checks the function and the field,
 * then hands a closure to Run. Run and every path that shows a refusal or a plain message raise
 * FGeneration, so a late background answer from an earlier request is dropped. FSolutions holds
 * the latest answer, and Document renders it for the view, the clipboard and the file. The report
 * runs its own background job and writes its own file.
 */
#include "analysis/tabs/SolutionTab.h"

#include "analysis/model/AnalysisSession.h"

#include "text/Utf8Text.h"

#include "text/PrintableDocument.h"
#include "jobs/Job.h"
#include "analysis/tabs/FunctionField.h"
#include "widgets/MessageBoxes.h"
#include "widgets/UpperCaseValidator.h"
#include "minimise/SearchControl.h"
#include "solutions/LawInput.h"
#include "solutions/Report.h"
#include "solutions/SystemSteps.h"
#include "table/SystemCount.h"
#include "engine/TextbookParser.h"
#include "solutions/Solutions.h"
#include "solutions/StepTerms.h"
#include "table/TruthTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include "widgets/OverlineBrowser.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <chrono>
#include <limits>

namespace {

// A minimisation beyond six variables answers within this (the steps themselves are instant).
constexpr std::chrono::seconds kSearchTime{10};
// Beyond six variables there are no steps, only the answer, and a long one
// (a 16-variable СДНФ runs to hundreds of MiB in a text document) is shown
// by its beginning, as «Формы» shows a long form.
constexpr int kMaxStepVariables = 6;
// 64 << 10 = 65536 bytes. HTML longer than this, for a function of more than kMaxStepVariables
// variables, is not put into the browser; a Markdown beginning is shown instead.
constexpr std::size_t kMaxShownHtmlBytes = std::size_t{64} << 10;
// 32 << 10 = 32768 bytes: the most of the Markdown text that is shown, cut back further to the
// last line end within it.
constexpr std::size_t kShownMarkdownBytes = std::size_t{32} << 10;

// Carries the background job's answer to the interface thread. A non-empty Error means the core
// threw ESolutionMismatch, and Solutions is then empty.
struct TSolveResult {
    std::vector<TSolution> Solutions;
    QString Error;
};

// Combo indexes below kSolutionTopicCount map onto TSolutionTopic in the order the constructor
// adds the captions. LawsTopic and SystemTopic lie past them, so callers test for those indexes
// before using the result as a topic.
TSolutionTopic TopicAt(int index) { return static_cast<TSolutionTopic>(index); }

// The language the function's own text was written in.
TInputSyntax SourceSyntax(const TAnalysedFunction& function)
{
    // This is the syntax stored with the function, not the session's current one. The first
    // formula is read in it, while the second field is read with Session().Syntax().
    return function.Syntax;
}

// The working of the chosen topic, run off the interface thread.
std::vector<TSolution> SolveLaws(const TLawFunction& first, const TLawInput* second, TLawGoal goal,
                                 const TSearchControl& control)
{
    // A second formula selects the proof of equivalence, which uses neither goal nor control.
    // Otherwise LawSteps works toward goal within control's deadline. Either way the vector holds
    // one solution.
    return {second ? LawEquivalenceSteps(first, second->Function).Solution : LawSteps(first, goal, control).Solution};
}

}  // namespace

// The item order is the contract with the constants in the header: TopicAt's captions first, then
// the laws item at LawsTopic, then the system item at SystemTopic.
TSolutionTab::TSolutionTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    auto* topicLabel = new QLabel(QStringLiteral("Т&ема:"), this);
    cbTopic = new QComboBox(this);
    cbTopic->setObjectName(QStringLiteral("cbTopic"));
    for (int t = 0; t < kSolutionTopicCount; ++t)
        cbTopic->addItem(QString::fromUtf8(SolutionTopicCaption(TopicAt(t))));
    cbTopic->addItem(QStringLiteral("Равносильные преобразования (законы алгебры логики)"));
    cbTopic->addItem(QStringLiteral("Система уравнений: число решений по шагам"));
    topicLabel->setBuddy(cbTopic);
    lblGoal = new QLabel(QStringLiteral("&Цель:"), this);
    cbGoal = new QComboBox(this);
    cbGoal->setObjectName(QStringLiteral("cbLawGoal"));
    // The first five items are cast to TLawGoal by index in WorkLaws. The sixth, index 5, is
    // EquivalenceGoal.
    cbGoal->addItems({QStringLiteral("упростить"), QStringLiteral("привести к ДНФ"), QStringLiteral("привести к КНФ"),
                      QStringLiteral("привести к СДНФ"), QStringLiteral("привести к СКНФ"),
                      QStringLiteral("доказать, что формулы равносильны")});
    lblGoal->setBuddy(cbGoal);

    lblOthers = new QLabel(this);
    edOthers = new QLineEdit(this);
    edOthers->setObjectName(QStringLiteral("edSolutionOthers"));
    // Lifts QLineEdit's default length limit so that a long system or formula typed into the field
    // is not cut off.
    edOthers->setMaxLength(std::numeric_limits<int>::max());
    // Capitals in the program's language only, as every field of the window.
    const auto capitals = [this](TInputSyntax syntax) {
        edOthers->setValidator(IsTextbookSyntax(syntax) ? nullptr : FCapitals);
    };
    // This must exist before the first call to capitals, which reads it. Its parent edOthers keeps
    // it alive while it is detached by setValidator(nullptr).
    FCapitals = new TUpperCaseValidator(edOthers);
    capitals(Session().Syntax());
    connect(&Session(), &TAnalysisSession::SyntaxChanged, this, capitals);
    lblOthers->setBuddy(edOthers);
    btnSolve = new QPushButton(QStringLiteral("Решить"), this);

    Text = new TOverlineBrowser(this);
    Text->setObjectName(QStringLiteral("SolutionText"));
    Text->setOpenLinks(false);
    btnCopy = new QPushButton(QStringLiteral("Копировать"), this);
    btnSave = new QPushButton(QStringLiteral("Сохранить…"), this);
    btnPrint = new QPushButton(QStringLiteral("Печать…"), this);
    btnReport = new QPushButton(QStringLiteral("Отчёт…"), this);

    auto* head = new QHBoxLayout;
    head->addWidget(topicLabel);
    head->addWidget(cbTopic, 1);
    head->addWidget(lblGoal);
    head->addWidget(cbGoal);
    auto* others = new QHBoxLayout;
    others->addWidget(lblOthers);
    others->addWidget(edOthers, 1);
    others->addWidget(btnSolve);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnReport);
    buttons->addStretch(1);
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnPrint);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(others);
    layout->addWidget(Text, 1);
    layout->addLayout(buttons);

    connect(cbTopic, &QComboBox::currentIndexChanged, this, &TSolutionTab::TopicChanged);
    // A goal change can show or hide the second-formula field, so it takes the same path as a
    // topic change.
    connect(cbGoal, &QComboBox::currentIndexChanged, this, &TSolutionTab::TopicChanged);
    connect(btnSolve, &QPushButton::clicked, this, &TSolutionTab::Solve);
    connect(edOthers, &QLineEdit::returnPressed, this, &TSolutionTab::Solve);
    connect(btnCopy, &QPushButton::clicked, this, &TSolutionTab::Copy);
    connect(btnSave, &QPushButton::clicked, this, &TSolutionTab::Save);
    connect(btnPrint, &QPushButton::clicked, this, &TSolutionTab::Print);
    connect(btnReport, &QPushButton::clicked, this, &TSolutionTab::Report);
    // Stays off until ShowFunction decides whether the function qualifies for a report.
    btnReport->setEnabled(false);
    // Sets the initial visibility of the field and goal. With no function yet, no work starts.
    TopicChanged();
}

void TSolutionTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    FFunction = function;
    // Matches SaveReportTo's own guard: a report needs a truth table and no don't-cares.
    btnReport->setEnabled(function->Table && !function->HasDontCares());
    // A system past 26 variables has one topic: its count's working.
    if (!function->Table && cbTopic->currentIndex() != SystemTopic)
        return cbTopic->setCurrentIndex(SystemTopic);
    // Not asked: an unreadable field kept from before gets a line of text, not a message box.
    Work(false);
}

void TSolutionTab::TopicChanged()
{
    const int index = cbTopic->currentIndex();
    const TSolutionTopic topic = TopicAt(index);
    const bool laws = index == LawsTopic;
    const bool post = topic == TSolutionTopic::Post;
    // second: the topic needs a second formula in the field. For Post the field instead holds the
    // system's other functions and may be empty.
    const bool second = topic == TSolutionTopic::Equivalent || (laws && cbGoal->currentIndex() == EquivalenceGoal);
    lblGoal->setVisible(laws);
    cbGoal->setVisible(laws);
    lblOthers->setText(post ? QStringLiteral("&Другие функции системы (через ;):")
                            : QStringLiteral("Вт&орая формула:"));
    for (QWidget* w : {static_cast<QWidget*>(lblOthers), static_cast<QWidget*>(edOthers), static_cast<QWidget*>(btnSolve)})
        w->setVisible(post || second);
    // Topics without a second formula, Post included, are worked out at once for the current
    // function.
    if (FFunction && !second)
        Work(false);
    else if (second) {
        ++FGeneration;  // the last topic's late answer is not this one's
        FSolutions.clear();
        Text->clear();
        SetButtons(false);
        if (FFunction && !edOthers->text().isEmpty())
            Work(false);
    }
}

void TSolutionTab::ShowRefusal(const QString& text)
{
    // Raising the generation makes Run's callback drop any answer still coming for the previous
    // request.
    ++FGeneration;  // a late answer of the last topic is not this one's
    FSolutions.clear();
    SetButtons(false);
    Text->setPlainText(text);
}

bool TSolutionTab::ReadSecondFormula(bool asked, TLawInput& read)
{
    const QString text = edOthers->text();
    // An empty or whitespace-only field is not an error: it only moves the focus and returns
    // false, with no text shown.
    if (text.trimmed().isEmpty()) {
        edOthers->setFocus();
        return false;
    }
    read = ReadLawFunction(text.toStdString(), Session().Syntax());
    if (read.Accepted)
        return true;
    const QString message = FromUtf8(read.Message);
    if (!asked) {
        ShowRefusal(QStringLiteral("Вторая формула не прочитана: %1").arg(message));
        return false;
    }
    // read's selection is converted from characters to the field's units at both ends, and the
    // length is their difference, so the caret lands on the faulty part even after non-BMP
    // characters.
    const int start = static_cast<int>(CharactersToUnits(text, read.SelStart));
    ShowFieldFault(edOthers, message, start, static_cast<int>(CharactersToUnits(text, read.SelStart + read.SelLength)) - start);
    return false;
}

void TSolutionTab::WorkLaws(bool asked)
{
    // Laws apply only to a formula's text. A function given as a vector or list of rows is refused
    // with a pointer to the two perfect-form topics.
    if (FFunction->IsVector) {
        ShowRefusal(QStringLiteral("Равносильные преобразования применяются к формуле, а функция задана вектором "
                                   "значений или списком наборов: её СДНФ и СКНФ строят темы «%1» и «%2».")
                        .arg(FromUtf8(SolutionTopicCaption(TSolutionTopic::Pdnf)),
                             FromUtf8(SolutionTopicCaption(TSolutionTopic::Pcnf))));
        return;
    }
    const TLawInput first = ReadLawFunction(FFunction->Source.toStdString(), SourceSyntax(*FFunction));
    if (!first.Accepted) {
        ShowRefusal(FromUtf8(first.Message));
        return;
    }
    std::shared_ptr<TLawInput> second;
    // Only the proof goal reads the field. A failed read has already shown its box or its text.
    if (cbGoal->currentIndex() == EquivalenceGoal) {
        second = std::make_shared<TLawInput>();
        if (!ReadSecondFormula(asked, *second))
            return;
    }
    // For the proof, Simplify is only a placeholder: SolveLaws ignores goal whenever second is
    // set.
    const TLawGoal goal = cbGoal->currentIndex() == EquivalenceGoal ? TLawGoal::Simplify
                                                                     : static_cast<TLawGoal>(cbGoal->currentIndex());
    // The closure captures first and the shared second by value, so the background job owns its
    // inputs whatever the tab does meanwhile.
    Run([first, second, goal](const TSearchControl& control) {
        return SolveLaws(first.Function, second.get(), goal, control);
    });
}

void TSolutionTab::WorkSystem()
{
    // Counting solutions needs the textbook parser's structure, so vectors and other syntaxes are
    // refused before any parsing.
    if (FFunction->IsVector || !IsTextbookSyntax(FFunction->Syntax)) {
        ShowRefusal(QStringLiteral("Число решений по шагам строится для системы уравнений или формулы в учебной "
                                   "записи: выберите учебную запись и введите систему в поле окна."));
        return;
    }
    const std::string source = FFunction->Source.toStdString();
    TTextbookFunction system;
    try {
        // Parsed with the system's own variable limit, SystemMaxVariables, rather than the truth
        // table's, which lets a system past 26 variables through.
        system = ParseTextbook(source, TextbookOptionsOf(SourceSyntax(*FFunction), SystemMaxVariables));
    } catch (const ETextbookError& e) {
        ShowRefusal(FromUtf8(e.what()));
        return;
    }
    // A row list or value vector written in textbook syntax parses too, but only a formula or
    // system has equations to count.
    if (system.Kind != TTextbookKind::Formula) {
        ShowRefusal(QStringLiteral("Функция задана списком наборов или вектором значений, а не системой уравнений."));
        return;
    }
    auto parsed = std::make_shared<const TTextbookFunction>(std::move(system));
    Run([parsed, source](const TSearchControl&) {
        try {
            return std::vector<TSolution>{SystemSteps(*parsed, source)};
        } catch (const std::length_error&) {
            // Run catches only ESolutionMismatch, so a diagram that outgrows memory is turned into
            // one, and the user sees it as a message.
            throw ESolutionMismatch(DiagramTooLarge);
        }
    });
}

void TSolutionTab::SetButtons(bool ready)
{
    btnCopy->setEnabled(ready);
    btnSave->setEnabled(ready);
    btnPrint->setEnabled(ready);
}

void TSolutionTab::Solve() { Work(true); }

void TSolutionTab::Work(bool asked)
{
    if (!FFunction)
        return;
    const int index = cbTopic->currentIndex();
    // Indexes from kSolutionTopicCount on, the laws and the system, never take don't-cares. Among
    // the numbered topics, TopicTakesDontCares decides.
    if (FFunction->HasDontCares() && (index >= kSolutionTopicCount || !TopicTakesDontCares(TopicAt(index)))) {
        ShowDefinedOnlyTopic();
        return;
    }
    // Tested before the table check, because the system topic is the one that works without a
    // truth table.
    if (index == SystemTopic)
        return WorkSystem();
    if (!FFunction->Table) {
        ShowRefusal(QStringLiteral("Переменных больше 26: таблица истинности не строится, и эта тема не решается. "
                                   "Для такой системы есть тема «Система уравнений: число решений по шагам»."));
        return;
    }
    if (index == LawsTopic)
        return WorkLaws(asked);
    const TSolutionTopic topic = TopicAt(index);
    // The main function always comes first; the field's functions are appended after it.
    std::vector<TStepFunction> functions{{FFunction->Table, FFunction->Source.toStdString(), FFunction->DontCare}};
    const QString others = edOthers->text();
    if (topic == TSolutionTopic::Post || topic == TSolutionTopic::Equivalent) {
        if (topic == TSolutionTopic::Equivalent && others.trimmed().isEmpty()) {
            edOthers->setFocus();
            return;
        }
        // Each part of the field read as the field reads one function, its
        // fault shown with the caret inside that part.
        const QStringList parts = topic == TSolutionTopic::Post ? others.split(QLatin1Char(';')) : QStringList{others};
        // offset is where each part starts in the whole field: its length plus one for the ';'.
        // For "A;  ;B" the parts start at 0, 2 and 5, and the blank middle part is skipped.
        int offset = 0;
        for (const QString& part : parts) {
            const int start = offset;
            offset += static_cast<int>(part.size()) + 1;
            if (part.trimmed().isEmpty())
                continue;
            const TFieldFunction read = ReadFunction(part, Session().Syntax());
            // Without a request, an unreadable part gives a line of text and bumps the generation
            // like a refusal. On request, the box and caret below point into that part.
            if (!read.Table && !asked) {
                // Kept from before and read again for a new function or topic: a word, not a box nobody asked for.
                ++FGeneration;
                FSolutions.clear();
                SetButtons(false);
                Text->setPlainText(QStringLiteral("%1 не прочитана: %2")
                                       .arg(topic == TSolutionTopic::Post ? QStringLiteral("Функция системы")
                                                                          : QStringLiteral("Вторая формула"),
                                            read.Message));
                return;
            }
            if (!read.Table) {
                ShowFieldFault(edOthers, read.Message, start + read.SelStart, read.SelLength);
                return;
            }
            functions.push_back({read.Table, part.trimmed().toStdString()});
        }
        // Equivalence proceeds only with the main function plus the one read from the field.
        if (topic == TSolutionTopic::Equivalent && functions.size() != 2)
            return;
    }
    // Only minimisation gets a title. Run clears it again for the laws and the system.
    FTitle = topic == TSolutionTopic::Minimise ? QStringLiteral("Минимизация: ДНФ и КНФ") : QString();
    Run([topic, functions](const TSearchControl& control) { return SolveTopic(topic, functions, control); });
}

void TSolutionTab::Run(std::function<std::vector<TSolution>(const TSearchControl&)> solve)
{
    if (cbTopic->currentIndex() >= kSolutionTopicCount)
        FTitle.clear();
    // The callback compares this number with FGeneration when it runs, so any later request or
    // refusal silently discards this answer.
    const int generation = ++FGeneration;
    SetButtons(false);
    Text->setHtml(QStringLiteral("<p>Решение строится…</p>"));
    RunInBackground<TSolveResult>(
        this,
        [solve = std::move(solve)] {
            TSolveResult result;
            TSearchControl control;
            // The deadline counts from when the job starts, not from when it was queued.
            control.Deadline = TSearchControl::TClock::now() + kSearchTime;
            try {
                result.Solutions = solve(control);
            } catch (const ESolutionMismatch& e) {
                result.Error = QString::fromUtf8(e.what());
            }
            return result;
        },
        [this, generation](const TSolveResult& result) {
            if (generation != FGeneration)
                return;
            // The buttons stay disabled here, since they were turned off before the job started.
            if (!result.Error.isEmpty()) {
                // A fault of the program: said aloud, never shown as a solution.
                FSolutions.clear();
                Text->setPlainText(result.Error);
                ShowErrorBox(result.Error, QStringLiteral("Kestravin"));
                return;
            }
            FSolutions = result.Solutions;
            ShowDocument();
            SetButtons(true);
        });
}

void TSolutionTab::ShowDefinedOnlyTopic()
{
    ++FGeneration;  // a late answer of the last topic is not this one's
    FSolutions.clear();
    SetButtons(false);
    Text->setPlainText(QStringLiteral("Эта тема строится только для полностью определённой функции, а у этой есть "
                                      "безразличные наборы («–»). С ними решается тема «%1».")
                           .arg(QString::fromUtf8(SolutionTopicCaption(TSolutionTopic::Minimise))));
}

void TSolutionTab::ShowDocument()
{
    const std::string html = Document(TSolutionFormat::Html);
    // Shown whole when it fits, or when the function has at most six variables and so shows steps.
    // The long cut is kept for the answer-only topics beyond six variables.
    if (html.size() <= kMaxShownHtmlBytes || !FFunction || FFunction->Table->VariableCount() <= kMaxStepVariables) {
        Text->setHtml(FromUtf8(html));
        return;
    }
    // Its beginning, cut at a line's end so that no table row is split.
    std::string markdown = Document(TSolutionFormat::Markdown);
    // rfind finds the last line end at or before byte 32768. If it is at 32000, 32001 bytes are
    // kept; with none, nothing is kept before the note.
    const std::size_t end = markdown.rfind('\n', kShownMarkdownBytes);
    markdown.resize(end == std::string::npos ? 0 : end + 1);
    Text->setMarkdown(FromUtf8(markdown) + QStringLiteral("\n\n*… Решение слишком длинное для окна: показано его начало. "
                                                          "Целиком его дают «Копировать» и «Сохранить…».*\n"));
}

std::string TSolutionTab::Document(TSolutionFormat format) const
{
    if (FSolutions.empty())
        return {};
    // The same rendering serves the view, the clipboard and Save, with the textbook notation and
    // FTitle.
    return WriteSolutions(FSolutions, format, TStepNotation::Textbook, FTitle.toStdString());
}

void TSolutionTab::Copy()
{
    if (FSolutions.empty())
        return;
    // Rich text for a word processor, Markdown for a plain editor.
    auto* data = new QMimeData;
    data->setHtml(FromUtf8(Document(TSolutionFormat::Html)));
    data->setText(FromUtf8(Document(TSolutionFormat::Markdown)));
    QApplication::clipboard()->setMimeData(data);
}

void TSolutionTab::Save()
{
    if (FSolutions.empty())
        return;
    QString filter;
    // The chosen filter does not decide the format; SaveTo decides it by the path's suffix.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить решение"), QStringLiteral("решение.html"),
        QStringLiteral("HTML (*.html);;Markdown (*.md);;LaTeX (*.tex)"), &filter);
    if (path.isEmpty())
        return;
    if (!SaveTo(path))
        ShowErrorBox(QStringLiteral("Не удалось записать файл %1.").arg(path), QStringLiteral("Kestravin"));
}

bool TSolutionTab::SaveTo(const QString& path)
{
    if (FSolutions.empty())
        return false;
    const TSolutionFormat format = path.endsWith(QStringLiteral(".md"), Qt::CaseInsensitive)    ? TSolutionFormat::Markdown
                                   : path.endsWith(QStringLiteral(".tex"), Qt::CaseInsensitive) ? TSolutionFormat::Latex
                                                                                                : TSolutionFormat::Html;
    const std::string text = Document(format);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any old file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.commit();
}

void TSolutionTab::Print()
{
    if (FSolutions.empty())
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать решения"));
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}

// This prints what the browser holds, so a long solution prints only its shown beginning, not the
// full Document.
void TSolutionTab::PrintTo(QPrinter& printer) { Text->document()->print(&printer); }

void TSolutionTab::Report()
{
    if (!FFunction)
        return;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить отчёт"), QStringLiteral("отчёт.html"),
                                                      QStringLiteral("HTML (*.html);;LaTeX (*.tex);;PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Errors in building the report show their own box. This callback covers only a file that
    // could not be written.
    SaveReportTo(path, [this, path](bool saved) {
        if (!saved)
            ShowErrorBox(QStringLiteral("Не удалось записать файл %1.").arg(path), QStringLiteral("Kestravin"));
    });
}

void TSolutionTab::SaveReportTo(const QString& path, std::function<void(bool)> done)
{
    // When this guard returns early, done is never called and the button is left unchanged.
    if (!FFunction || !FFunction->Table || FFunction->HasDontCares())
        return;
    const bool latex = path.endsWith(QStringLiteral(".tex"), Qt::CaseInsensitive);
    const bool pdf = path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    const TStepFunction function{FFunction->Table, FFunction->Source.toStdString()};
    // Kept off while the job runs, so only one report is built at a time. The callback turns it
    // back on whatever the outcome.
    btnReport->setEnabled(false);
    RunInBackground<TSolveResult>(
        this,
        [function] {
            TSolveResult result;
            TSearchControl control;
            control.Deadline = TSearchControl::TClock::now() + kSearchTime;
            try {
                result.Solutions = FunctionReport(function, control);
            } catch (const ESolutionMismatch& e) {
                result.Error = QString::fromUtf8(e.what());
            }
            return result;
        },
        [this, path, latex, pdf, done](const TSolveResult& result) {
            btnReport->setEnabled(true);
            bool saved = false;
            if (!result.Error.isEmpty()) {
                ShowErrorBox(result.Error, QStringLiteral("Kestravin"));
            } else {
                const std::string text = WriteSolutions(result.Solutions, latex ? TSolutionFormat::Latex : TSolutionFormat::Html,
                                                        TStepNotation::Textbook, "Отчёт: анализ функции");
                if (pdf) {
                    // PDF through Qt's printing, from the same HTML, the map drawn.
                    QPrinter printer(QPrinter::HighResolution);
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(path);
                    PrintableDocument(text)->print(&printer);
                    // Printing reports no status, so a non-empty file at path is taken as success.
                    saved = QFileInfo(path).size() > 0;
                } else {
                    QSaveFile file(path);
                    // Success needs a full-length write and a successful commit, not just an open
                    // file.
                    saved = file.open(QIODevice::WriteOnly) &&
                            file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
                            file.commit();
                }
            }
            if (done)
                done(saved);
        });
}
