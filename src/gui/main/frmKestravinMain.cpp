/*
 * Builds the main window by hand and routes each user action through the truth-table engine. The
 * constructor creates actions, controls, tool bar and connections in that order, because later
 * steps use objects made earlier, such as the image list and the menus the buttons carry.
 * Calculate builds the table at once or, when the estimated time passes a limit, hands it to a
 * background job whose cancelled result is dropped; a finished table goes into the grid's model.
 * Copy and Save read the model's table, copying small texts at once and larger ones in a job, and
 * writing files through a save file. Once opened, the analysis window is told of each new table,
 * notation change and edit.
 */
#include "main/frmKestravinMain.h"

#include "text/Utf8Text.h"

#include "app/AboutFormUnit.h"
#include "analysis/AnalysisWindow.h"
#include "analysis/FunctionInput.h"
#include "engine/ExpressionCheck.h"
#include "engine/TextbookParser.h"
#include "widgets/ExpressionEdit.h"
#include "main/ImageList.h"
#include "app/KestravinApplication.h"
#include "widgets/MessageBoxes.h"
#include "jobs/Job.h"
#include "jobs/JobProgress.h"
#include "jobs/CountingSink.h"
#include "jobs/SaveFileSink.h"
#include "widgets/StringGrid.h"
#include "export/TableFileWriter.h"
#include "export/TableTextWriter.h"
#include "table/TruthTable.h"
#include "table/TruthTableBuilder.h"
#include "main/TruthTableModel.h"
#include "widgets/UpperCaseValidator.h"

#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QStringDecoder>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Title of the window and of every message box it shows.
const QString Caption = QStringLiteral("Kestravin");

// Side in pixels of each square tool button, and the height of the separators.
constexpr int ButtonSize = 23;
// Width in pixels of each tool bar separator.
constexpr int SeparatorWidth = 8;
// Smallest outer size, frame included; UpdateMinimumSize subtracts the frame from it.
constexpr QSize MinimumFrameSize(175, 272);

// Indexed by the numbers passed to TImageList::Icon: 0 to 2 and 5 for tool buttons, 3 help, 4
// about, 6 and 7 the glyph items, 8 and 9 the separator items.
const QStringList ImagePaths = {
    QStringLiteral(":/images/calculate.png"), QStringLiteral(":/images/check.png"),
    QStringLiteral(":/images/copy.png"),      QStringLiteral(":/images/help.png"),
    QStringLiteral(":/images/about.png"),     QStringLiteral(":/images/exit.png"),
    QStringLiteral(":/images/truefalse.png"), QStringLiteral(":/images/onezero.png"),
    QStringLiteral(":/images/comma.png"),     QStringLiteral(":/images/tab.png"),
};

// The result column's header: the expression, cut with "…" where it would pass
// maxWidth pixels, and its width. Only a prefix that surely reaches maxWidth
// is measured (no character is narrower than a pixel but those that take no
// room), so a text of any length costs the same and no width overflows.
QString ResultHeader(const QString& text, const QFontMetrics& metrics, int maxWidth, int& width)
{
    // Example: a maxWidth of 300 measures at most 301 UTF-16 units, while a 10-unit text is
    // measured whole.
    qsizetype prefix = std::min<qsizetype>(text.size(), qsizetype{maxWidth} + 1);
    // Keeps a surrogate pair together, so the prefix never ends between the two halves of one
    // character.
    if (prefix < text.size() && text[prefix - 1].isHighSurrogate())
        ++prefix;
    const QString measured = text.left(prefix);
    width = metrics.horizontalAdvance(measured);
    // The whole text was measured and fits, so it is shown as it is, and width is already set.
    if (prefix == text.size() && width <= maxWidth)
        return text;
    // Since a cut prefix already reaches maxWidth, eliding it gives what eliding the whole text
    // would.
    QString shown = metrics.elidedText(measured, Qt::ElideRight, maxWidth);
    if (shown == measured)  // wholly narrow characters: cut at the prefix
        shown += QChar(0x2026);
    // Measures the width again for the shortened text, because the column is sized to that text.
    width = metrics.horizontalAdvance(shown);
    return shown;
}

// Decodes the writer's UTF-8 chunks straight into a QString sized beforehand,
// so the text exists once; a character split between chunks is carried over.
class TUtf16Sink : public TByteSink {
public:
    TUtf16Sink(QString& target, std::uint64_t utf8Size) : FTarget(target)
    {
        FTarget.resize(static_cast<qsizetype>(utf8Size));  // never fewer bytes than UTF-16 units
        // FEnd marks where the next decoded unit goes; Finish cuts the string there.
        FEnd = FTarget.data();
    }

    void Write(const char* data, std::size_t size) override
    {
        // appendToBuffer returns the position after what it wrote; the bytes of an unfinished
        // character stay in the decoder until the next chunk.
        FEnd = FDecoder.appendToBuffer(FEnd, QByteArrayView(data, static_cast<qsizetype>(size)));
    }

