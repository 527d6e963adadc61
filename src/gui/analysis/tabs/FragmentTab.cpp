/*
 * Lets the user type or paste a truth-table fragment whose variable columns are unlabelled, then
 * finds which variable of the analysed function stands in each column. Every change to the grid, a
 * paste, a removed row or a toggle of the repeats box ends in Match. Match reads the grid through
 * Fragment, runs MatchFragment and lists the answers, and ShowFilling draws the chosen answer's
 * completed fragment in Filled. FFilling is set while code writes the grid, so the itemChanged
 * handler does not rematch a half-built grid. Enter is caught twice, by the cell delegate inside
 * an open editor and by the tab's filter on the grid, and both lead to EnterPressed.
 */
#include "analysis/tabs/FragmentTab.h"

#include "table/TruthTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Rows the grid opens with; before any function it has only the F column.
constexpr int kStartRows = 3;

// A cell takes 0, 1 or nothing; anything else cannot be typed in. Enter in a
// cell being typed commits it and then does what Enter does in the grid.
class TCellDelegate : public QStyledItemDelegate {
public:
    TCellDelegate(QObject* parent, std::function<void()> enter) : QStyledItemDelegate(parent), FEnter(std::move(enter)) {}

    // Qt installs the delegate as the filter of each editor it creates. Enter commits the typed
    // text and closes the editor before FEnter moves the cursor, so the value reaches the grid,
    // and Match, before the row changes. Returning true keeps the view's own Enter handling from
    // also running.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                FEnter();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // The validator must match the whole text, so an editor holds at most one character, 0 or 1,
    // or stays empty; an editor that is not a line edit is returned unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor) {
            editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[01]?")), editor));
            editor->setAlignment(Qt::AlignCenter);
        }
        return editor;
    }

private:
    std::function<void()> FEnter;
};

QTableWidgetItem* CellItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// A missing item, or any text other than 0 or 1 after trimming, reads as Empty: " 1 " gives One,
// while "x" gives Empty.
TFragmentCell CellOf(const QTableWidgetItem* item)
{
    const QString text = item ? item->text().trimmed() : QString();
    return text == QLatin1String("1") ? TFragmentCell::One : text == QLatin1String("0") ? TFragmentCell::Zero : TFragmentCell::Empty;
}

