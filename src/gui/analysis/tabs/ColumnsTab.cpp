/*
 * Builds the «Таблица» page: the truth table with a column per subformula, shown through a
 * TSubformulaModel on a TStringGrid, and its export. ShowFunction fetches the subformula columns
 * from the session (there are none for a function given as a vector) and decides what the grid
 * shows and which buttons work. Text writes the whole table for Copy, and SaveTo writes it to a
 * file in a background job. Both go by the format chosen in cbFormat, whose items follow
 * AllTableFormats in order, so its current index maps straight back to a format.
 */
#include "analysis/tabs/ColumnsTab.h"

#include "widgets/MessageBoxes.h"
#include "widgets/StringGrid.h"
#include "analysis/tabs/SubformulaModel.h"
#include "analysis/model/AnalysisSession.h"
#include "jobs/Job.h"
#include "jobs/JobProgress.h"
#include "jobs/SaveFileSink.h"
#include "export/SubformulaTableWriter.h"
#include "export/TableFileWriter.h"
#include "export/TableTextWriter.h"
#include "table/ByteSink.h"
#include "table/SubformulaColumns.h"
#include "table/TruthTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <stdexcept>

TColumnsTab::TColumnsTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblColumnsNote"));
    lblNote->setWordWrap(true);
    Grid = new TStringGrid(this);
    Grid->setObjectName(QStringLiteral("strgColumns"));
    FModel = new TSubformulaModel(this);
    Grid->SetModel(FModel);
    auto* formatLabel = new QLabel(QStringLiteral("Фор&мат:"), this);
    cbFormat = new QComboBox(this);
    cbFormat->setObjectName(QStringLiteral("cbColumnsFormat"));
    // Items are added in AllTableFormats order; Text, Save and SaveTo rely on that to turn
    // currentIndex back into a format.
    for (const TTableFormat format : AllTableFormats) {
        const std::string_view name = TableFormatName(format);
        cbFormat->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    formatLabel->setBuddy(cbFormat);
    btnCopy = new QPushButton(QStringLiteral("Копировать"), this);
    btnSave = new QPushButton(QStringLiteral("Сохранить…"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(formatLabel);
    buttons->addWidget(cbFormat);
    buttons->addStretch(1);
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnSave);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNote);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);

    lblSaved = new QLabel(this);
    lblSaved->setObjectName(QStringLiteral("lblColumnsSaved"));
    lblSaved->setWordWrap(true);
    lblSaved->hide();
    layout->addWidget(lblSaved);
    // Every save runs on this one job owned by the tab; SaveTo starts each save on it.
    FSave = new TJob<bool>(this);

    connect(btnCopy, &QPushButton::clicked, this, &TColumnsTab::Copy);
    connect(btnSave, &QPushButton::clicked, this, &TColumnsTab::Save);
}

void TColumnsTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    FFunction = function;
    // Reset first, so that a failed fetch leaves no columns of the previous function behind.
    FColumns.reset();
    lblNote->clear();
    lblSaved->hide();
    if (!function->IsVector) {
        try {
            FColumns = Session().SubformulaColumns();
        } catch (const ESubformulaLimit& e) {
            lblNote->setText(QString::fromUtf8(e.what()));
        }
    } else {
        lblNote->setText(QStringLiteral("Функция задана вектором значений: подформул нет."));
    }
    lblNote->setVisible(!lblNote->text().isEmpty());
    // A vector function shows its plain table; an expression is shown only when its columns were
    // built.
    const bool shown = function->IsVector || FColumns;
    FModel->SetTable(shown ? function->Table : nullptr, FColumns);
    Grid->setVisible(shown);
    // A cell is at most a two-byte glyph and its separator.
    const std::uint64_t cells = std::uint64_t(FModel->columnCount()) * (function->Table->RowCount() - 1);
    btnCopy->setEnabled(shown && cells * 3 <= MaxClipboardBytes);
    btnCopy->setToolTip(btnCopy->isEnabled() ? QString()
                                             : QStringLiteral("Таблица слишком велика для буфера обмена: сохраните её в файл."));
    btnSave->setEnabled(shown);
    // Each subformula's column as wide as its header.
    const QFontMetrics metrics = Grid->fontMetrics();
    for (int c = 0; c < FModel->columnCount(); ++c) {
        const QString header = FModel->data(FModel->index(0, c)).toString();
        // Widths come from row 0 of the model, the headers, capped at 600 pixels so one long
        // subformula does not push the rest out of view, plus the grid line and a 12-pixel pad.
        Grid->SetColWidths(c, std::min(metrics.horizontalAdvance(header), 600) + TStringGrid::GridLineWidth + 12);
    }
}

