/*
 * Runs the «Полнота» page: a system of Boolean functions, the shown function first and the user's
 * added ones after it, each row marking its membership in Post's five classes, with the verdict on
 * completeness and the list of bases below. Every ShowFunction replaces FCurrent, while FAdded is
 * kept across changes of function. Each change goes through Rebuild, which refills the whole table
 * from FCurrent then FAdded, so table row r > 0 is FAdded[r - 1]. Removing rows and enabling the
 * Remove button both rely on that mapping and keep row 0 out of reach.
 */
#include "analysis/tabs/CompletenessTab.h"

#include "analysis/model/AnalysisSession.h"

#include "widgets/FieldEdit.h"
#include "analysis/tabs/FunctionField.h"
#include "table/TruthTable.h"
#include "analysis/PostBases.h"
#include "analysis/Zhegalkin.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Titles in the order of TPostMembership::In: Rebuild reads In[c] and titles its class column c
// with ClassTitles[c].
const QString ClassTitles[kPostClassCount] = {QStringLiteral("T\u2080"), QStringLiteral("T\u2081"), QStringLiteral("S"),
                                              QStringLiteral("M"), QStringLiteral("L")};

}  // namespace

TCompletenessTab::TCompletenessTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    auto* label = new QLabel(QStringLiteral("&Добавить функцию (выражение или вектор значений):"), this);
    edFunction = new TFieldEdit(this);
    edFunction->setObjectName(QStringLiteral("edSystemFunction"));
    label->setBuddy(edFunction);
    btnAdd = new QPushButton(QStringLiteral("Добавить"), this);
    btnRemove = new QPushButton(QStringLiteral("Удалить"), this);

    // Column 0 holds the function's text; columns 1 to kPostClassCount hold one class each.
    Table = new QTableWidget(0, 1 + kPostClassCount, this);
    Table->setObjectName(QStringLiteral("PostTable"));
    QStringList titles{QStringLiteral("Функция")};
    for (const QString& title : ClassTitles)
        titles << title;
    Table->setHorizontalHeaderLabels(titles);
    Table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c <= kPostClassCount; ++c)
        Table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    Table->verticalHeader()->hide();
    // The table is read-only: the system changes only through Add and Remove.
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);

    lblVerdict = new QLabel(this);
    lblVerdict->setObjectName(QStringLiteral("lblVerdict"));
    lblVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblBases = new QLabel(this);
    lblBases->setObjectName(QStringLiteral("lblBases"));
    lblBases->setWordWrap(true);
    lblBases->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* input = new QHBoxLayout;
    input->addWidget(edFunction, 1);
    input->addWidget(btnAdd);
    input->addWidget(btnRemove);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(input);
    layout->addWidget(Table, 1);
    layout->addWidget(lblVerdict);
    layout->addWidget(lblBases);

    connect(btnAdd, &QPushButton::clicked, this, &TCompletenessTab::AddFunction);
    connect(edFunction, &TFieldEdit::returnPressed, this, &TCompletenessTab::AddFunction);
    connect(btnRemove, &QPushButton::clicked, this, &TCompletenessTab::RemoveSelected);
    // Off while they would do nothing: no function typed, or only the current one chosen.
    btnAdd->setEnabled(false);
    btnRemove->setEnabled(false);
    btnRemove->setToolTip(QStringLiteral("Удаляет выбранные добавленные функции; текущую функцию удалить нельзя"));
    connect(edFunction, &TFieldEdit::textChanged, this, [this](const QString& text) { btnAdd->setEnabled(!text.isEmpty()); });
    connect(Table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TCompletenessTab::UpdateRemove);
}

void TCompletenessTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    // A long source is cut to its first 60 characters and marked with an ellipsis, so the first
    // column stays readable.
    const QString source = function->Source.left(60) + (function->Source.size() > 60 ? QStringLiteral("\u2026") : QString());
    FCurrent.Text = QStringLiteral("f = %1 (текущая)").arg(source);
    // Only the text and the class membership are kept; the function itself is not needed again by
    // this page.
    FCurrent.Post = function->Properties.Post;
    Rebuild();
}

