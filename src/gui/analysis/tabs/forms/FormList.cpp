/*
 * Lists every minimal or every irredundant DNF or CNF of a function in one panel. Start stores the
 * table, the minimum and the don't-cares, then Run either shows the unproven best form at once or
 * starts a background enumeration bounded by a time limit. A TFormListState shared with that job
 * carries the cancel and stop flags and a found counter, which a 100 ms timer reads for the
 * progress bar. A job's outcome is used only while its state and generation are still current.
 * FWriter keeps a closure that rewrites the whole list in the current notation for Copy, which
 * also runs in the background under a byte cap.
 */
#include "analysis/tabs/forms/FormList.h"

#include "jobs/Job.h"
#include "analysis/tabs/forms/FormPreview.h"
#include "text/TextbookText.h"
#include "analysis/PerfectForms.h"
#include "analysis/RussianNumber.h"
#include "analysis/PartialFunction.h"
#include "minimise/CoverEnumerator.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <mutex>

// Shared by the GUI thread and the list's job.
struct TFormListState {
    // Set by Stop and by the destructor when the list is being thrown away. The job then ends with
    // ESearchCancelled and nothing from it is shown.
    std::atomic<bool> Cancel{false};  // nothing is to be shown
    std::atomic<bool> Stop{false};    // the user's Cancel: the forms found so far are shown
    // Set when the state is made in Run. Both the job's deadline and the progress bar measure from
    // this moment.
    TSearchControl::TClock::time_point Started = TSearchControl::TClock::now();
    // Guards Found only. The flags are atomic.
    std::mutex Lock;
    std::uint64_t Found = 0;
};

namespace {

// Copy refuses a list longer than this (UTF-8 bytes), as the panels do.
constexpr std::uint64_t kMaxClipboardBytes = std::uint64_t{64} << 20;

// Thrown out of the writer to abandon a copy that would pass the cap.
struct TTooLong {};

class TBoundedSink : public TByteSink {
public:
    explicit TBoundedSink(std::string& target) : FTarget(target) {}
    void Write(const char* data, std::size_t size) override
    {
        // The check comes before the append, so the target never grows past 64 << 20 = 67108864
        // bytes.
        if (FTarget.size() + size > kMaxClipboardBytes)
            throw TTooLong{};
        FTarget.append(data, size);
    }

private:
    std::string& FTarget;
};

using TListWriter = std::function<void(TNotation, TByteSink&)>;

// The forms one a line, each in its terms' order, as kestravin-cli writes a list;
// perfect: the one form is the perfect form, written from the table.
TListWriter ListWriter(TFormKind kind, std::shared_ptr<const TTruthTable> table,
                       std::shared_ptr<const std::vector<std::vector<TCube>>> forms, bool perfect)
{
    // The closure owns the table and forms through shared pointers, so Copy can run it after Run
    // has moved on.
    return [kind, table, forms, perfect](TNotation notation, TByteSink& sink) {
        // For a perfect result the perfect form is written from the table as the list's first
        // line, ahead of any stored forms.
        if (perfect) {
            WritePerfectForm(*table, kind, notation, sink);
            sink.Write("\n", 1);
        }
        for (const std::vector<TCube>& form : *forms) {
            // A fresh writer for each form, so every line starts and finishes its own formula.
            TFormWriter writer(kind, notation, table->VariableNames(), sink);
            for (const TCube& term : form)
                writer.Term(term);
            writer.Finish();
            sink.Write("\n", 1);
        }
    };
}

// Numbered lines, each form's first thousand terms as the panels show a form.
QString Shown(TFormKind kind, const TTruthTable& table, const std::vector<std::vector<TCube>>& forms, bool perfect,
              const TSearchControl& control)
{
    constexpr std::size_t kShownTerms = 1000;
    QStringList lines;
    const auto line = [&](const QString& form, std::uint64_t more) {
        QString text = QStringLiteral("%1. %2").arg(lines.size() + 1).arg(form);
        if (more > 0)
            text += QStringLiteral(" \u2026 ещё %1").arg(more);
        lines << text;
    };
    if (perfect) {
        // A perfect DNF has one term per true row, a CNF one per false row. With 3 variables and 5
        // true rows: 5 terms or 8 − 5 = 3.
        const std::uint64_t terms = kind == TFormKind::Dnf ? table.TrueCount()
                                                           : (std::uint64_t{1} << table.VariableCount()) - table.TrueCount();
        const TFormPreview preview = PreviewForm(
            kind, [&](TByteSink& sink) { WritePerfectForm(table, kind, TNotation::Unicode, sink); }, kShownTerms);
        // The "more" count is the perfect form's terms minus those the preview wrote.
        line(preview.Text, terms - preview.Terms);
    }
    std::string text;
    for (const std::vector<TCube>& form : forms) {
        // Checked before each form, so a cancel also interrupts the rendering of a long list.
        control.CheckCancel();
        text.clear();
        TStringSink sink(text);
        TFormWriter writer(kind, TNotation::Unicode, table.VariableNames(), sink);
        const std::size_t shown = std::min(form.size(), kShownTerms);
        for (std::size_t t = 0; t < shown; ++t)
            writer.Term(form[t]);
        writer.Finish();
        // A form longer than 1000 terms shows its first 1000 and "… ещё k" with the rest.
        line(FormulaOverlined(text), form.size() - shown);
    }
    return lines.join(QLatin1Char('\n'));
}

// Five lines high unless the window has room to spare, as the panels' forms.
class TListText : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Keeps the base width but asks for only 80 px of height; the expanding policy lets it grow
    // into spare room.
    QSize sizeHint() const override { return QSize(QPlainTextEdit::sizeHint().width(), 80); }
};

