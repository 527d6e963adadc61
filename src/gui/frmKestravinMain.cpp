#include "frmKestravinMain.h"

#include "AboutFormUnit.h"
#include "ExpressionCheck.h"
#include "ImageList.h"
#include "KestravinApplication.h"
#include "MessageBoxes.h"
#include "StringGrid.h"
#include "TableTextWriter.h"
#include "TruthTable.h"
#include "TruthTableBuilder.h"
#include "TruthTableModel.h"
#include "UpperCaseValidator.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStringDecoder>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace {

const QString Caption = QStringLiteral("Kestravin");

constexpr int ButtonSize = 23;
constexpr int SeparatorWidth = 8;
constexpr QSize MinimumFrameSize(175, 272);

const QStringList ImagePaths = {
    QStringLiteral(":/images/calculate.png"), QStringLiteral(":/images/check.png"),
    QStringLiteral(":/images/copy.png"),      QStringLiteral(":/images/help.png"),
    QStringLiteral(":/images/about.png"),     QStringLiteral(":/images/exit.png"),
    QStringLiteral(":/images/truefalse.png"), QStringLiteral(":/images/onezero.png"),
    QStringLiteral(":/images/comma.png"),     QStringLiteral(":/images/tab.png"),
};

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// UTF-16 units taken by the first `characters` code points of text.
int CharactersToUnits(const QString& text, int characters)
{
    int units = 0;
    for (int c = 0; c < characters && units < text.size(); ++c) {
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return units;
}

// Decodes the writer's UTF-8 chunks straight into a QString sized beforehand,
// so the text exists once; a character split between chunks is carried over.
class TUtf16Sink : public TByteSink {
public:
    TUtf16Sink(QString& target, std::uint64_t utf8Size) : FTarget(target)
    {
        FTarget.resize(static_cast<qsizetype>(utf8Size));  // never fewer bytes than UTF-16 units
        FEnd = FTarget.data();
    }

    void Write(const char* data, std::size_t size) override
    {
        FEnd = FDecoder.appendToBuffer(FEnd, QByteArrayView(data, static_cast<qsizetype>(size)));
    }

    void Finish() { FTarget.truncate(FEnd - FTarget.constData()); }

private:
    QString& FTarget;
    QStringDecoder FDecoder{QStringDecoder::Utf8};
    QChar* FEnd;
};

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Caption);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    QFont windowFont;
    // The condensed face where the layout's own is missing: its widths come
    // closest, so the caption of lblExpr still ends before edExpression.
    windowFont.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    windowFont.setPixelSize(11);
    setFont(windowFont);

    CreateActions();
    CreateControls();
    CreateToolBar();
    CreateConnections();

    resize(LayoutWidth + 2 * InnerBorder, LayoutHeight + 2 * InnerBorder);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    UpdateMinimumSize();

    setTabOrder(edExpression, strgTable);
    edExpression->setFocus();
}

