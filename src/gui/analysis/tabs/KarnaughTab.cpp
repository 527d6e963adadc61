/*
 * Hosts the Karnaugh map of the analysed function, with a choice between the outlines of its
 * minimal DNF and of its minimal CNF, and buttons to save the picture. Each redraw minimises the
 * function anew and writes the whole form for the note and one label per term for the legend. It
 * then hands these, with the undefined rows, to TKarnaughMap and refits the cell size to the
 * scroll area, which a resize of the tab also redoes.
 */
#include "analysis/tabs/KarnaughTab.h"

#include "analysis/FormWriter.h"
#include "analysis/tabs/KarnaughMap.h"
#include "widgets/MessageBoxes.h"
#include "minimise/Minimizer.h"
#include "table/ByteSink.h"
#include "text/TextbookText.h"
#include "table/TruthTable.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

TKarnaughTab::TKarnaughTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    rbDnf = new QRadioButton(QStringLiteral("контуры минимальной ДНФ"), this);
    rbCnf = new QRadioButton(QStringLiteral("контуры минимальной КНФ"), this);
    rbDnf->setChecked(true);
    btnSavePng = new QPushButton(QStringLiteral("Сохранить PNG…"), this);
    btnSaveSvg = new QPushButton(QStringLiteral("Сохранить SVG…"), this);
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblKarnaughNote"));
    lblNote->setWordWrap(true);
    // Rich text: a wrapping label drops the combining overline of plain text.
    lblNote->setTextFormat(Qt::RichText);
    lblNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Map = new TKarnaughMap(this);
    Scroll = new QScrollArea(this);
    Scroll->setWidget(Map);
    // The map sizes itself through FitTo, so when it is still too large at MinCell the scroll area
    // scrolls it.
    Scroll->setWidgetResizable(false);
    Scroll->setAlignment(Qt::AlignCenter);

    // Two rows, so that a narrow window cuts none of them.
    auto* choice = new QHBoxLayout;
    choice->addWidget(rbDnf);
    choice->addWidget(rbCnf);
    choice->addStretch(1);
    auto* saving = new QHBoxLayout;
    saving->addStretch(1);
    saving->addWidget(btnSavePng);
    saving->addWidget(btnSaveSvg);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addLayout(saving);
    layout->addWidget(lblNote);
    layout->addWidget(Scroll, 1);

    // The two radio buttons share a parent and are auto-exclusive, so rbDnf toggles whenever
    // either is chosen; one connection covers both.
    connect(rbDnf, &QRadioButton::toggled, this, &TKarnaughTab::Redraw);
    connect(btnSavePng, &QPushButton::clicked, this, &TKarnaughTab::SavePng);
    connect(btnSaveSvg, &QPushButton::clicked, this, &TKarnaughTab::SaveSvg);
}

void TKarnaughTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    FFunction = function;
    Redraw();
}

void TKarnaughTab::Redraw()
{
    if (!FFunction)
        return;
    const int n = FFunction->Table->VariableCount();
    // Above six variables the controls are hidden and the map is emptied with a null table, so no
    // earlier map stays behind the note.
    const bool drawn = n <= TKarnaughMap::MaxVariables;
    for (QWidget* control : std::initializer_list<QWidget*>{rbDnf, rbCnf, btnSavePng, btnSaveSvg, Scroll})
        control->setVisible(drawn);
    if (!drawn) {
        lblNote->setText(QStringLiteral("Карта Карно строится для функций от 1 до 6 переменных, а у этой их %1: "
                                        "смотрите вкладки «Формы» и «Наборы».")
                             .arg(n));
        Map->SetMap(nullptr, {}, false);
        return;
    }
    // Six variables minimise in well under a millisecond: on the spot.
    const bool clauses = rbCnf->isChecked();
    const TTruthTable& table = *FFunction->Table;
    const TMinimalForm form = MinimalForm(clauses ? TFormKind::Cnf : TFormKind::Dnf, FFunction->Partial(), TSearchControl());
    const TFormKind kind = clauses ? TFormKind::Cnf : TFormKind::Dnf;
    std::string text;
    TStringSink sink(text);
    TFormWriter writer(kind, TNotation::Unicode, table.VariableNames(), sink);
    std::vector<QString> labels;
    // The labels follow form.Terms in order, so legend line g names the outline of group g.
    for (const TCube& term : form.Terms) {
        writer.Term(term);
        // Each term by itself, for the legend.
        std::string one;
        TStringSink oneSink(one);
        TFormWriter termWriter(kind, TNotation::Unicode, table.VariableNames(), oneSink);
        termWriter.Term(term);
        termWriter.Finish();
        labels.push_back(FormulaOverlined(one));
    }
    writer.Finish();
    lblNote->setText(QStringLiteral("%1: f = %2").arg(clauses ? QStringLiteral("Минимальная КНФ") : QStringLiteral("Минимальная ДНФ"),
                                                     FormulaHtml(text)) +
                     (FFunction->HasDontCares() ? QStringLiteral("; «\u2013» \u2014 безразличный набор") : QString()));
    Map->SetUndefined(FFunction->DontCare);
    Map->SetMap(FFunction->Table, form.Terms, clauses, std::move(labels));
    FitMap();
}

void TKarnaughTab::FitMap()
{
    // Both sides of the frame come off, so the map fits inside the viewport's border.
    const int frame = 2 * Scroll->frameWidth();
    Map->FitTo(Scroll->size() - QSize(frame, frame));
}

void TKarnaughTab::resizeEvent(QResizeEvent* event)
{
    TAnalysisTab::resizeEvent(event);
    if (FFunction)
        FitMap();
}

void TKarnaughTab::SavePng()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить карту Карно"),
                                                      QStringLiteral("karnaugh.png"), QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return;
    bool chosen = false;
    // Accepts 48 to 1200 dpi in steps of 1, 300 by default. Cancel leaves chosen false and nothing
    // is written.
    const int dpi = QInputDialog::getInt(this, QStringLiteral("Сохранить карту Карно"),
                                         QStringLiteral("Разрешение, точек на дюйм (96 \u2014 как на экране):"),
                                         TKarnaughMap::DefaultDpi, 48, 1200, 1, &chosen);
    if (chosen && !Map->SavePng(path, dpi))
        ShowErrorBox(QStringLiteral("Не удалось сохранить файл %1.").arg(path), QStringLiteral("Kestravin"));
}

void TKarnaughTab::SaveSvg()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить карту Карно"),
                                                      QStringLiteral("karnaugh.svg"), QStringLiteral("SVG (*.svg)"));
    // An empty path means the dialog was cancelled. Only a failed save shows the box.
    if (!path.isEmpty() && !Map->SaveSvg(path))
        ShowErrorBox(QStringLiteral("Не удалось сохранить файл %1.").arg(path), QStringLiteral("Kestravin"));
}