    // Must run after the last Write: until then the string keeps its oversized length, with
    // unwritten units at its end.
    void Finish() { FTarget.truncate(FEnd - FTarget.constData()); }

private:
    // A reference to the caller's string, so the sink must not outlive it.
    QString& FTarget;
    QStringDecoder FDecoder{QStringDecoder::Utf8};
    QChar* FEnd;
};

// The file dialog's filters, in the order of AllTableFormats.
const QStringList SaveFilters = {
    QStringLiteral("Текст с табуляциями (*.tsv *.txt)"), QStringLiteral("Текст с запятыми, CSV (*.csv)"),
    QStringLiteral("Markdown (*.md)"), QStringLiteral("LaTeX (*.tex)"), QStringLiteral("HTML (*.html *.htm)"),
};

// Gives the format's extension as a QString for the dialog's suffix and file name, reading its
// bytes as Latin-1.
QString ExtensionOf(TTableFormat format)
{
    const std::string_view extension = TableFormatExtension(format);
    return QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
}

// "3,7 ГБ", "560 МБ": binary units, as file managers show them.
QString ShownSize(std::uint64_t bytes)
{
    // Uses the Russian locale for the decimal comma.
    const QLocale russian(QLocale::Russian);
    // Example: 3 973 000 000 bytes is about 3788.9 MiB, which is 1024 or more, so it shows as 3,7
    // ГБ; 587 000 000 bytes is about 559.8 MiB, shown as 560 МБ.
    const double mib = static_cast<double>(bytes) / (1 << 20);
    return mib >= 1024 ? QStringLiteral("%1 ГБ").arg(russian.toString(mib / 1024, 'f', 1))
                       : QStringLiteral("%1 МБ").arg(russian.toString(mib, 'f', 0));
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Caption);
    // Fills the window with the button colour, the same colour strgTableDrawCell paints cells
    // with.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    QFont windowFont;
    // The condensed face where the layout's own is missing: its widths come
    // closest, so the caption of lblExpr still ends before edExpression.
    windowFont.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    // A pixel size keeps the text in step with the fixed pixel places PlaceControls uses.
    windowFont.setPixelSize(11);
    setFont(windowFont);

    // The order matters: CreateActions makes the image list and menus that the next two steps use,
    // CreateControls makes the tool bar that CreateToolBar fills, and CreateConnections needs
    // every widget.
    CreateActions();
    CreateControls();
    CreateToolBar();
    CreateConnections();

    // The first size is the layout's size plus a border on each side; the controls are placed in
    // resizeEvent.
    resize(LayoutWidth + 2 * InnerBorder, LayoutHeight + 2 * InnerBorder);
    // Centres the window on the primary screen's free area; with no screen, the window keeps its
    // default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    // Runs now before any frame exists; the show and move events run it again once there is one.
    UpdateMinimumSize();

    setTabOrder(edExpression, strgTable);
    edExpression->setFocus();
}

TfrmMain::~TfrmMain()
{
    // A run still going stops at its next block of rows: the job, going with
    // this window, cancels it, and its result is dropped.
}

