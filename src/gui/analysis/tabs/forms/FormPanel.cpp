/*
 * Shows one DNF or CNF of a function in a group box: a title with its term count, a short preview,
 * and buttons to copy it to the clipboard or save it to a file. The form is a writer callback
 * (TWriter) that streams text in a chosen notation into a TByteSink, and the preview, the copy and
 * the save each run it in a background job with their own sink. SetForm and SetUnavailable bump
 * FGeneration, so results of jobs started for an earlier form are dropped. Started and Ended keep
 * FJobs as the number of running jobs. The destructor sets FStop, which stops save jobs still
 * running.
 */
#include "analysis/tabs/forms/FormPanel.h"

#include "jobs/Job.h"
#include "jobs/SaveFileSink.h"
#include "analysis/tabs/forms/FormPreview.h"
#include "table/ByteSink.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

const QString Caption = QStringLiteral("Kestravin");

// A box over the analysis window, whichever window is active when a
// background job ends.
void ShowBox(QWidget* over, QMessageBox::Icon icon, const QString& text)
{
    // The box is parented to the top-level window holding the panel and is window-modal there, so
    // it blocks only that window.
    QMessageBox box(icon, Caption, text, QMessageBox::Ok, over->window());
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

QString Megabytes(std::uint64_t bytes)
{
    // Binary megabytes, one decimal: 1572864 bytes give "1.5 МБ".
    return QStringLiteral("%1 МБ").arg(double(bytes) / (1 << 20), 0, 'f', 1);
}

// Sinks throw these to unwind a running writer from inside Write: TStopped for a cancel, a gone
// panel or a failed write, TTooLong for the clipboard bound.
struct TStopped {};
struct TTooLong {};

// Collects the form for the clipboard, refusing it past the bound.
class TBoundedSink : public TByteSink {
public:
    TBoundedSink(std::string& target, std::uint64_t bound) : FTarget(target), FBound(bound) {}
    void Write(const char* data, std::size_t size) override
    {
        // The check comes before the append, so the target never passes the bound: with bound 10
        // and 8 bytes held, a 3-byte write throws and leaves the 8.
        if (FTarget.size() + size > FBound)
            throw TTooLong{};
        FTarget.append(data, size);
    }

private:
    std::string& FTarget;
    std::uint64_t FBound;
};

// Either flag ends the write: the user's Cancel, or the panel gone. Counts
// the bytes written, for the panel to show.
class TFileSink : public TByteSink {
public:
    TFileSink(QSaveFile& file, const std::atomic<bool>& stop, const std::atomic<bool>& gone,
              std::atomic<std::uint64_t>& written)
        : FFile(file), FStop(stop), FGone(gone), FWritten(written)
    {
    }
    void Write(const char* data, std::size_t size) override
    {
        // The flags are checked before each chunk, so a Cancel or the panel's destruction ends the
        // writer at its next write.
        if (FStop.load(std::memory_order_relaxed) || FGone.load(std::memory_order_relaxed))
            throw TStopped{};
        // A short write is also TStopped; SaveTo tells it apart from a cancel by the flags and
        // then reports the file's error.
        if (FFile.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            throw TStopped{};
        // Counted only after a successful write; the save's ticker reads this total every 200 ms.
        FWritten.fetch_add(size, std::memory_order_relaxed);
    }

private:
    QSaveFile& FFile;
    const std::atomic<bool>& FStop;
    const std::atomic<bool>& FGone;
    std::atomic<std::uint64_t>& FWritten;
};

// Four lines high unless the window has room to spare: a plain text view
// asks for 192 px, which would make the tab scroll in any window.
class TFormText : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Keeps the default width but asks for 64 px of height.
    QSize sizeHint() const override { return QSize(QPlainTextEdit::sizeHint().width(), 64); }
};

// The form's length, from the same writer into nothing: ends when any flag is set.
class TCountingSink : public TByteSink {
public:
    TCountingSink(const std::atomic<bool>& stop, const std::atomic<bool>& gone, const std::atomic<bool>& saved)
        : FStop(stop), FGone(gone), FSaved(saved)
    {
    }
    void Write(const char*, std::size_t size) override
    {
        // Also stops once the file save has finished, so the count does not run on after it is no
        // longer needed.
        if (FStop.load(std::memory_order_relaxed) || FGone.load(std::memory_order_relaxed) ||
            FSaved.load(std::memory_order_relaxed))
            throw TStopped{};
        Count += size;
    }
    std::uint64_t Count = 0;

private:
    const std::atomic<bool>& FStop;
    const std::atomic<bool>& FGone;
    const std::atomic<bool>& FSaved;
};

struct TCopied {
    // When TooLong is set, Text stays empty.
    bool TooLong = false;
    QString Text;
};

}  // namespace