void TfrmMain::CreateActions()
{
    imgMain = new TImageList(ImagePaths, this);
    imgMain->setObjectName(QStringLiteral("imgMain"));

    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    HelpContents1 = new QAction(imgMain->Icon(3), QStringLiteral("Справка"), ActionList1);
    HelpContents1->setObjectName(QStringLiteral("HelpContents1"));
    HelpContents1->setToolTip(QStringLiteral("Справка"));
    HelpContents1->setStatusTip(QStringLiteral("Справка"));

    CalculateMenu = new QMenu(this);
    CalculateMenu->setObjectName(QStringLiteral("CalculateMenu"));
    auto* glyphGroup = new QActionGroup(CalculateMenu);
    TrueFalseCalculate = CreateMenuItem(CalculateMenu, glyphGroup, "TrueFalseCalculate", QStringLiteral("Результат - И/Л"), 6);
    TrueFalseCalculate->setStatusTip(QStringLiteral("Вычислить"));
    OneZeroCalculate = CreateMenuItem(CalculateMenu, glyphGroup, "OneZeroCalculate", QStringLiteral("Результат - 1/0"), 7);
    TrueFalseCalculate->setChecked(true);

    CopyMenu = new QMenu(this);
    CopyMenu->setObjectName(QStringLiteral("CopyMenu"));
    auto* separatorGroup = new QActionGroup(CopyMenu);
    TabSep = CreateMenuItem(CopyMenu, separatorGroup, "TabSep", QStringLiteral("Разделитель - табуляция"), 9);
    CommaSep = CreateMenuItem(CopyMenu, separatorGroup, "CommaSep", QStringLiteral("Разделить - запятая"), 8);
    TabSep->setChecked(true);
}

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

    edExpression = new QLineEdit(this);
    edExpression->setObjectName(QStringLiteral("edExpression"));
    edExpression->setMaxLength(std::numeric_limits<int>::max());
    edExpression->setValidator(new TUpperCaseValidator(edExpression));
    lblExpr->setBuddy(edExpression);

    FTableModel = new TTruthTableModel(10, 10, this);
    strgTable = new TStringGrid(this);
    strgTable->setObjectName(QStringLiteral("strgTable"));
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
    btnAbout = CreateToolButton("btnAbout", 4, QStringLiteral("О программе..."));
    btnHelp = CreateToolButton("btnHelp", 3, QString());
    btnHelp->setDefaultAction(HelpContents1);
    ToolButton4 = CreateSeparator("ToolButton4");
    btnExit = CreateToolButton("btnExit", 5, QStringLiteral("Выход"));

    // A drop-down button is wider than the others by its arrow.
    for (QToolButton* dropDown : {btnCalculate, btnCopy})
        dropDown->setFixedWidth(ButtonSize + style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, dropDown));

    btnCalculate->setEnabled(false);
    btnCheck->setEnabled(false);
    btnCopy->setEnabled(false);
}

QToolButton* TfrmMain::CreateToolButton(const char* name, int image, const QString& hint)
{
    auto* button = new QToolButton(tlbMain);
    button->setObjectName(QLatin1String(name));
    button->setIcon(imgMain->Icon(image));
    button->setToolTip(hint);
    button->setAutoRaise(true);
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
    tlbMain->widgetForAction(separator)->setFixedSize(SeparatorWidth, ButtonSize);
    return separator;
}

void TfrmMain::CreateConnections()
{
    using App = TKestravinApplication;
    connect(btnCalculate, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnCalculateClick(btnCalculate); }); });
    connect(btnCheck, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnCheckClick(btnCheck); }); });
    connect(edExpression, &QLineEdit::textChanged, this, [this] { App::Guarded([this] { edExpressionChange(edExpression); }); });
    connect(btnCopy, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnCopyClick(btnCopy); }); });
    connect(btnExit, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnExitClick(btnExit); }); });
    connect(btnAbout, &QToolButton::clicked, this, [this] { App::Guarded([this] { btnAboutClick(btnAbout); }); });
    connect(strgTable, &TStringGrid::DrawCell, this, [this](int column, int row, const QRect& rect) {
        App::Guarded([&] { strgTableDrawCell(strgTable, column, row, rect); });
    });
    for (QAction* item : {TrueFalseCalculate, OneZeroCalculate})
        connect(item, &QAction::triggered, this, [this, item] { App::Guarded([&] { TrueFalseCalculateClick(item); }); });
    for (QAction* item : {TabSep, CommaSep})
        connect(item, &QAction::triggered, this, [this, item] { App::Guarded([&] { SepChangeCopy(item); }); });
    connect(HelpContents1, &QAction::triggered, this, [] {
        App::Guarded([] { App::Instance()->HelpCommand(App::HELP_FINDER, 0); });
    });
}

