/*
 * Poses an exam-style number question about a statement. The user writes set and segment
 * definitions and a statement, picks a question from kQuestions and the domains of x and A, and
 * Solve hands the result to a background job. Ask reads the controls that UpdateControls left
 * enabled into a TNumberAsk, refusing malformed fields with the caret placed in them. Answer runs
 * on the worker and turns the core's two error kinds into a TRefusal; the finishing callback shows
 * the answer, the refusal or the working. A generation counter that every edit raises drops late
 * results for changed input, and FSolving allows one job at a time.
 */
#include "analysis/tabs/NumbersTab.h"

#include "jobs/Job.h"
#include "text/Utf8Text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <array>
#include <variant>

namespace {

// Truth says whether the question concerns the statement being true or false; several entries
// share a question and differ only in it.
struct TQuestionItem {
    const char* Caption;
    TNumberQuestion Question;
    bool Truth;
};

// The list's items, in the exam's words.
constexpr std::array kQuestions{
    TQuestionItem{"наименьшее x, при котором высказывание истинно", TNumberQuestion::LeastX, true},
    TQuestionItem{"наименьшее x, при котором высказывание ложно", TNumberQuestion::LeastX, false},
    TQuestionItem{"наибольшее x, при котором высказывание истинно", TNumberQuestion::GreatestX, true},
    TQuestionItem{"наибольшее x, при котором высказывание ложно", TNumberQuestion::GreatestX, false},
    TQuestionItem{"какие из данных чисел (слов) делают высказывание истинным", TNumberQuestion::Which, true},
    TQuestionItem{"какие из данных чисел (слов) делают высказывание ложным", TNumberQuestion::Which, false},
    TQuestionItem{"наименьшее A, при котором формула тождественно истинна", TNumberQuestion::LeastA, true},
    TQuestionItem{"наибольшее A, при котором формула тождественно истинна", TNumberQuestion::GreatestA, true},
    TQuestionItem{"наименьшая длина отрезка A", TNumberQuestion::LeastLengthA, true},
    TQuestionItem{"наименьшее число элементов множества A", TNumberQuestion::LeastSizeA, true},
    TQuestionItem{"наибольшее число элементов множества A", TNumberQuestion::GreatestSizeA, true},
};

// The domains by the core's names; the range's own ends come from the fields.
constexpr const char* kRange = "range";

// The item data are the names ParseNumberRange receives; the captions are only shown.
void AddDomains(QComboBox* box)
{
    box->addItem(QStringLiteral("натуральные числа"), QStringLiteral("natural"));
    box->addItem(QStringLiteral("целые числа"), QStringLiteral("integer"));
    box->addItem(QStringLiteral("целые неотрицательные"), QStringLiteral("nonnegative"));
}

// What the worker hands back: the answer, or the refusal and where it points (-1: at no character).
struct TRefusal {
    QString Message;
    // Counted in characters of the text sent to the worker; Solve converts it to UTF-16 units
    // before placing the caret.
    int Position = -1;
};
using TOutcome = std::variant<TNumberAnswer, TRefusal>;

// Runs on the worker thread. Parse errors carry a position in the statement, question errors point
// at no character, and the question error is prefixed to say the question does not fit.
TOutcome Answer(const std::string& text, const TNumberAsk& ask)
{
    try {
        return AnswerNumberQuestion(ParseNumberStatement(text), ask);
    } catch (const ENumberError& e) {
        return TRefusal{FromUtf8(e.what()), e.Position};
    } catch (const ENumberQuestionError& e) {
        return TRefusal{QStringLiteral("Вопрос не подходит к высказыванию: ") + FromUtf8(e.what())};
    }
}

// Gives one paragraph per line of the working, escaped so that < and & show as text, not markup.
QString WorkingHtml(const std::vector<std::string>& lines)
{
    QString html;
    for (const std::string& line : lines)
        html += QStringLiteral("<p>") + FromUtf8(line).toHtmlEscaped() + QStringLiteral("</p>");
    return html;
}

}  // namespace