// FStop is held in a shared_ptr so save jobs can still read it after the panel is destroyed.
TFormPanel::TFormPanel(const QString& title, TFormKind kind, const QString& termWord,
                       std::function<TNotation()> notation, QWidget* parent)
    : QGroupBox(parent), FTitle(title), FKind(kind), FTermWord(termWord), FNotation(std::move(notation)),
      FStop(std::make_shared<std::atomic<bool>>(false))
{
    lblTitle = new QLabel(this);
    lblTitle->setTextFormat(Qt::RichText);
    lblNote = new QLabel(this);
    lblNote->setWordWrap(true);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->hide();
    Text = new TFormText(this);
    Text->setReadOnly(true);
    // Four lines at least; in a large window the boxes share what is left.
    Text->setMinimumHeight(44);
    Text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Progress = new QProgressBar(this);
    // Progress is in permille (0 to 1000) for both SetProgress and the save ticker.
    Progress->setRange(0, 1000);
    Progress->setTextVisible(false);
    Progress->hide();
    btnCancel = new QPushButton(QStringLiteral("Отменить"), this);
    btnCancel->hide();
    btnCopy = new QPushButton(QStringLiteral("Копировать"), this);
    btnSave = new QPushButton(QStringLiteral("Сохранить…"), this);

    auto* head = new QHBoxLayout;
    head->addWidget(lblTitle, 1);
    head->addWidget(btnCopy);
    head->addWidget(btnSave);
    auto* progress = new QHBoxLayout;
    progress->addWidget(Progress, 1);
    progress->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addLayout(head);
    layout->addWidget(lblNote);
    layout->addLayout(progress);
    layout->addWidget(Text);
    layout->addWidget(lblStatus);

    connect(btnCopy, &QPushButton::clicked, this, &TFormPanel::Copy);
    connect(btnSave, &QPushButton::clicked, this, &TFormPanel::Save);
    // Calls whatever FCancel is at the moment: the callback given to SetSearching, or the save's
    // stop flag. The button is hidden whenever FCancel is cleared.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (FCancel)
            FCancel();
    });
    // Starts with no form: the title alone, and Copy and Save disabled.
    SetUnavailable(QString());
}

TFormPanel::~TFormPanel()
{
    // Running file and counting sinks see this through their shared copy and throw at their next
    // write.
    FStop->store(true);
}

void TFormPanel::SetForm(TWriter writer, std::uint64_t terms, const QString& note, bool atLeast)
{
    FWriter = std::move(writer);
    FTerms = terms;
    // Any preview or save still running for the previous form now finds a different generation and
    // leaves the panel alone.
    ++FGeneration;
    const QString count = (atLeast ? QStringLiteral("не менее ") : QString()) + QString::number(terms);
    lblTitle->setText(QStringLiteral("<b>%1</b> \u2014 %2: %3").arg(FTitle, FTermWord, count));
    ShowSettled(note, true);
    Text->setPlainText(QStringLiteral("пишется\u2026"));

    const unsigned generation = FGeneration;
    const TFormKind kind = FKind;
    // A copy of the writer, so the job keeps writing this form even if FWriter is replaced
    // meanwhile.
    const TWriter form = FWriter;
    Started();
    RunInBackground<TFormPreview>(
        this,
        [kind, form] {
            try {
                // The preview is always written in Unicode notation, whatever the window's
                // notation is.
                return PreviewForm(kind, [&](TByteSink& sink) { form(TNotation::Unicode, sink); });
            } catch (...) {
                // A writer stopped from outside: the panel is being refilled.
                return TFormPreview{};
            }
        },
        [this, generation, terms, atLeast](const TFormPreview& preview) {
            Ended();
            // Ended comes before the generation check, so FJobs stays balanced even when a stale
            // result is dropped.
            if (generation != FGeneration)
                return;
            QString text = preview.Text;
            // When the preview holds fewer terms than the form, the rest is counted: with 120
            // terms and a preview of 20, this appends "… ещё 100", with "не менее " before the
            // number when the count is only a lower bound.
            if (terms > preview.Terms)
                text += QStringLiteral(" \u2026 ещё %1%2").arg(atLeast ? QStringLiteral("не менее ") : QString()).arg(terms - preview.Terms);
            Text->setPlainText(text);
        });
}