std::string TColumnsTab::Text() const
{
    // Empty when nothing is shown: no function yet, or an expression whose columns could not be
    // built.
    if (!FFunction || (!FFunction->IsVector && !FColumns))
        return {};
    const TTableFormat format = AllTableFormats[cbFormat->currentIndex()];
    std::string text;
    TStringSink sink(text);
    if (FColumns)
        WriteSubformulaTable(*FFunction->Table, *FColumns, format, TTextEncoding::Utf8, sink);
    else
        WriteTableFile(*FFunction->Table, format, TTextEncoding::Utf8, sink);
    return text;
}

void TColumnsTab::Copy()
{
    // Checked again because Copy is public and can be called without the button, which is off for
    // tables past MaxClipboardBytes.
    if (!btnCopy->isEnabled())
        return;
    const std::string text = Text();
    QApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TColumnsTab::Save()
{
    const std::string_view extension = TableFormatExtension(AllTableFormats[cbFormat->currentIndex()]);
    const QString suffix = QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить таблицу"),
                                                      QStringLiteral("таблица.") + suffix,
                                                      QStringLiteral("*.") + suffix);
    // The dialog returns an empty path when it is cancelled.
    if (path.isEmpty())
        return;
    SaveTo(path);
}

void TColumnsTab::SaveTo(const QString& path)
{
    // The same guard as in Text: nothing is written when the grid shows nothing.
    if (!FFunction || (!FFunction->IsVector && !FColumns))
        return;
    lblSaved->hide();
    // Copied into locals so that the job's lambda holds its own shared pointers; a later
    // ShowFunction that replaces FFunction or FColumns leaves a running save with the data it
    // started with.
    const TAnalysedFunctionPtr function = FFunction;
    const std::shared_ptr<const TSubformulaColumns> columns = FColumns;
    const TTableFormat format = AllTableFormats[cbFormat->currentIndex()];
    // 2^26 rows take seconds: off the interface thread, the window answering meanwhile.
    FSave->Start(
        [function, columns, format, path](TJobControl& control) {
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // save that fails part way leaves any earlier file at path as it was.
            QSaveFile file(path);
            TSaveFileSink::Open(file);
            TSaveFileSink sink(file, control);
            if (columns) {
                // Its size is not known ahead: the plain table's, scaled by the columns.
                const std::uint64_t plain = TableFileSize(*function->Table, format, TTextEncoding::Utf8);
                // Estimated by scaling the plain table's size by its share per column. Example: a
                // plain file of 1,000,000 bytes with 4 columns and 3 subformula columns gives
                // 1,000,000 / 4 × 7 = 1,750,000. The division comes first, so any remainder is
                // dropped.
                control.SetTotal(plain / function->Table->ColumnCount() *
                                 (function->Table->ColumnCount() + columns->ColumnCount()));
                WriteSubformulaTable(*function->Table, *columns, format, TTextEncoding::Utf8, sink);
            } else {
                control.SetTotal(TableFileSize(*function->Table, format, TTextEncoding::Utf8));
                WriteTableFile(*function->Table, format, TTextEncoding::Utf8, sink);
            }
            // A failed commit is thrown with QSaveFile's own error text.
            if (!file.commit())
                throw std::runtime_error(file.errorString().toStdString());
            return true;
        },
        [this, path](const bool&) {
            // On success the tab names the written file under the grid, in the platform's path
            // separators.
            lblSaved->setText(QStringLiteral("Таблица записана в файл %1.").arg(QDir::toNativeSeparators(path)));
            lblSaved->show();
        },
        [path](const QString& reason) {
            // On failure a box names the file and gives the reason passed in.
            ShowErrorBox(QStringLiteral("Не удалось записать файл %1.\n%2").arg(QDir::toNativeSeparators(path), reason),
                         QStringLiteral("Kestravin"));
        });
    // The running save is handed to TJobProgress with the top-level window and a title naming only
    // the file, not its whole path.
    TJobProgress::Follow(*FSave, window(), QStringLiteral("Сохранение таблицы в файл %1…").arg(QFileInfo(path).fileName()),
                         QStringLiteral("ColumnsSaveProgress"));
}