QString TextOf(TFragmentCell cell)
{
    return cell == TFragmentCell::Empty ? QString() : cell == TFragmentCell::One ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

TFragmentTab::TFragmentTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    setObjectName(QStringLiteral("FragmentTab"));
    auto* intro = new QLabel(QStringLiteral("Фрагмент таблицы истинности f: столбцы переменных не подписаны, "
                                            "пустая клетка — значение неизвестно. Вставьте фрагмент (Ctrl+V) "
                                            "или введите его; Enter в последней строке добавляет строку."),
                             this);
    intro->setWordWrap(true);
    // One column, the F column, until ShowFunction calls SetColumns with the variable count.
    Grid = new QTableWidget(kStartRows, 1, this);
    Grid->setObjectName(QStringLiteral("FragmentGrid"));
    // The delegate is parented to the grid and calls back into the tab, so Enter in an editor goes
    // the same way as Enter on the grid.
    Grid->setItemDelegate(new TCellDelegate(Grid, [this] { EnterPressed(); }));
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grid->installEventFilter(this);

    btnAddRow = new QPushButton(QStringLiteral("Добавить строку"), this);
    btnRemoveRow = new QPushButton(QStringLiteral("Удалить строку"), this);
    btnPaste = new QPushButton(QStringLiteral("Вставить фрагмент"), this);
    cbRepeats = new QCheckBox(QStringLiteral("строки могут повторяться"), this);

    lblAnswer = new QLabel(this);
    lblAnswer->setObjectName(QStringLiteral("lblFragmentAnswer"));
    QFont large = lblAnswer->font();
    large.setPointSizeF(large.pointSizeF() * 2.5);
    large.setBold(true);
    lblAnswer->setFont(large);
    lblAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblFragmentMessage"));
    lblMessage->setWordWrap(true);
    cbAnswer = new QComboBox(this);
    cbAnswer->hide();
    // No column before an answer: an unnamed one would be headed «1».
    Filled = new QTableWidget(0, 0, this);
    Filled->setObjectName(QStringLiteral("FilledFragment"));
    Filled->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Filled->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Filled->setToolTip(QStringLiteral("Заполненные клетки выделены"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddRow);
    buttons->addWidget(btnRemoveRow);
    buttons->addWidget(btnPaste);
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(Grid, 1);
    left->addLayout(buttons);
    left->addWidget(cbRepeats);
    auto* right = new QVBoxLayout;
    right->addWidget(lblAnswer);
    right->addWidget(lblMessage);
    right->addWidget(cbAnswer);
    right->addWidget(Filled, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(columns, 1);

    connect(btnAddRow, &QPushButton::clicked, this, &TFragmentTab::AddRow);
    connect(btnRemoveRow, &QPushButton::clicked, this, &TFragmentTab::RemoveRow);
    connect(btnPaste, &QPushButton::clicked, this, [this] { PasteFragment(QApplication::clipboard()->text()); });
    connect(cbRepeats, &QCheckBox::toggled, this, &TFragmentTab::Match);
    // setItem from code emits itemChanged too; FFilling keeps SetColumns, AddRow and PasteFragment
    // from rematching cell by cell.
    connect(Grid, &QTableWidget::itemChanged, this, [this] {
        if (!FFilling)
            Match();
    });
    // Match fills this box under a signal blocker and calls ShowFilling itself, so this connection
    // only reacts to the user's choice.
    connect(cbAnswer, qOverload<int>(&QComboBox::currentIndexChanged), this, &TFragmentTab::ShowFilling);
}

void TFragmentTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    // The grid is resized before matching, so the fragment is read with the new function's number
    // of columns.
    FFunction = function;
    SetColumns(function->Table->VariableCount());
    Match();
}

void TFragmentTab::SetColumns(int variables)
{
    // F is always the last column, so its index is the old variable count; with the single
    // starting column it is 0.
    const int old = Grid->columnCount() - 1;
    if (old == variables)
        return;
    FFilling = true;
    // The F cells stay the last column; variable cells keep their place.
    std::vector<QString> values;
    // F values are saved before the resize, because shrinking drops the old last column. From 2 to
    // 3 variables, F is read from column 2, column 2 becomes an empty variable cell and F goes to
    // column 3. From 3 to 2, the inner loop adds nothing and F lands in column 2.
    for (int r = 0; r < Grid->rowCount(); ++r)
        values.push_back(Grid->item(r, old) ? Grid->item(r, old)->text() : QString());
    Grid->setColumnCount(variables + 1);
    for (int r = 0; r < Grid->rowCount(); ++r) {
        for (int c = old; c < variables; ++c)
            Grid->setItem(r, c, CellItem(QString()));
        Grid->setItem(r, variables, CellItem(values[static_cast<std::size_t>(r)]));
    }
    QStringList headers;
    for (int c = 0; c < variables; ++c)
        headers << QStringLiteral("?");
    Grid->setHorizontalHeaderLabels(headers << QStringLiteral("F"));
    FFilling = false;
}

void TFragmentTab::AddRow()
{
    const int row = Grid->currentRow() < 0 ? Grid->rowCount() : Grid->currentRow() + 1;
    FFilling = true;
    Grid->insertRow(row);
    // Every new cell gets an empty item so later reads and edits find one; no Match follows, since
    // Fragment skips a blank row.
    for (int c = 0; c < Grid->columnCount(); ++c)
        Grid->setItem(row, c, CellItem(QString()));
    FFilling = false;
    Grid->setCurrentCell(row, 0);
}

void TFragmentTab::RemoveRow()
{
    if (Grid->rowCount() <= 1)
        return;
    Grid->removeRow(Grid->currentRow() < 0 ? Grid->rowCount() - 1 : Grid->currentRow());
    // removeRow emits no itemChanged, so the fragment is rematched here.
    Match();
}

void TFragmentTab::PasteFragment(const QString& text)
{
    if (!FFunction)
        return;
    const int k = FFunction->Table->VariableCount();
    TTableFragment fragment;
    // Both the count check and the parse report through EFragmentError; either way the message is
    // shown and the grid is left as it was.
    try {
        RequireFragmentVariables(k);
        fragment = ParseFragment(text.toStdString(), k);
    } catch (const EFragmentError& e) {
        SetMessage(QStringLiteral("Фрагмент не вставлен. ") + QString::fromStdString(e.what()), true);
        return;
    }
    FFilling = true;
    // The pasted rows replace every row; the columns set by SetColumns for the same k are kept,
    // with the value in column k.
    Grid->setRowCount(static_cast<int>(fragment.Rows.size()));
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const TFragmentRow& row = fragment.Rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < k; ++c)
            Grid->setItem(r, c, CellItem(TextOf(row.Cells[static_cast<std::size_t>(c)])));
        Grid->setItem(r, k, CellItem(TextOf(row.Value)));
    }
    FFilling = false;
    Match();
}

TTableFragment TFragmentTab::Fragment() const
{
    TTableFragment fragment;
    fragment.ColumnCount = Grid->columnCount() - 1;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        TFragmentRow row;
        row.Line = r + 1;
        bool any = false;
        for (int c = 0; c <= fragment.ColumnCount; ++c) {
            const TFragmentCell cell = CellOf(Grid->item(r, c));
            any = any || cell != TFragmentCell::Empty;
            if (c < fragment.ColumnCount)
                row.Cells.push_back(cell);
            else
                row.Value = cell;
        }
        if (any)
            fragment.Rows.push_back(row);
    }
    return fragment;
}

void TFragmentTab::SetMessage(const QString& text, bool fault)
{
    lblMessage->setText(text);
    lblMessage->setStyleSheet(fault ? QStringLiteral("QLabel { color: #a00000; }") : QString());
}

