#include "FormsTab.h"

#include "FormPanel.h"
#include "PerfectForms.h"
#include "TruthTable.h"
#include "Zhegalkin.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TFormsTab::TFormsTab(QWidget* parent) : TAnalysisTab(parent)
{
    auto* notationLabel = new QLabel(QStringLiteral("&Запись при копировании и сохранении:"), this);
    cbNotation = new QComboBox(this);
    cbNotation->setObjectName(QStringLiteral("cbNotation"));
    cbNotation->addItem(QStringLiteral("язык Kestravin (!A&B | C)"), int(TNotation::Kestravin));
    cbNotation->addItem(QStringLiteral("Unicode (\u00ACAB \u2228 C)"), int(TNotation::Unicode));
    cbNotation->addItem(QStringLiteral("LaTeX (\\overline{A}B \\lor C)"), int(TNotation::Latex));
    notationLabel->setBuddy(cbNotation);

    const auto notation = [this] { return Notation(); };
    auto* body = new QWidget;
    Pdnf = new TFormPanel(QStringLiteral("СДНФ"), TFormKind::Dnf, QStringLiteral("конъюнкций"), notation, body);
    Pcnf = new TFormPanel(QStringLiteral("СКНФ"), TFormKind::Cnf, QStringLiteral("дизъюнкций"), notation, body);
    Anf = new TFormPanel(QStringLiteral("Полином Жегалкина"), TFormKind::Anf, QStringLiteral("одночленов"), notation, body);
    Primes = new TFormPanel(QStringLiteral("Сокращённая ДНФ"), TFormKind::Dnf, QStringLiteral("простых импликант"), notation, body);
    Mdnf = new TFormPanel(QStringLiteral("Минимальная ДНФ"), TFormKind::Dnf, QStringLiteral("конъюнкций"), notation, body);
    Mcnf = new TFormPanel(QStringLiteral("Минимальная КНФ"), TFormKind::Cnf, QStringLiteral("дизъюнкций"), notation, body);
    Pdnf->setObjectName(QStringLiteral("Pdnf"));
    Pcnf->setObjectName(QStringLiteral("Pcnf"));
    Anf->setObjectName(QStringLiteral("Anf"));
    Primes->setObjectName(QStringLiteral("Primes"));
    Mdnf->setObjectName(QStringLiteral("Mdnf"));
    Mcnf->setObjectName(QStringLiteral("Mcnf"));
    auto* panels = new QVBoxLayout(body);
    for (TFormPanel* panel : {Pdnf, Pcnf, Anf, Primes, Mdnf, Mcnf})
        panels->addWidget(panel);
    panels->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);

    auto* top = new QHBoxLayout;
    top->addWidget(notationLabel);
    top->addWidget(cbNotation, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
}

TFormsTab::~TFormsTab() = default;

TNotation TFormsTab::Notation() const
{
    return static_cast<TNotation>(cbNotation->currentData().toInt());
}

void TFormsTab::ShowFunction(const TAnalysedFunctionPtr& function)
{
    FFunction = function;
    const std::shared_ptr<const TTruthTable> table = function->Table;
    const TFunctionProperties& p = function->Properties;
    Pdnf->SetForm([table](TNotation notation, TByteSink& sink) { WritePerfectForm(*table, TFormKind::Dnf, notation, sink); },
                  p.TrueRows);
    Pcnf->SetForm([table](TNotation notation, TByteSink& sink) { WritePerfectForm(*table, TFormKind::Cnf, notation, sink); },
                  p.Rows - p.TrueRows);
    Anf->SetForm(
        [table](TNotation notation, TByteSink& sink) {
            TZhegalkinPolynomial(*table).Write(notation, table->VariableLetters(), sink);
        },
        p.AnfMonomials);
    StartMinimisation();
}

void TFormsTab::StartMinimisation()
{
    const QString unavailable = QStringLiteral("недоступно: минимизация ещё не встроена в эту сборку");
    for (TFormPanel* panel : {Primes, Mdnf, Mcnf})
        panel->SetUnavailable(unavailable);
}