void TFormPanel::ShowConstant(bool value)
{
    // Changes only the title; the note, the text and the buttons stay as they were.
    lblTitle->setText(QStringLiteral("<b>%1</b> \u2014 константа %2").arg(FTitle).arg(int(value)));
}

void TFormPanel::SetUnavailable(const QString& note)
{
    // With no writer, Copy, Save and SaveTo return at once.
    FWriter = nullptr;
    ++FGeneration;
    lblTitle->setText(QStringLiteral("<b>%1</b>").arg(FTitle));
    ShowSettled(note, false);
    Text->clear();
}

void TFormPanel::SetSearching(const QString& note, std::function<void()> cancel)
{
    // SetUnavailable hides the progress bar and clears FCancel, so it has to come before both are
    // set again here.
    SetUnavailable(note);
    Progress->setValue(0);
    Progress->show();
    FCancel = std::move(cancel);
    // Cancel is offered only when a cancel callback was given.
    btnCancel->setVisible(bool(FCancel));
    btnCancel->setEnabled(true);
}

void TFormPanel::SetProgress(int permille, const QString& note)
{
    // Does not show the bar; SetSearching must have shown it first.
    Progress->setValue(permille);
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());
}

void TFormPanel::Copy()
{
    if (!FWriter)
        return;
    const TWriter form = FWriter;
    // The notation is read on the GUI thread when Copy is clicked, not inside the job.
    const TNotation notation = FNotation();
    btnCopy->setEnabled(false);
    Started();
    RunInBackground<TCopied>(
        this,
        [form, notation] {
            TCopied copied;
            std::string text;
            // A form longer than MaxClipboardBytes is refused and not truncated; the user is told
            // to save it instead.
            TBoundedSink sink(text, MaxClipboardBytes);
            try {
                form(notation, sink);
                copied.Text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            } catch (const TTooLong&) {
                copied.TooLong = true;
            } catch (...) {
                // A writer stopped from outside: nothing to copy.
            }
            return copied;
        },
        [this](const TCopied& copied) {
            Ended();
            // Re-enabled only if the panel still has a form by the time the copy ends.
            btnCopy->setEnabled(bool(FWriter));
            if (copied.TooLong) {
                ShowBox(this, QMessageBox::Information,
                        QStringLiteral("Форма слишком длинна для буфера обмена: сохраните её в файл."));
                return;
            }
            QGuiApplication::clipboard()->setText(copied.Text);
        });
}

void TFormPanel::Save()
{
    if (!FWriter)
        return;
    // With LaTeX notation the suggested name ends in .tex and the filter list offers LaTeX first.
    const bool latex = FNotation() == TNotation::Latex;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить форму"), FTitle + (latex ? QStringLiteral(".tex") : QStringLiteral(".txt")),
        latex ? QStringLiteral("LaTeX (*.tex);;Текст (*.txt);;Все файлы (*)") : QStringLiteral("Текст (*.txt);;Все файлы (*)"));
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        SaveTo(path);
}