void TFragmentTab::Match()
{
    // Everything from the last match is cleared first, so each early return below leaves no stale
    // answer or filling on show.
    FAnswers.clear();
    lblAnswer->clear();
    cbAnswer->hide();
    Filled->setRowCount(0);
    Filled->setColumnCount(0);
    if (!FFunction)
        return;
    const TTruthTable& table = *FFunction->Table;
    try {
        // A variable count the fragment task rejects disables the grid until a function with an
        // accepted count arrives.
        RequireFragmentVariables(table.VariableCount());
    } catch (const EFragmentError& e) {
        Grid->setEnabled(false);
        SetMessage(QString::fromStdString(e.what()), true);
        return;
    }
    Grid->setEnabled(true);
    const TTableFragment fragment = Fragment();
    if (fragment.Rows.empty()) {
        SetMessage(QStringLiteral("Введите строки фрагмента: 0, 1 или пустая клетка."), false);
        return;
    }
    // cbRepeats is passed on to MatchFragment, and toggling it reruns this match.
    FAnswers = MatchFragment(table, fragment, cbRepeats->isChecked());
    QStringList words;
    for (const TFragmentAnswer& answer : FAnswers)
        words << QString::fromStdString(answer.Word);
    if (FAnswers.empty()) {
        lblAnswer->setText(QStringLiteral("—"));
        SetMessage(QStringLiteral("Ни одна расстановка не подходит: проверьте фрагмент"), true);
        return;
    }
    if (FAnswers.size() == 1) {
        lblAnswer->setText(words.front());
        SetMessage(QStringLiteral("Ответ: переменные в порядке столбцов."), false);
    } else {
        // The large label shows at most four words: with six answers it shows the first four and
        // ", …", while the message lists all six.
        lblAnswer->setText(words.size() <= 4 ? words.join(QStringLiteral(", ")) : words.mid(0, 4).join(QStringLiteral(", ")) + QStringLiteral(", …"));
        SetMessage(QStringLiteral("Подходит несколько ответов: ") + words.join(QStringLiteral(", ")), true);
        // The blocker keeps clear and addItem from calling ShowFilling while the box is rebuilt;
        // the filling is drawn once below.
        const QSignalBlocker blocker(cbAnswer);
        cbAnswer->clear();
        for (const QString& word : words)
            cbAnswer->addItem(QStringLiteral("Заполнение для ответа ") + word);
        cbAnswer->setCurrentIndex(0);
        cbAnswer->show();
    }
    ShowFilling(0);
}

void TFragmentTab::ShowFilling(int answer)
{
    if (answer < 0 || answer >= static_cast<int>(FAnswers.size()))
        return;
    const TFragmentAnswer& shown = FAnswers[static_cast<std::size_t>(answer)];
    // The grid is read again rather than kept from Match; every change to it reruns Match, so
    // these rows still line up with shown.Filling.
    const TTableFragment fragment = Fragment();
    const int k = fragment.ColumnCount;
    const std::vector<std::string>& names = FFunction->Table->VariableNames();
    QStringList headers;
    // shown.Variables gives, for each column, the index of its variable among the table's names,
    // so the headers spell out the answer.
    for (int v : shown.Variables)
        headers << QString::fromStdString(names[static_cast<std::size_t>(v)]);
    Filled->setColumnCount(k + 1);
    Filled->setHorizontalHeaderLabels(headers << QStringLiteral("F"));
    Filled->setRowCount(static_cast<int>(fragment.Rows.size()));
    QFont filledFont = Filled->font();
    filledFont.setBold(true);
    for (int r = 0; r < Filled->rowCount(); ++r) {
        const TFragmentRow& row = fragment.Rows[static_cast<std::size_t>(r)];
        Filled->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(row.Line)));
        for (int c = 0; c <= k; ++c) {
            const TFragmentCell given = c < k ? row.Cells[static_cast<std::size_t>(c)] : row.Value;
            // Filling holds one number per row and column, with F at column k; the cells left
            // empty in the grid are the ones this answer filled in, and only those are marked.
            auto* item = CellItem(QString::number(shown.Filling[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            if (given == TFragmentCell::Empty) {
                item->setBackground(QColor(0xff, 0xe8, 0x9c));
                item->setFont(filledFont);
                item->setToolTip(QStringLiteral("заполнено"));
            }
            Filled->setItem(r, c, item);
        }
    }
}

void TFragmentTab::EnterPressed()
{
    // Down a row, and from the last row a new one.
    if (Grid->currentRow() == Grid->rowCount() - 1 || Grid->currentRow() < 0)
        AddRow();
    else
        Grid->setCurrentCell(Grid->currentRow() + 1, 0);
}

bool TFragmentTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            PasteFragment(QApplication::clipboard()->text());
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EnterPressed();
            return true;
        }
        // Each item whose text changes emits itemChanged with FFilling unset, so the fragment is
        // rematched after every cleared cell.
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            for (QTableWidgetItem* item : Grid->selectedItems())
                item->setText(QString());
            return true;
        }
    }
    return TAnalysisTab::eventFilter(watched, event);
}
