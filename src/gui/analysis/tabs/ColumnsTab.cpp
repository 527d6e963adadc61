#include "analysis/tabs/ColumnsTab.h"

#include "widgets/MessageBoxes.h"
#include "widgets/StringGrid.h"
#include "analysis/tabs/SubformulaModel.h"
#include "analysis/model/AnalysisSession.h"
#include "export/SubformulaTableWriter.h"
#include "export/TableFileWriter.h"
#include "export/TableTextWriter.h"
#include "table/ByteSink.h"
#include "table/SubformulaColumns.h"
#include "table/TruthTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// Streams into a file; a failed write is remembered, not thrown through the core.
class TSaveFileSink : public TByteSink {
public:
    explicit TSaveFileSink(QSaveFile& file) : FFile(file) {}
    void Write(const char* data, std::size_t size) override
    {
        if (FFailed || FFile.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            FFailed = true;
    }
    bool Failed() const { return FFailed; }

private:
    QSaveFile& FFile;
    bool FFailed = false;
};

}  // namespace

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

    connect(btnCopy, &QPushButton::clicked, this, &TColumnsTab::Copy);
    connect(btnSave, &QPushButton::clicked, this, &TColumnsTab::Save);
}

void TColumnsTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    FFunction = function;
    FColumns.reset();
    lblNote->clear();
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
        Grid->SetColWidths(c, std::min(metrics.horizontalAdvance(header), 600) + TStringGrid::GridLineWidth + 12);
    }
}

std::string TColumnsTab::Text() const
{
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
    if (path.isEmpty())
        return;
    if (!SaveTo(path))
        ShowErrorBox(QStringLiteral("Не удалось записать файл %1.").arg(path), QStringLiteral("Kestravin"));
}

bool TColumnsTab::SaveTo(const QString& path)
{
    if (!FFunction || (!FFunction->IsVector && !FColumns))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    TSaveFileSink sink(file);
    const TTableFormat format = AllTableFormats[cbFormat->currentIndex()];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (FColumns)
        WriteSubformulaTable(*FFunction->Table, *FColumns, format, TTextEncoding::Utf8, sink);
    else
        WriteTableFile(*FFunction->Table, format, TTextEncoding::Utf8, sink);
    QApplication::restoreOverrideCursor();
    return !sink.Failed() && file.commit();
}