void TfrmMain::CreateActions()
{
    // Created first, because every menu item and button below takes its icon from it by index.
    imgMain = new TImageList(ImagePaths, this);
    imgMain->setObjectName(QStringLiteral("imgMain"));

    // A plain owner object whose only child is HelpContents1.
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    HelpContents1 = new QAction(imgMain->Icon(3), QStringLiteral("Справка"), ActionList1);
    HelpContents1->setObjectName(QStringLiteral("HelpContents1"));
    HelpContents1->setToolTip(QStringLiteral("Справка"));
    HelpContents1->setStatusTip(QStringLiteral("Справка"));

    CalculateMenu = new QMenu(this);
    CalculateMenu->setObjectName(QStringLiteral("CalculateMenu"));
    // An exclusive group, so checking one glyph item unchecks the other.
    auto* glyphGroup = new QActionGroup(CalculateMenu);
    TrueFalseCalculate = CreateMenuItem(CalculateMenu, glyphGroup, "TrueFalseCalculate", QStringLiteral("Результат - И/Л"), 6);
    TrueFalseCalculate->setStatusTip(QStringLiteral("Вычислить"));
    OneZeroCalculate = CreateMenuItem(CalculateMenu, glyphGroup, "OneZeroCalculate", QStringLiteral("Результат - 1/0"), 7);
    // Letters are the default result glyphs.
    TrueFalseCalculate->setChecked(true);
    CalculateMenu->addSeparator();
    // A second exclusive group for the notation; these items carry no icon, so CreateMenuItem is
    // not used.
    auto* syntaxGroup = new QActionGroup(CalculateMenu);
    KestravinSyntax = CalculateMenu->addAction(QStringLiteral("Язык Kestravin"));
    TextbookSyntax = CalculateMenu->addAction(QStringLiteral("Учебная запись"));
    ExamSyntax = CalculateMenu->addAction(QStringLiteral("Запись ЕГЭ"));
    KestravinSyntax->setObjectName(QStringLiteral("KestravinSyntax"));
    TextbookSyntax->setObjectName(QStringLiteral("TextbookSyntax"));
    ExamSyntax->setObjectName(QStringLiteral("ExamSyntax"));
    ExamSyntax->setStatusTip(QStringLiteral("Учебная запись по правилам ЕГЭ: операции одного приоритета выполняются "
                                            "слева направо, слова НЕ, И, ИЛИ — операции"));
    for (QAction* item : {KestravinSyntax, TextbookSyntax, ExamSyntax}) {
        item->setCheckable(true);
        syntaxGroup->addAction(item);
    }
    // The program's own notation is the default; SyntaxChangeCalculate reacts to a change.
    KestravinSyntax->setChecked(true);

    CopyMenu = new QMenu(this);
    CopyMenu->setObjectName(QStringLiteral("CopyMenu"));
    auto* separatorGroup = new QActionGroup(CopyMenu);
    TabSep = CreateMenuItem(CopyMenu, separatorGroup, "TabSep", QStringLiteral("Разделитель - табуляция"), 9);
    CommaSep = CreateMenuItem(CopyMenu, separatorGroup, "CommaSep", QStringLiteral("Разделить - запятая"), 8);
    // Tab is the default separator for Copy, and it also decides the first format Save offers.
    TabSep->setChecked(true);

    CopyMenu->addSeparator();
    SaveToFile = CopyMenu->addAction(QStringLiteral("Сохранить в файл…"));
    SaveToFile->setObjectName(QStringLiteral("SaveToFile"));
    SaveToFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Stays off until a table matches the text; eventFilter keeps it in step with btnCopy.
    SaveToFile->setEnabled(false);
    // The menu is shown only while it drops down; the window keeps the shortcut.
    addAction(SaveToFile);
}

// Adds a checkable item with the image at that index to the menu and to its exclusive group.
QAction* TfrmMain::CreateMenuItem(QMenu* menu, QActionGroup* group, const char* name, const QString& caption, int image)
{
    QAction* item = menu->addAction(imgMain->Icon(image), caption);
    item->setObjectName(QLatin1String(name));
    item->setCheckable(true);
    group->addAction(item);
    return item;
}

void TfrmMain::CreateControls()
{
    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));

    lblExpr = new QLabel(QStringLiteral("&Выражение"), this);
    lblExpr->setObjectName(QStringLiteral("lblExpr"));

    edExpression = new TExpressionEdit(this);
    edExpression->setObjectName(QStringLiteral("edExpression"));
    // The validator is owned by the edit; SyntaxChangeCalculate turns it off for the textbook
    // notations.
    FCapitals = new TUpperCaseValidator(edExpression);
    edExpression->setValidator(FCapitals);
    lblExpr->setBuddy(edExpression);

    // Before any calculation, the grid shows a blank rectangle of 10 by 10 cells.
    FTableModel = new TTruthTableModel(10, 10, this);
    // The three jobs are owned by the window, and each is reused by every later run of its action.
    FCalculate = new TJob<TCalculateResult>(this);
    FCopy = new TJob<QString>(this);
    FSave = new TJob<bool>(this);
    strgTable = new TStringGrid(this);
    strgTable->setObjectName(QStringLiteral("strgTable"));
    // The grid takes the window's font, which both the header measuring and strgTableDrawCell use.
    strgTable->setFont(font());
    strgTable->SetModel(FTableModel);
}

void TfrmMain::CreateToolBar()
{
    tlbMain->setMovable(false);
    tlbMain->setFloatable(false);
    tlbMain->setIconSize(QSize(16, 16));
    tlbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tlbMain->setContextMenuPolicy(Qt::PreventContextMenu);
    tlbMain->layout()->setContentsMargins(0, 0, 0, 0);
    tlbMain->layout()->setSpacing(0);
    tlbMain->setStyleSheet(QStringLiteral("QToolBar { border: none; padding: 0px; spacing: 0px; }"));

    btnCalculate = CreateToolButton("btnCalculate", 0, QStringLiteral("Вычислить"));
    btnCalculate->setPopupMode(QToolButton::MenuButtonPopup);
    btnCalculate->setMenu(CalculateMenu);
    btnCheck = CreateToolButton("btnCheck", 1, QStringLiteral("Проверить выражение"));
    ToolButton1 = CreateSeparator("ToolButton1");
    btnCopy = CreateToolButton("btnCopy", 2, QStringLiteral("Скопировать таблицу в буфер обмена"));
    btnCopy->setPopupMode(QToolButton::MenuButtonPopup);
    btnCopy->setMenu(CopyMenu);
    ToolButton2 = CreateSeparator("ToolButton2");
    // An index of -1 takes no icon from the image list; this button loads its own icon on the next
    // line.
    btnAnalysis = CreateToolButton("btnAnalysis", -1, QStringLiteral("Анализ функции (Ctrl+Shift+A)"));
    btnAnalysis->setIcon(QIcon(QStringLiteral(":/images/analysis.png")));
    btnAnalysis->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    ToolButton5 = CreateSeparator("ToolButton5");
    btnAbout = CreateToolButton("btnAbout", 4, QStringLiteral("О программе..."));
    // There is no hint here, because the default action supplies the button's icon, text and tool
    // tip.
    btnHelp = CreateToolButton("btnHelp", 3, QString());
    btnHelp->setDefaultAction(HelpContents1);
    ToolButton4 = CreateSeparator("ToolButton4");
    btnExit = CreateToolButton("btnExit", 5, QStringLiteral("Выход"));

    // A drop-down button is wider than the others by its arrow.
    for (QToolButton* dropDown : {btnCalculate, btnCopy})
        dropDown->setFixedWidth(ButtonSize + style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, dropDown));

    // Calculate, Check and Copy start off because the edit is empty and no table exists yet;
    // edExpressionChange turns the first two on.
    btnCalculate->setEnabled(false);
    btnCheck->setEnabled(false);
    btnCopy->setEnabled(false);
    // Save goes with Copy: both need the table of the current text.
    btnCopy->installEventFilter(this);
}