struct TListOutcome {
    bool Cancelled = false;
    bool Stopped = false;  // by the user's Cancel
    double Seconds = 0;
    QString Error;
    TCoverList List;
    QString Text;
};

QString LiteralsText(std::int64_t count)
{
    return QString::fromUtf8(CountOf(static_cast<std::uint64_t>(count), RussianNouns::Literal).c_str());
}

}  // namespace

TFormList::TFormList(TFormKind kind, std::function<TNotation()> notation, int timeLimitSeconds, QWidget* parent)
    : QWidget(parent), FKind(kind), FNotation(std::move(notation)), FTimeLimit(timeLimitSeconds)
{
    const QString form = kind == TFormKind::Dnf ? QStringLiteral("ДНФ") : QStringLiteral("КНФ");
    cbKind = new QComboBox(this);
    cbKind->setObjectName(QStringLiteral("cbKind"));
    cbKind->addItem(QStringLiteral("все минимальные %1").arg(form));
    cbKind->addItem(QStringLiteral("все тупиковые %1").arg(form));
    cbKind->setToolTip(QStringLiteral("Тупиковая форма: из неё нельзя убрать ни одной простой импликанты"));
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    Progress = new QProgressBar(this);
    // Per mille of the time limit, as ShowProgress fills it.
    Progress->setRange(0, 1000);
    Progress->setTextVisible(false);
    btnCancel = new QPushButton(QStringLiteral("Отменить"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCopy = new QPushButton(QStringLiteral("Копировать список"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    Text = new TListText(this);
    Text->setReadOnly(true);
    Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text->setMinimumHeight(44);
    Text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* head = new QHBoxLayout;
    head->addWidget(cbKind);
    head->addWidget(lblCount, 1);
    head->addWidget(btnCopy);
    auto* progress = new QHBoxLayout;
    progress->addWidget(Progress, 1);
    progress->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(3);
    layout->addLayout(head);
    layout->addWidget(lblNote);
    layout->addLayout(progress);
    layout->addWidget(Text);

    FTimer = new QTimer(this);
    FTimer->setInterval(100);
    connect(FTimer, &QTimer::timeout, this, &TFormList::ShowProgress);
    connect(btnCopy, &QPushButton::clicked, this, &TFormList::Copy);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // The button sets Stop, not Cancel, so the job ends early but its forms found so far are
        // still shown.
        if (FState)
            FState->Stop.store(true);
    });
    connect(cbKind, &QComboBox::currentIndexChanged, this, [this] {
        // Re-runs only after Start; SetUnavailable clears both, so no run follows while the list
        // is unavailable.
        if (FTable && FMinimum)
            Run();
    });
    // An empty note hides the note label and leaves the panel blank until Start.
    SetUnavailable(QString());
}

TFormList::~TFormList()
{
    // Tells a running job to abandon its work once the panel is gone.
    if (FState)
        FState->Cancel.store(true);
}

QString TFormList::Noun(bool minimal) const
{
    return QStringLiteral("%1 %2").arg(minimal ? QStringLiteral("минимальных") : QStringLiteral("тупиковых"),
                                       FKind == TFormKind::Dnf ? QStringLiteral("ДНФ") : QStringLiteral("КНФ"));
}

// Clearing the table and minimum keeps a kind change from re-running. Raising the generation makes
// any outcome still on its way stale.
void TFormList::SetUnavailable(const QString& note)
{
    Stop();
    FTable.reset();
    FMinimum.reset();
    ++FGeneration;
    FWriter = nullptr;
    lblCount->clear();
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());
    Progress->hide();
    btnCancel->hide();
    btnCopy->setEnabled(false);
    Text->clear();
}

void TFormList::Stop()
{
    // The flag is set before the pointer is dropped, and the job keeps its own shared copy of the
    // state to read it.
    if (FState)
        FState->Cancel.store(true);
    FState.reset();
    FTimer->stop();
}

void TFormList::Start(std::shared_ptr<const TTruthTable> table, const TMinimalForm& minimum,
                      std::vector<std::uint64_t> dontCare)
{
    // Resets everything, including any running job, before the new function's data is stored.
    SetUnavailable(QString());
    FTable = std::move(table);
    FMinimum = minimum;
    FDontCare = std::move(dontCare);
    Run();
}

void TFormList::Run()
{
    Stop();
    ++FGeneration;
    FWriter = nullptr;
    btnCopy->setEnabled(false);
    Text->clear();
    const bool minimal = cbKind->currentIndex() == 0;
    // Local copies go into the job, so it never reads the panel's members. Run needs FMinimum set,
    // which Start and the kind-change guard ensure.
    const std::shared_ptr<const TTruthTable> table = FTable;
    const TMinimalForm minimum = *FMinimum;
    const std::vector<std::uint64_t> dontCare = FDontCare;
    // Only the minimal list needs a proven minimum; irredundant forms are enumerated regardless.
    if (minimal && !minimum.Proven) {
        // No list until the minimum is proven: the best form, labelled as its panel labels it.
        lblCount->setText(QStringLiteral("%1: список \u2014 только когда минимальность доказана").arg(Noun(true)));
        lblNote->setText(QStringLiteral("показана лучшая найденная форма; минимальность не доказана: найдено %1, нижняя граница %2")
                             .arg(LiteralsText(minimum.Literals))
                             .arg(minimum.LowerBound));
        lblNote->show();
        Progress->hide();
        btnCancel->hide();
        const auto forms = std::make_shared<std::vector<std::vector<TCube>>>();
        // A perfect best form is written from the table by the writer, so no terms are stored for
        // it.
        if (!minimum.Perfect)
            forms->push_back(minimum.Terms);
        FWriter = ListWriter(FKind, table, forms, minimum.Perfect);
        // A default control never cancels, so one form is always rendered in full.
        Text->setPlainText(Shown(FKind, *table, *forms, minimum.Perfect, TSearchControl{}));
        btnCopy->setEnabled(true);
        return;
    }

    FState = std::make_shared<TFormListState>();
    const std::shared_ptr<TFormListState> state = FState;
    lblCount->setText(QStringLiteral("%1: считаются\u2026").arg(Noun(minimal)));
    lblNote->setText(QStringLiteral("перечисление форм"));
    lblNote->show();
    Progress->setValue(0);
    Progress->show();
    btnCancel->show();
    btnCancel->setEnabled(true);
    FTimer->start();

    const TFormKind kind = FKind;
    const int limit = FTimeLimit;
    const unsigned generation = FGeneration;
    RunInBackground<TListOutcome>(
        this,
        [state, table, minimum, dontCare, minimal, kind, limit] {
            TListOutcome outcome;
            TSearchControl control;
            control.Cancel = &state->Cancel;
            control.Stop = &state->Stop;
            // The deadline comes from the shared start time, so the job and the progress bar agree
            // on when time is up.
            control.Deadline = state->Started + std::chrono::seconds(limit);
            // Runs on the job's thread; the lock pairs with ShowProgress's read of Found.
            control.Progress = [&](const TSearchProgress& progress) {
                std::lock_guard<std::mutex> lock(state->Lock);
                state->Found = progress.Steps;
            };
            const TCoverKind coverKind = minimal ? TCoverKind::Minimal : TCoverKind::Irredundant;
            try {
                outcome.List =
                    ListForms(kind, TPartialFunction{table, dontCare}, coverKind, MaxForms, control, &minimum);
                outcome.Stopped = state->Stop.load();
                outcome.Seconds =
                    std::chrono::duration<double>(TSearchControl::TClock::now() - state->Started).count();
                // Only Cancel stops the writing of what was found.
                TSearchControl shown;
                shown.Cancel = &state->Cancel;
                outcome.Text = Shown(kind, *table, outcome.List.Forms, outcome.List.Perfect, shown);
            } catch (const ESearchCancelled&) {
                outcome.Cancelled = true;
            } catch (const std::exception& e) {
                outcome.Error = QString::fromUtf8(e.what());
            }
            return outcome;
        },
        [this, state, generation, table, minimal](const TListOutcome& outcome) {
            // A job whose state or generation was replaced, by Stop, Start, a kind change or
            // SetUnavailable, has its outcome ignored.
            if (state != FState || generation != FGeneration)
                return;
            FState.reset();
            FTimer->stop();
            Progress->hide();
            btnCancel->hide();
            if (outcome.Cancelled)
                return SetUnavailable(QStringLiteral("перечисление отменено"));
            if (!outcome.Error.isEmpty())
                return SetUnavailable(QStringLiteral("перечисление не удалось: %1").arg(outcome.Error));
            const TCoverList& list = outcome.List;
            // The count and note are shown, but no writer or text is set, so Copy stays off.
            if (list.TooManyPrimes) {
                lblCount->setText(QStringLiteral("%1: не перечислить").arg(Noun(minimal)));
                lblNote->setText(QStringLiteral("простых импликант больше %1 или слишком много пар «импликанта \u2014 набор»: "
                                                "тупиковые формы не перечислить")
                                     .arg(kListedPrimes));
                return;
            }
            // A perfect list counts as one shown form, the perfect form the writer makes from the
            // table.
            const std::uint64_t shown = list.Perfect ? 1 : list.Forms.size();
            QString count = QStringLiteral("%1: %2%3")
                                .arg(Noun(minimal), list.Complete ? QString() : QStringLiteral("не менее "))
                                .arg(list.Count);
            if (shown < list.Count)
                count += QStringLiteral(", показаны %1").arg(shown);
            lblCount->setText(count);
            QString note;
            // The reason for an incomplete list is, in order: the user's Cancel, the time limit,
            // then too many forms. With a 10 s limit, 10.2 s elapsed gives the time message.
            if (!list.Complete)
                note = outcome.Stopped ? QStringLiteral("перечисление отменено, показаны найденные формы")
                       : outcome.Seconds >= FTimeLimit
                           ? QStringLiteral("подсчёт остановлен через %1 с, показаны первые найденные формы").arg(FTimeLimit)
                           : QStringLiteral("форм слишком много, чтобы перечислить их все: показана одна");
            lblNote->setText(note);
            lblNote->setVisible(!note.isEmpty());
            FWriter = ListWriter(FKind, table, std::make_shared<const std::vector<std::vector<TCube>>>(list.Forms),
                                 list.Perfect);
            Text->setPlainText(outcome.Text);
            btnCopy->setEnabled(shown > 0);
        });
}

void TFormList::ShowProgress()
{
    if (!FState)
        return;
    std::uint64_t found;
    {
        std::lock_guard<std::mutex> lock(FState->Lock);
        found = FState->Found;
    }
    const double elapsed = std::chrono::duration<double>(TSearchControl::TClock::now() - FState->Started).count();
    // With a 30 s limit and 4.5 s gone, the bar stands at 150 of 1000; from the limit on it stays
    // at 1000.
    Progress->setValue(std::min(1000, static_cast<int>(elapsed * 1000 / FTimeLimit)));
    // The elapsed time is shown with one decimal in Russian number format until the limit passes.
    const QString time = elapsed < FTimeLimit ? QStringLiteral("%1 с из %2 с").arg(QLocale(QLocale::Russian).toString(elapsed, 'f', 1)).arg(FTimeLimit)
                                              : QStringLiteral("время вышло, перечисление завершается");
    lblNote->setText(QStringLiteral("перечисление форм: найдено %1 (%2)").arg(found).arg(time));
}

void TFormList::Copy()
{
    // FCopying allows only one copy at a time. Without a writer there is nothing to copy.
    if (!FWriter || FCopying)
        return;
    const TListWriter writer = FWriter;
    // The notation is read now, on the interface thread, and used for the whole copy.
    const TNotation notation = FNotation();
    FCopying = true;
    btnCopy->setEnabled(false);
    struct TCopied {
        bool TooLong = false;
        QString Text;
    };
    RunInBackground<TCopied>(
        this,
        [writer, notation] {
            TCopied copied;
            std::string text;
            TBoundedSink sink(text);
            try {
                writer(notation, sink);
                copied.Text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            } catch (const TTooLong&) {
                copied.TooLong = true;
            }
            return copied;
        },
        [this](const TCopied& copied) {
            FCopying = false;
            // Re-enabled only if a writer still exists, since Run may have cleared it while the
            // copy ran.
            btnCopy->setEnabled(bool(FWriter));
            if (copied.TooLong) {
                QMessageBox box(QMessageBox::Information, QStringLiteral("Kestravin"),
                                QStringLiteral("Список слишком длинен для буфера обмена."), QMessageBox::Ok, window());
                box.setWindowModality(Qt::WindowModal);
                box.exec();
                return;
            }
            QGuiApplication::clipboard()->setText(copied.Text);
        });
}