TNumbersTab::TNumbersTab(TAnalysisSession& session, QWidget* parent) : TAnalysisTab(session, parent)
{
    setObjectName(QStringLiteral("NumbersTab"));
    auto* textLabel = new QLabel(QStringLiteral("&Условие: определения множеств и отрезков (по одному в строке "
                                                "или через ;), затем высказывание"),
                                 this);
    textLabel->setWordWrap(true);
    edText = new QPlainTextEdit(this);
    edText->setObjectName(QStringLiteral("edNumbersText"));
    edText->setPlaceholderText(QStringLiteral("НЕ ((x < 8) И (x < 21)) ИЛИ (x нечётное)"));
    edText->setTabChangesFocus(true);
    textLabel->setBuddy(edText);

    cbQuestion = new QComboBox(this);
    cbQuestion->setObjectName(QStringLiteral("cbNumbersQuestion"));
    // Items are added in kQuestions order, so the combo's current index is an index into
    // kQuestions in UpdateControls and Ask.
    for (const TQuestionItem& item : kQuestions)
        cbQuestion->addItem(QString::fromUtf8(item.Caption));
    cbQuestion->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbQuestion->setMinimumContentsLength(20);

    cbDomain = new QComboBox(this);
    cbDomain->setObjectName(QStringLiteral("cbNumbersDomain"));
    AddDomains(cbDomain);
    cbDomain->addItem(QStringLiteral("отрезок"), QString::fromLatin1(kRange));
    // Allows an optional minus and up to 15 digits. An empty field or a lone '-' can still remain,
    // and Ask's parse of the range decides on those.
    const auto* bound = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,15}")), this);
    edFrom = new QLineEdit(QStringLiteral("1"), this);
    edFrom->setObjectName(QStringLiteral("edNumbersFrom"));
    edTo = new QLineEdit(QStringLiteral("100"), this);
    edTo->setObjectName(QStringLiteral("edNumbersTo"));
    for (QLineEdit* end : {edFrom, edTo}) {
        end->setValidator(bound);
        // Wide enough for a minus and sixteen digits in the field's font.
        end->setMaximumWidth(end->fontMetrics().horizontalAdvance(QStringLiteral("-0000000000000000")));
    }
    cbUnknownDomain = new QComboBox(this);
    cbUnknownDomain->setObjectName(QStringLiteral("cbNumbersUnknownDomain"));
    // The empty data means 'same as x', and Ask then keeps x's domain for A.
    cbUnknownDomain->addItem(QStringLiteral("те же, что у x"), QString());
    AddDomains(cbUnknownDomain);
    edAmong = new QLineEdit(this);
    edAmong->setObjectName(QStringLiteral("edNumbersAmong"));
    edAmong->setPlaceholderText(QStringLiteral("через запятую: 123, 56, 9, 8"));
    btnSolve = new QPushButton(QStringLiteral("Ре&шить"), this);
    btnSolve->setObjectName(QStringLiteral("btnNumbersSolve"));
    btnSolve->setToolTip(QStringLiteral("Решить задачу (Ctrl+Enter в условии)"));

    lblAnswer = new QLabel(this);
    lblAnswer->setObjectName(QStringLiteral("lblNumbersAnswer"));
    QFont large = lblAnswer->font();
    large.setPointSizeF(large.pointSizeF() * 2.5);
    large.setBold(true);
    lblAnswer->setFont(large);
    lblAnswer->setTextFormat(Qt::PlainText);
    lblAnswer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblNumbersMessage"));
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Working = new QTextBrowser(this);
    Working->setObjectName(QStringLiteral("NumbersWorking"));

    auto* range = new QHBoxLayout;
    range->addWidget(cbDomain);
    range->addWidget(new QLabel(QStringLiteral("от"), this));
    range->addWidget(edFrom);
    range->addWidget(new QLabel(QStringLiteral("до"), this));
    range->addWidget(edTo);
    range->addStretch(1);
    auto* form = new QFormLayout;
    const auto row = [this, form](const QString& caption, QWidget* buddy, QLayout* fields) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(buddy);
        if (fields)
            form->addRow(label, fields);
        else
            form->addRow(label, buddy);
    };
    row(QStringLiteral("В&опрос:"), cbQuestion, nullptr);
    row(QStringLiteral("Об&ласть значений x:"), cbDomain, range);
    row(QStringLiteral("&Значения A:"), cbUnknownDomain, nullptr);
    row(QStringLiteral("&Данные числа или слова:"), edAmong, nullptr);
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(btnSolve, 0, Qt::AlignTop);
    answerRow->addWidget(lblAnswer, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel);
    layout->addWidget(edText, 1);
    layout->addLayout(form);
    layout->addLayout(answerRow);
    layout->addWidget(lblMessage);
    layout->addWidget(Working, 2);

    connect(btnSolve, &QPushButton::clicked, this, &TNumbersTab::Solve);
    connect(edAmong, &QLineEdit::returnPressed, this, &TNumbersTab::Solve);
    // The filter sees Ctrl+Enter before the text edit can turn it into a new line.
    edText->installEventFilter(this);
    // A late answer belongs to what was asked: any change drops it.
    const auto changed = [this] { ++FGeneration; };
    connect(edText, &QPlainTextEdit::textChanged, this, changed);
    for (QLineEdit* field : {edFrom, edTo, edAmong})
        connect(field, &QLineEdit::textChanged, this, changed);
    for (QComboBox* box : {cbQuestion, cbDomain, cbUnknownDomain})
        connect(box, &QComboBox::currentIndexChanged, this, [this, changed] {
            changed();
            UpdateControls();
        });
    UpdateControls();
}