void TCompletenessTab::AddFunction()
{
    if (edFunction->text().isEmpty())
        return;
    const std::shared_ptr<const TTruthTable> table = ReadFunctionField(edFunction, Session().Syntax());
    if (!table)
        return;
    // Membership is computed once, when the function is added, from its table and its Zhegalkin
    // polynomial; the typed text stays as the row's label.
    FAdded.push_back({edFunction->text(), PostMembership(*table, TZhegalkinPolynomial(*table))});
    // Cleared so the next function can be typed at once; this also turns the Add button off
    // through textChanged.
    edFunction->clear();
    Rebuild();
}

void TCompletenessTab::RemoveSelected()
{
    QList<int> rows;
    for (const QModelIndex& index : Table->selectionModel()->selectedRows())
        if (index.row() > 0)
            rows << index.row();
    // Erased from the highest row down, so each erase leaves the indices still to come valid: rows
    // 1 and 3 erase FAdded[2], then FAdded[0].
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (const int row : rows)
        FAdded.erase(FAdded.begin() + (row - 1));
    Rebuild();
}

void TCompletenessTab::UpdateRemove()
{
    bool added = false;
    for (const QModelIndex& index : Table->selectionModel()->selectedRows())
        added = added || index.row() > 0;
    btnRemove->setEnabled(added);
}

void TCompletenessTab::Rebuild()
{
    std::vector<const TMember*> members{&FCurrent};
    for (const TMember& member : FAdded)
        members.push_back(&member);
    Table->setRowCount(static_cast<int>(members.size()));
    // Each flag starts true and is cleared by the first member outside that class.
    bool holdsForAll[kPostClassCount] = {true, true, true, true, true};
    for (int row = 0; row < Table->rowCount(); ++row) {
        const TMember& member = *members[row];
        Table->setItem(row, 0, new QTableWidgetItem(member.Text));
        for (int c = 0; c < kPostClassCount; ++c) {
            auto* item = new QTableWidgetItem(member.Post.In[c] ? QStringLiteral("+") : QStringLiteral("\u2212"));
            item->setTextAlignment(Qt::AlignCenter);
            Table->setItem(row, 1 + c, item);
            holdsForAll[c] = holdsForAll[c] && member.Post.In[c];
        }
    }
    // Post's criterion: complete exactly when no class holds every function.
    QStringList missing;
    // Example: for {AND, NOT}, AND lies in T₀, T₁ and M but not in S or L, and NOT lies in S and L
    // only, so no flag survives and the system is complete.
    for (int c = 0; c < kPostClassCount; ++c)
        if (holdsForAll[c])
            missing << ClassTitles[c];
    ShowBases(members);
    lblVerdict->setText(missing.isEmpty() ? QStringLiteral("система полна")
                                          : QStringLiteral("система неполна: все функции лежат в %1")
                                                .arg(missing.join(QStringLiteral(", "))));
    // The rows were recreated, so the Remove button is checked against whatever selection remains
    // after the refill.
    UpdateRemove();
}

void TCompletenessTab::ShowBases(const std::vector<const TMember*>& members)
{
    // A cap on how many bases are written out; the rest are only counted.
    constexpr std::size_t kShown = 1000;
    std::vector<TPostMembership> system;
    for (const TMember* member : members)
        system.push_back(member->Post);
    // Each basis is a list of indices into system, which is in table row order, so k + 1 is the
    // row number the user sees.
    const std::vector<std::vector<int>> bases = PostBases(system);
    if (bases.empty()) {
        lblBases->setText(QStringLiteral("базисов нет"));
        return;
    }
    QStringList shown;
    for (std::size_t b = 0; b < bases.size() && b < kShown; ++b) {
        QStringList rows;
        for (const int k : bases[b])
            rows << QString::number(k + 1);
        shown << QStringLiteral("{%1}").arg(rows.join(QStringLiteral(", ")));
    }
    QString text = QStringLiteral("базисы (номера строк таблицы): %1").arg(shown.join(QStringLiteral("; ")));
    // Example: 1,200 bases show the first 1,000 and then « … ещё 200».
    if (bases.size() > kShown)
        text += QStringLiteral(" … ещё %1").arg(bases.size() - kShown);
    lblBases->setText(text);
}