void TFormPanel::SaveTo(const QString& path)
{
    if (!FWriter)
        return;
    const TWriter form = FWriter;
    const TNotation notation = FNotation();
    // These per-save flags and counters live in shared_ptrs because the two jobs and the ticker
    // may outlive this call.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto written = std::make_shared<std::atomic<std::uint64_t>>(0);
    auto total = std::make_shared<std::atomic<std::uint64_t>>(0);  // 0 until counted
    auto saved = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> gone = FStop;
    const unsigned generation = FGeneration;
    btnSave->setEnabled(false);
    // A range of 0 to 0 shows a busy bar until the length is known, and the ticker switches it
    // back to 0 to 1000.
    Progress->setRange(0, 0);
    Progress->show();
    btnCancel->show();
    lblStatus->setText(QStringLiteral("Сохранение\u2026"));
    lblStatus->show();
    // Cancel only raises this save's flag; both jobs see it at their next write.
    FCancel = [stop] { stop->store(true); };
    // The bytes written so far and, once a second writer into nothing has
    // measured the form (at memory speed, well ahead of a disk), the share done.
    auto* ticker = new QTimer(this);
    ticker->setInterval(200);
    connect(ticker, &QTimer::timeout, this, [this, written, total, generation] {
        if (generation != FGeneration)
            return;
        const std::uint64_t bytes = written->load(), length = total->load();
        if (length == 0) {
            lblStatus->setText(QStringLiteral("Сохранение\u2026 записано %1").arg(Megabytes(bytes)));
            return;
        }
        // Share done in permille, capped at 1000: 3 MB written of 12 MB gives 250, shown as 25 %.
        const int permille = static_cast<int>(std::min<std::uint64_t>(1000, bytes * 1000 / length));
        Progress->setRange(0, 1000);
        Progress->setValue(permille);
        lblStatus->setText(QStringLiteral("Сохранение\u2026 записано %1 из %2 (%3 %)")
                               .arg(Megabytes(bytes), Megabytes(length))
                               .arg(permille / 10));
    });
    ticker->start();
    Started();
    RunInBackground<int>(
        this,
        [form, notation, stop, gone, saved, total] {
            TCountingSink sink(*stop, *gone, *saved);
            try {
                form(notation, sink);
                // The added byte is the newline the file job writes after the form; it also keeps
                // total above 0, since 0 means not yet counted.
                total->store(sink.Count + 1);  // and the newline
            } catch (...) {
                // Stopped, or the save ended first: the share is not shown.
            }
            return 0;
        },
        [this](const int&) { Ended(); });
    Started();
    RunInBackground<QString>(
        this,
        [form, notation, path, stop, gone, written] {
            QSaveFile file(path);
            try {
                // Open reports failure as a std::exception whose message becomes the error shown.
                TSaveFileSink::Open(file);
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
            TFileSink sink(file, *stop, *gone, *written);
            try {
                // As kestravin-cli --form writes it: the form, then a newline.
                form(notation, sink);
                // The newline goes through the sink, so it is counted and the stop flags are
                // checked for it too.
                sink.Write("\n", 1);
            } catch (const TStopped&) {
                file.cancelWriting();
                // After a cancel or the panel's destruction an empty string means no error box;
                // otherwise the short write is reported with the file's error.
                return stop->load() || gone->load() ? QString() : file.errorString();
            } catch (...) {
                file.cancelWriting();
                return QStringLiteral("запись прервана");
            }
            // QSaveFile replaces the target file only on commit, so a cancelled or failed save
            // leaves any existing file untouched.
            if (!file.commit())
                return file.errorString();
            return QString();
        },
        [this, path, stop, saved, ticker, generation](const QString& error) {
            Ended();
            // Setting saved ends the counting job if it is still running, and the ticker is
            // removed whatever the generation.
            saved->store(true);
            ticker->deleteLater();
            // A save of a form that has gone since says nothing under the next one.
            if (generation != FGeneration)
                return;
            Progress->setRange(0, 1000);
            Progress->hide();
            btnCancel->hide();
            FCancel = nullptr;
            btnSave->setEnabled(bool(FWriter));
            if (!error.isEmpty()) {
                lblStatus->hide();
                ShowBox(this, QMessageBox::Critical, QStringLiteral("Не удалось сохранить файл %1: %2").arg(path, error));
                return;
            }
            // A save that ended because of the stop flag reports itself as cancelled.
            lblStatus->setText(stop->load() ? QStringLiteral("Сохранение отменено.")
                                            : QStringLiteral("Сохранено в %1.").arg(path));
        });
}

void TFormPanel::AddSection(QWidget* section)
{
    // Sections go below the status label, at the bottom of the panel.
    layout()->addWidget(section);
}

void TFormPanel::Started()
{
    // FJobs counts background jobs; each Started is matched by one Ended in that job's result
    // handler.
    ++FJobs;
}

void TFormPanel::Ended()
{
    --FJobs;
}

// Puts the panel at rest: no status, progress or Cancel, and canCopy decides whether both Copy and
// Save are enabled.
void TFormPanel::ShowSettled(const QString& note, bool canCopy)
{
    lblStatus->hide();
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());
    Progress->hide();
    btnCancel->hide();
    FCancel = nullptr;
    btnCopy->setEnabled(canCopy);
    btnSave->setEnabled(canCopy);
}