// The analysed function is ignored; this tab works only on its own text.
void TNumbersTab::ShowFunction(const TAnalysedFunctionPtr&) {}

bool TNumbersTab::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is a new line of the text; Ctrl+Enter solves.
    if (watched == edText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Return or Enter with Ctrl held is consumed, and returning true keeps the newline
        // out of the text. Every other key goes on to the base filter.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            Solve();
            return true;
        }
    }
    return TAnalysisTab::eventFilter(watched, event);
}

void TNumbersTab::UpdateControls()
{
    const TQuestionItem& item = kQuestions[static_cast<std::size_t>(cbQuestion->currentIndex())];
    const TNumberQuestion q = item.Question;
    // Which asks about the given items alone; a segment's x is any point of the line.
    const bool domain = q != TNumberQuestion::Which && q != TNumberQuestion::LeastLengthA;
    cbDomain->setEnabled(domain);
    // The range ends apply only when x has a domain at all and the segment item is chosen.
    const bool range = domain && cbDomain->currentData().toString() == QLatin1String(kRange);
    edFrom->setEnabled(range);
    edTo->setEnabled(range);
    cbUnknownDomain->setEnabled(q == TNumberQuestion::LeastA || q == TNumberQuestion::GreatestA);
    edAmong->setEnabled(q == TNumberQuestion::Which);
}