QToolButton* TfrmMain::CreateToolButton(const char* name, int image, const QString& hint)
{
    auto* button = new QToolButton(tlbMain);
    button->setObjectName(QLatin1String(name));
    if (image >= 0)
        button->setIcon(imgMain->Icon(image));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // Buttons take no focus, so a click leaves the keyboard in the expression edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(ButtonSize, ButtonSize);
    tlbMain->addWidget(button);
    return button;
}

QAction* TfrmMain::CreateSeparator(const char* name)
{
    QAction* separator = tlbMain->addSeparator();
    separator->setObjectName(QLatin1String(name));
    // Sizes the separator's own widget to a SeparatorWidth gap as tall as a button.
    tlbMain->widgetForAction(separator)->setFixedSize(SeparatorWidth, ButtonSize);
    return separator;
}

void TfrmMain::CreateConnections()
{
    using App = TKestravinApplication;
    // Each slot runs its handler inside App::Guarded and passes the sender the handler expects.
    connect(btnCalculate, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnCalculateClick(btnCalculate); }); });
    connect(btnCheck, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnCheckClick(btnCheck); }); });
    connect(edExpression, &TExpressionEdit::textChanged, this, [this] { App::Guarded([this] { edExpressionChange(edExpression); }); });
    connect(btnCopy, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnCopyClick(btnCopy); }); });
    connect(btnExit, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnExitClick(btnExit); }); });
    connect(btnAbout, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnAboutClick(btnAbout); }); });
    connect(btnAnalysis, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnAnalysisClick(btnAnalysis); }); });
    connect(strgTable, &TStringGrid::DrawCell, this, [this](int column, int row, const QRect& rect) {
        // Captures by reference because the column, row and rect exist only for this call.
        App::Guarded([&] { strgTableDrawCell(strgTable, column, row, rect); });
    });
    for (QAction* item : {TrueFalseCalculate, OneZeroCalculate})
        connect(item, &QAction::triggered, this, [this, item] { App::Guarded([&] { TrueFalseCalculateClick(item); }); });
    for (QAction* item : {KestravinSyntax, TextbookSyntax, ExamSyntax})
        connect(item, &QAction::triggered, this, [this, item] { App::Guarded([&] { SyntaxChangeCalculate(item); }); });
    for (QAction* item : {TabSep, CommaSep})
        connect(item, &QAction::triggered, this, [this, item] { App::Guarded([&] { SepChangeCopy(item); }); });
    connect(SaveToFile, &QAction::triggered, this, [this] { App::Guarded([this] { SaveToFileClick(SaveToFile); }); });
    connect(HelpContents1, &QAction::triggered, this, [] {
        App::Guarded([] { App::Instance()->HelpCommand(App::HELP_FINDER, 0); });
    });
}