void TfrmMain::btnCalculateClick(QObject*)
{
    const QString text = edExpression->text();
    const QByteArray utf8 = text.toUtf8();
    const TGlyphMode glyphs = OneZeroCalculate->isChecked() ? TGlyphMode::Digits : TGlyphMode::Letters;
    const TCalculateResult result = TTruthTableBuilder::Calculate(std::string_view(utf8.constData(), utf8.size()), glyphs);

    switch (result.End) {
    case TCalculateResult::ceRejectedCharacter:
        ShowErrorBox(FromUtf8(result.Message), Caption);
        SelectCharacters(result.SelStart, result.SelLength);
        return;
    case TCalculateResult::ceSyntaxError:
        SelectCharacters(result.SelStart, 0);
        ShowErrorBox(FromUtf8(result.Message), Caption);
        return;
    case TCalculateResult::ceTable:
        break;
    }

    // A new table brings every column back to the default width; only the
    // result column is widened to its header.
    const int resultColumn = result.Table->ColumnCount() - 1;
    FTableModel->SetTable(result.Table);
    strgTable->SetColWidths(resultColumn,
                            strgTable->fontMetrics().horizontalAdvance(text) + TStringGrid::GridLineWidth + 12);
    btnCopy->setEnabled(true);
}

void TfrmMain::btnCheckClick(QObject*)
{
    const QByteArray utf8 = edExpression->text().toUtf8();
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
    const bool hasText = !static_cast<QLineEdit*>(Sender)->text().isEmpty();
    btnCopy->setEnabled(false);
    btnCalculate->setEnabled(hasText);
    btnCheck->setEnabled(hasText);
}

void TfrmMain::btnCopyClick(QObject*)
{
    const std::shared_ptr<const TTruthTable>& table = FTableModel->Table();
    if (!table)
        return;
    const TSeparator separator = CommaSep->isChecked() ? TSeparator::Comma : TSeparator::Tab;
    const std::uint64_t size = TableTextSize(*table, separator, TTextEncoding::Utf8);
    if (size > MaxClipboardTextBytes) {
        ShowErrorBox(QStringLiteral("Таблица слишком велика для буфера обмена."), Caption);
        return;
    }
    QString text;
    TUtf16Sink sink(text, size);
    WriteTableText(*table, separator, TTextEncoding::Utf8, sink);
    sink.Finish();
    QGuiApplication::clipboard()->setText(text);
}

void TfrmMain::btnExitClick(QObject*)
{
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
    canvas->fillRect(Rect, grid->palette().color(QPalette::Button));
    canvas->setPen(grid->palette().color(QPalette::WindowText));

    // Centred on the middle of the cell, its top two pixels below the cell's.
    const QString text = grid->Cells(ACol, ARow);
    const QFontMetrics metrics(grid->font());
    const int x = (Rect.left() + Rect.left() + Rect.width()) / 2;
    const int y = Rect.top() + 2;
    canvas->drawText(x - metrics.horizontalAdvance(text) / 2, y + metrics.ascent(), text);
}

void TfrmMain::TrueFalseCalculateClick(QObject* Sender)
{
    static_cast<QAction*>(Sender)->setChecked(true);
    btnCalculateClick(Sender);
}

void TfrmMain::SepChangeCopy(QObject* Sender)
{
    static_cast<QAction*>(Sender)->setChecked(true);
    btnCopyClick(Sender);
}

void TfrmMain::SelectCharacters(int start, int length)
{
    const QString text = edExpression->text();
    const int first = CharactersToUnits(text, start);
    if (length == 0) {
        edExpression->setCursorPosition(first);
        return;
    }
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
    lblExpr->setGeometry(left + 1, top + 31, std::max(59, labelWidth), 13);
    edExpression->setGeometry(left + 66, top + 27, width - 66 - (LayoutWidth - 296), 21);
    strgTable->setGeometry(left, top + 53, width, height - 53);
}

void TfrmMain::UpdateMinimumSize()
{
    // The minimum counts the frame, known only once a window manager framed
    // the window. It never exceeds the first size: without a frame (or with
    // a thin one) the first size would otherwise be below the minimum.
    const QSize frame = frameGeometry().size() - size();
    const QSize first(LayoutWidth + 2 * InnerBorder, LayoutHeight + 2 * InnerBorder);
    const QSize minimum = (MinimumFrameSize - frame).boundedTo(first);
    if (minimumSize() != minimum)
        setMinimumSize(minimum);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceControls();
    UpdateMinimumSize();
}

void TfrmMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    UpdateMinimumSize();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateMinimumSize();
}