std::optional<TNumberAsk> TNumbersTab::Ask()
{
    const TQuestionItem& item = kQuestions[static_cast<std::size_t>(cbQuestion->currentIndex())];
    TNumberAsk ask;
    ask.Question = item.Question;
    ask.Truth = item.Truth;
    // A disabled domain leaves ask.Domain as TNumberAsk default-constructs it, with DomainGiven
    // false.
    if (cbDomain->isEnabled()) {
        QString name = cbDomain->currentData().toString();
        if (name == QLatin1String(kRange))
            name = edFrom->text() + QStringLiteral("..") + edTo->text();
        if (!ParseNumberRange(Utf8(name), ask.Domain)) {
            // The caret goes to edTo when edFrom reads as a number, else to edFrom. For example,
            // if the range is refused while edFrom holds "5", the caret goes to the start of edTo.
            bool fromRead = false;
            edFrom->text().toLongLong(&fromRead);
            ShowRefusal(QStringLiteral("Отрезок значений x задаётся двумя целыми числами (до 15 цифр), "
                                       "первое не больше второго."),
                        fromRead ? edTo : edFrom, 0);
            return std::nullopt;
        }
        ask.DomainGiven = true;
    }
    // A takes x's domain unless the second list is enabled and names a domain of its own.
    ask.UnknownDomain = ask.Domain;
    if (cbUnknownDomain->isEnabled() && !cbUnknownDomain->currentData().toString().isEmpty())
        ParseNumberRange(Utf8(cbUnknownDomain->currentData().toString()), ask.UnknownDomain);
    if (edAmong->isEnabled()) {
        const QString among = edAmong->text();
        qsizetype from = 0;
        // from tracks where each part starts in the field: its length plus one for the comma. In
        // "12, ,9" the blank second part starts at 3, where the caret is put. An empty field
        // splits into one empty part and gets the 'write the numbers' message; a trailing comma
        // gets the 'missing between commas' one.
        for (const QString& part : among.split(QLatin1Char(','))) {
            const QString item = part.trimmed();
            if (item.isEmpty()) {
                ShowRefusal(among.trimmed().isEmpty() ? QStringLiteral("Впишите данные числа или слова через запятую.")
                                                      : QStringLiteral("Между запятыми пропущено число или слово."),
                            edAmong, from);
                return std::nullopt;
            }
            ask.Among.push_back(Utf8(item));
            from += part.size() + 1;
        }
    }
    return ask;
}

void TNumbersTab::Solve()
{
    // Allows one job at a time: a second Solve while one runs is ignored, not queued.
    if (FSolving)
        return;
    const std::optional<TNumberAsk> ask = Ask();
    if (!ask)
        return;
    const QString text = edText->toPlainText();
    FSolving = true;
    btnSolve->setEnabled(false);
    // Records the generation at the start; the callback drops the result if any field has changed
    // since.
    const int generation = FGeneration;
    // The worker gets its own UTF-8 copy of the text and a copy of the ask, so it reads nothing
    // from the widgets.
    RunInBackground<TOutcome>(
        this, [utf8 = Utf8(text), ask = *ask] { return Answer(utf8, ask); },
        [this, text, generation](const TOutcome& outcome) {
            // The button comes back even for a dropped result, so a stale job never leaves Solve
            // disabled.
            FSolving = false;
            btnSolve->setEnabled(true);
            if (generation != FGeneration)
                return;
            if (const auto* refusal = std::get_if<TRefusal>(&outcome)) {
                ShowRefusal(refusal->Message, edText,
                            refusal->Position < 0 ? -1 : CharactersToUnits(text, refusal->Position));
                return;
            }
            const TNumberAnswer& answer = std::get<TNumberAnswer>(outcome);
            // Without an answer the large label says there is none, and the core's text goes into
            // the message line instead.
            lblAnswer->setText(answer.Exists ? FromUtf8(answer.Answer) : QStringLiteral("Ответа нет"));
            lblMessage->setText(answer.Exists ? QString() : FromUtf8(answer.Answer));
            lblMessage->setVisible(!answer.Exists);
            Working->setHtml(WorkingHtml(answer.Working));
        });
}

void TNumbersTab::ShowRefusal(const QString& message, QWidget* field, qsizetype units)
{
    // The answer shown was another task's: it goes, and the message takes its place.
    lblAnswer->clear();
    Working->clear();
    lblMessage->setText(message);
    lblMessage->show();
    field->setFocus();
    // For the text edit, a negative units leaves the caret where it is. A line edit always has its
    // caret moved, to 0 for a range end.
    if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
        if (units >= 0) {
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(static_cast<int>(units));
            text->setTextCursor(cursor);
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setCursorPosition(static_cast<int>(units));
    }
}