void TfrmMain::btnCalculateClick(QObject*)
{
    // A run still going is overtaken by this one; its late table is dropped.
    FCalculate->Cancel();
    // The UTF-16 text is kept for the header, and the UTF-8 bytes are what the builder reads.
    const QString text = edExpression->text();
    const QByteArray utf8 = text.toUtf8();
    const TGlyphMode glyphs = OneZeroCalculate->isChecked() ? TGlyphMode::Digits : TGlyphMode::Letters;
    const std::string_view expression(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const TInputSyntax syntax = Syntax();
    const bool textbook = IsTextbookSyntax(syntax);
    // Example: an estimate of 0.4 s is multiplied by TextbookSlowdown in the textbook notations,
    // and only a result above BackgroundSeconds goes to a job.
    const double seconds = TTruthTableBuilder::EstimatedSeconds(expression) * (textbook ? TextbookSlowdown : 1.0);
    if (seconds > BackgroundSeconds) {
        // utf8 is copied into the job, so the view made from it there stays valid after this
        // function returns.
        CalculateInBackground(utf8, glyphs, text, syntax);
        return;
    }
    // Below the limit, the table is built on this thread and shown at once, with no progress
    // object.
    ShowCalculateResult(textbook ? TTruthTableBuilder::CalculateTextbook(expression, glyphs, nullptr, TextbookOptionsOf(syntax))
                                 : TTruthTableBuilder::Calculate(expression, glyphs),
                        text);
}

TInputSyntax TfrmMain::Syntax() const
{
    // Reads the notation from the checked item of the exclusive group, and falls back to Kestravin
    // when neither other item is checked.
    return ExamSyntax->isChecked()       ? TInputSyntax::Exam
           : TextbookSyntax->isChecked() ? TInputSyntax::Textbook
                                         : TInputSyntax::Kestravin;
}

void TfrmMain::SyntaxChangeCalculate(QObject* Sender)
{
    // Checks the item itself, so the handler gives the same result when called for an action not
    // yet checked.
    static_cast<QAction*>(Sender)->setChecked(true);
    // Names keep their case in the textbook notation; the text typed so far stays as it is.
    FCapitals->SetActive(!IsTextbookSyntax(Syntax()));
    if (FAnalysisWindow)
        FAnalysisWindow->SetSyntax(Syntax());
    // A change of notation recalculates the current text at once.
    btnCalculateClick(Sender);
}

void TfrmMain::CalculateInBackground(const QByteArray& utf8, TGlyphMode glyphs, const QString& text, TInputSyntax syntax)
{
    // The first lambda does the work with the job's control, the second receives its result, and
    // the third receives a failure message.
    FCalculate->Start(
        [utf8, glyphs, syntax](TJobControl& control) {
            // Lives only during this run; the link below lets the job set its Cancel flag and read
            // its counts while the builder updates them.
            TCalculateProgress progress;
            // Scoped to this call, so the callbacks that refer to progress cannot outlast it.
            const TJobControl::TLink link(
                control, [&progress] { progress.Cancel = true; },
                [&progress] {
                    const std::uint64_t total = progress.TotalWords;
                    // The fraction done: 3 000 of 12 000 words gives 0.25, and -1 means the
                    // builder has set no total yet.
                    return total == 0 ? -1.0 : static_cast<double>(progress.DoneWords) / static_cast<double>(total);
                });
            const std::string_view expression(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            return IsTextbookSyntax(syntax)
                       ? TTruthTableBuilder::CalculateTextbook(expression, glyphs, &progress, TextbookOptionsOf(syntax))
                       : TTruthTableBuilder::Calculate(expression, glyphs, &progress);
        },
        [this, text](const TCalculateResult& result) {
            TKestravinApplication::Guarded([&] {
                // A cancelled run leaves the grid as it was.
                if (result.End != TCalculateResult::ceCancelled)
                    ShowCalculateResult(result, text);
            });
        },
        [](const QString& failure) {
            // Rethrows the failure inside Guarded, so it is reported the way any handler's
            // exception is.
            TKestravinApplication::Guarded([&] { throw std::runtime_error(failure.toStdString()); });
        });
    TJobProgress::Follow(*FCalculate, this, QStringLiteral("Вычисление таблицы истинности…"),
                         QStringLiteral("CalculateProgress"));
}

void TfrmMain::ShowCalculateResult(const TCalculateResult& result, const QString& text)
{
    switch (result.End) {
    case TCalculateResult::ceRejectedCharacter:
        ShowErrorBox(FromUtf8(result.Message), Caption);
        // For a rejected character the offending characters are selected, while a syntax error
        // only places the caret.
        SelectCharacters(result.SelStart, result.SelLength);
        return;
    case TCalculateResult::ceSyntaxError:
        SelectCharacters(result.SelStart, 0);
        ShowErrorBox(FromUtf8(result.Message), Caption);
        return;
    case TCalculateResult::ceTable:
        break;
    case TCalculateResult::ceCancelled:
        return;
    }

    // A new table brings every column back to the default width; only the
    // result column is widened to its header.
    const int resultColumn = result.Table->ColumnCount() - 1;
    // ResultHeader fills this with the pixel width of the header it returns.
    int headerWidth = 0;
    // The table's own header, which Copy and Save write: the text as typed, or
    // «f» for a textbook list or vector (Σ(1, 3) is not a formula of its column).
    const bool list = IsTextbookSyntax(Syntax()) && result.Table->Expression() != text.toStdString();
    const QString header = ResultHeader(list ? FromUtf8(result.Table->Expression()) : text, strgTable->fontMetrics(),
                                        MaxHeaderWidth, headerWidth);
    // The reading gets its prefix for the tool tip; an empty reading leaves the tool tip null, so
    // the model shows the expression there.
    const QString reading = result.Reading.empty() ? QString() : FromUtf8(ReadingPrefix + result.Reading);
    // Resets the model before any width is set, and the widths below then apply to the new
    // columns.
    FTableModel->SetTable(result.Table, header, reading);
    // Example: a header 200 px wide gives a column of 200 + GridLineWidth + 12 pixels.
    strgTable->SetColWidths(resultColumn, headerWidth + TStringGrid::GridLineWidth + 12);
    // The textbook's names (x₁₂) may need more than a letter's column.
    if (!result.Table->NamedByLetters()) {
        for (int column = 0; column < resultColumn; ++column) {
            const int width = strgTable->fontMetrics().horizontalAdvance(
                                  FromUtf8(result.Table->VariableNames()[column])) +
                              TStringGrid::GridLineWidth + 8;
            if (width > TStringGrid::DefaultColWidth)
                strgTable->SetColWidths(column, width);
        }
    }
    // Copy, and Save through eventFilter, are turned on only now that the grid's table matches the
    // text; edExpressionChange turns them off again.
    btnCopy->setEnabled(true);
    // The analysis window follows each new table with the notation now in force.
    if (FAnalysisWindow)
        FAnalysisWindow->FollowCalculate(result.Table, text, Syntax(), reading);
}

void TfrmMain::btnCheckClick(QObject*)
{
    const QByteArray utf8 = edExpression->text().toUtf8();
    // Textbook notations are checked by parsing: success shows the reading of the parse, and
    // failure places the caret at the error's position.
    if (IsTextbookSyntax(Syntax())) {
        try {
            const std::string line = ReadingLine(
                ParseTextbook(std::string_view(utf8.constData(), utf8.size()), TextbookOptionsOf(Syntax())));
            ShowInformationBox(FromUtf8(line), Caption);
        } catch (const ETextbookError& e) {
            SelectCharacters(e.Position, 0);
            ShowErrorBox(FromUtf8(e.what()), Caption);
        }
        return;
    }
    // The other notation uses CheckExpression, which supplies a message whether or not the check
    // passes.
    const TCheckResult result = CheckExpression(std::string_view(utf8.constData(), utf8.size()));
    if (!result.Passed) {
        SelectCharacters(result.CaretPosition, 0);
        ShowErrorBox(FromUtf8(result.Message), Caption);
        return;
    }
    ShowInformationBox(FromUtf8(result.Message), Caption);
}

void TfrmMain::edExpressionChange(QObject* Sender)
{
    const bool hasText = !static_cast<TExpressionEdit*>(Sender)->text().isEmpty();
    // Any edit makes the grid's table stale, so Copy and Save go off until the next calculation,
    // while the grid still shows the old table.
    btnCopy->setEnabled(false);
    btnCalculate->setEnabled(hasText);
    btnCheck->setEnabled(hasText);
    if (FAnalysisWindow)
        FAnalysisWindow->ExpressionEdited();
}

void TfrmMain::btnCopyClick(QObject*)
{
    // Holding its own shared pointer keeps the table alive even if a new calculation replaces it
    // meanwhile.
    const std::shared_ptr<const TTruthTable> table = FTableModel->Table();
    if (!table)
        return;
    const TSeparator separator = CommaSep->isChecked() ? TSeparator::Comma : TSeparator::Tab;
    // The exact UTF-8 size is known before writing, and it decides between refusing, copying in a
    // job and copying here.
    const std::uint64_t size = TableTextSize(*table, separator, TTextEncoding::Utf8);
    // Too large for the clipboard, so a save to a file is offered instead.
    if (size > MaxClipboardTextBytes) {
        const QString question = QStringLiteral("Таблица слишком велика для буфера обмена: %1.\nСохранить её в файл?")
                                     .arg(ShownSize(size));
        if (ShowQuestionBox(question, Caption))
            SaveToFileClick(this);
        return;
    }
    if (size > MaxSynchronousCopyBytes) {
        CopyInBackground(table, separator, size);
        return;
    }
    QString text;
    // The sink sizes the string to the UTF-8 byte count, which is never below the UTF-16 length,
    // and Finish then trims what was not used.
    TUtf16Sink sink(text, size);
    WriteTableText(*table, separator, TTextEncoding::Utf8, sink);
    sink.Finish();
    QGuiApplication::clipboard()->setText(text);
}

void TfrmMain::CopyInBackground(const std::shared_ptr<const TTruthTable>& table, TSeparator separator,
                                std::uint64_t size)
{
    // The table is captured by shared pointer, so it stays alive for the job whatever the grid
    // shows next.
    FCopy->Start(
        [table, separator, size](TJobControl& control) {
            // Progress is counted in UTF-8 bytes, which the counting sink passes on as it forwards
            // each chunk to the decoding sink.
            control.SetTotal(size);
            QString text;
            TUtf16Sink sink(text, size);
            TCountingSink counted(sink, control);
            WriteTableText(*table, separator, TTextEncoding::Utf8, counted);
            sink.Finish();
            return text;
        },
        [](const QString& text) { QGuiApplication::clipboard()->setText(text); },
        [](const QString& failure) {
            TKestravinApplication::Guarded([&] { throw std::runtime_error(failure.toStdString()); });
        });
    TJobProgress::Follow(*FCopy, this, QStringLiteral("Копирование таблицы в буфер обмена…"),
                         QStringLiteral("ProgressDialog"));
}

void TfrmMain::SaveToFileClick(QObject*)
{
    // Also reached from Copy's too-large question and from Ctrl+S, and it does nothing unless the
    // table matches the text.
    if (!FTableModel->Table() || !btnCopy->isEnabled())
        return;
    // The first format offered follows the copy separator: CSV for comma, tab-separated otherwise.
    const TTableFormat initial = CommaSep->isChecked() ? TTableFormat::Csv : TTableFormat::Tsv;
    QFileDialog dialog(this, QStringLiteral("Сохранить таблицу в файл"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    // Qt's own dialog everywhere: the filters choose the extension the same way.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(SaveFilters);
    // Uses the format's value as an index into the filters.
    dialog.selectNameFilter(SaveFilters[static_cast<int>(initial)]);
    dialog.setDefaultSuffix(ExtensionOf(initial));
    dialog.selectFile(QStringLiteral("Таблица.") + ExtensionOf(initial));
    // Changing the filter changes the suffix and the extension of a typed name: name.csv becomes
    // name.md when Markdown is picked.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const int index = static_cast<int>(SaveFilters.indexOf(filter));
        if (index < 0)
            return;
        const QString extension = ExtensionOf(AllTableFormats[index]);
        dialog.setDefaultSuffix(extension);
        const QStringList chosen = dialog.selectedFiles();
        // Renames only a single chosen entry that is not a folder.
        if (chosen.size() == 1 && !QFileInfo(chosen.first()).isDir())
            dialog.selectFile(QFileInfo(chosen.first()).completeBaseName() + QLatin1Char('.') + extension);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A filter not found in the list falls back to index 0, the first format.
    const int index = std::max(0, static_cast<int>(SaveFilters.indexOf(dialog.selectedNameFilter())));
    SaveTable(dialog.selectedFiles().first(), AllTableFormats[index]);
}

void TfrmMain::SaveTable(const QString& path, TTableFormat format)
{
    const std::shared_ptr<const TTruthTable> table = FTableModel->Table();
    if (!table)
        return;
    // Writes the file in a job with its progress shown; the success callback has nothing left to
    // do.
    FSave->Start(
        [table, format, path](TJobControl& control) {
            // Sets the total to the file's byte size in the chosen format, so progress is counted
            // in bytes.
            control.SetTotal(TableFileSize(*table, format, TTextEncoding::Utf8));
            // Without commit the temporary file goes and the old file stays.
            QSaveFile file(path);
            TSaveFileSink::Open(file, QIODevice::WriteOnly | QIODevice::Unbuffered);
            TSaveFileSink sink(file, control);
            WriteTableFile(*table, format, TTextEncoding::Utf8, sink);
            // A failed commit is thrown as the error text, which the failure callback shows with
            // the path.
            if (!file.commit())
                throw std::runtime_error(file.errorString().toStdString());
            return true;
        },
        [](const bool&) {},
        [path](const QString& reason) {
            // Native separators show the path in the platform's own form.
            ShowErrorBox(QStringLiteral("Не удалось сохранить файл %1.\n%2").arg(QDir::toNativeSeparators(path), reason),
                         Caption);
        });
    TJobProgress::Follow(*FSave, this, QStringLiteral("Сохранение таблицы в файл %1…").arg(QFileInfo(path).fileName()),
                         QStringLiteral("ProgressDialog"));
}

// True while a save job is running.
bool TfrmMain::Saving() const { return FSave->Running(); }

void TfrmMain::btnExitClick(QObject*)
{
    // Ends the application's event loop instead of just closing this window.
    QCoreApplication::quit();
}

void TfrmMain::btnAboutClick(QObject*)
{
    // A fresh window for every showing, gone as soon as it closes.
    TAboutForm AboutForm(this);
    AboutForm.exec();
}

void TfrmMain::strgTableDrawCell(QObject* Sender, int ACol, int ARow, const QRect& Rect)
{
    auto* grid = static_cast<TStringGrid*>(Sender);
    QPainter* canvas = grid->Canvas();
    canvas->setFont(grid->font());
    // Paints over the whole cell in the button colour before drawing the text.
    canvas->fillRect(Rect, grid->palette().color(QPalette::Button));
    canvas->setPen(grid->palette().color(QPalette::WindowText));

    // Centred on the middle of the cell, its top two pixels below the cell's.
    const QString text = grid->Cells(ACol, ARow);
    const QFontMetrics metrics(grid->font());
    // x is the cell's middle: a left of 10 and a width of 41 give (10 + 51) / 2 = 30.
    const int x = (Rect.left() + Rect.left() + Rect.width()) / 2;
    const int y = Rect.top() + 2;
    // The text starts half its width left of the middle, and adding the ascent turns the top edge
    // into a baseline.
    canvas->drawText(x - metrics.horizontalAdvance(text) / 2, y + metrics.ascent(), text);
}

void TfrmMain::TrueFalseCalculateClick(QObject* Sender)
{
    // Choosing a glyph item recalculates with those glyphs at once.
    static_cast<QAction*>(Sender)->setChecked(true);
    btnCalculateClick(Sender);
}

void TfrmMain::SepChangeCopy(QObject* Sender)
{
    static_cast<QAction*>(Sender)->setChecked(true);
    // Choosing a separator copies the table with it at once.
    btnCopyClick(Sender);
}

void TfrmMain::btnAnalysisClick(QObject*)
{
    // Created on first use, owned by this window, and reused after that.
    const bool created = !FAnalysisWindow;
    if (created) {
        FAnalysisWindow = new TAnalysisWindow(this);
        FAnalysisWindow->SetSyntax(Syntax());
    }
    // Copy is enabled exactly while the grid's table stands for the text.
    if (FTableModel->Table() && btnCopy->isEnabled()) {
        // Sends the table only when the analysis window does not already hold this same table, so
        // a repeat click does not send it twice.
        const TAnalysedFunctionPtr& shown = FAnalysisWindow->Function();
        if (!shown || shown->Table != FTableModel->Table()) {
            // Names like x₁ come only from the textbook notation, whatever the switch says now.
            const TInputSyntax syntax = !FTableModel->Table()->NamedByLetters() && !IsTextbookSyntax(Syntax())
                                            ? TInputSyntax::Textbook
                                            : Syntax();
            FAnalysisWindow->FollowCalculate(FTableModel->Table(), edExpression->text(), syntax,
                                             FTableModel->ResultToolTip());
        }
    } else {
        // With no table that matches the text, the window is told there is none.
        FAnalysisWindow->ShowNoFunction();
    }
    FAnalysisWindow->Present();
}

void TfrmMain::SelectCharacters(int start, int length)
{
    const QString text = edExpression->text();
    // Converts the character position with CharactersToUnits, because the edit counts in its own
    // units.
    const qsizetype first = CharactersToUnits(text, start);
    if (length == 0) {
        edExpression->setCursorPosition(first);
        return;
    }
    // The length is the difference between the two converted ends, so the selection spans whole
    // characters whatever their unit count.
    edExpression->setSelection(first, CharactersToUnits(text, start + length) - first);
}

void TfrmMain::PlaceControls()
{
    const int left = InnerBorder;
    const int top = InnerBorder;
    const int width = this->width() - 2 * InnerBorder;
    const int height = this->height() - 2 * InnerBorder;
    // Places of the layout at its first size; the box keeps its right margin
    // and the grid its top edge.
    tlbMain->setGeometry(left, top, width, ButtonSize);
    // The label sizes itself to its caption, as it did in the font of the layout.
    const int labelWidth = lblExpr->fontMetrics().horizontalAdvance(lblExpr->text().remove(QLatin1Char('&')));
    // At least 59 pixels wide, and wider if the caption needs it.
    lblExpr->setGeometry(left + 1, top + 31, std::max(59, labelWidth), 13);
    // The edit starts 66 px in and keeps a right margin of LayoutWidth − 296 pixels, so it
    // stretches with the window.
    edExpression->setGeometry(left + 66, top + 27, width - 66 - (LayoutWidth - 296), 21);
    // The grid takes all the height below its top at 53 pixels.
    strgTable->setGeometry(left, top + 53, width, height - 53);
}

void TfrmMain::UpdateMinimumSize()
{
    // The minimum counts the frame, known only once a window manager framed
    // the window. It never exceeds the first size: without a frame (or with
    // a thin one) the first size would otherwise be below the minimum.
    const QSize frame = frameGeometry().size() - size();
    const QSize first(LayoutWidth + 2 * InnerBorder, LayoutHeight + 2 * InnerBorder);
    // Example: a frame of 16 by 39 gives 159 by 233, which is then capped at the first size.
    const QSize minimum = (MinimumFrameSize - frame).boundedTo(first);
    // Set only when it changes, because this runs at every move and resize.
    if (minimumSize() != minimum)
        setMinimumSize(minimum);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Keeps SaveToFile enabled exactly while btnCopy is, whichever code changed it.
    if (watched == btnCopy && event->type() == QEvent::EnabledChange)
        SaveToFile->setEnabled(btnCopy->isEnabled());
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The controls are placed by hand, so each resize places them again.
    PlaceControls();
    UpdateMinimumSize();
}

void TfrmMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A move may be the first event after the window manager has framed the window, so the minimum
    // is checked again.
    UpdateMinimumSize();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // At showing, the frame may be known for the first time.
    UpdateMinimumSize();
}
