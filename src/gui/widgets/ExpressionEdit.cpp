/*
 * A single-line edit box drawn by hand: a QTextLayout over only the visible slice of the text,
 * with FScroll as the first UTF-16 unit shown, so long expressions stay fast. The selection runs
 * between FCursor and FAnchor, both UTF-16 positions that stay off the middle of a surrogate pair.
 * Every text change goes through Replace (validator, undo history) or straight to Apply, and then
 * Changed emits textChanged. Caret moves go through MoveCursor or set the two positions directly.
 * Each path ends with EnsureCursorVisible to fix FScroll and SelectionMaybeChanged to decide
 * whether selectionChanged is emitted.
 */
#include "widgets/ExpressionEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// As QLineEdit places its text inside the frame.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// The window of characters a query of the input method sees around the caret.
constexpr qsizetype SurroundingText = 512;

// Painting, TextRect and both size hints use this one option, so they agree on the frame width the
// style reports.
QStyleOptionFrame FrameOption(const QWidget* widget)
{
    QStyleOptionFrame option;
    option.initFrom(widget);
    option.rect = widget->contentsRect();
    option.lineWidth = widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, widget);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    return option;
}

// A key press that is text to insert, by the rule of Qt's own edit boxes.
bool IsTextInput(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Format characters count as text even with Ctrl held, so this test comes before the modifier
    // check.
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    // Ctrl and Ctrl+Shift combinations are left to shortcuts, so they are never typed into the
    // box.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse)
        return true;
    // A character outside the Basic Multilingual Plane arrives as a surrogate pair, whose first
    // unit isPrint does not accept, so the pair is tested on its own.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

QString Tr(const char* text)
{
    // Uses QLineEdit's translation context, so the menu entries pick up the translations Qt
    // already has for its own edit box.
    return QCoreApplication::translate("QLineEdit", text);
}

}  // namespace

TExpressionEdit::TExpressionEdit(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_MacShowFocusRect);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    // Fixed vertically like a line edit: the box never grows taller than its size hint.
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
}

TExpressionEdit::~TExpressionEdit() = default;

// ---- Text and history --------------------------------------------------------

void TExpressionEdit::setText(const QString& text)
{
    const qsizetype oldCursor = FCursor, oldAnchor = FAnchor;
    // Setting the text starts a fresh history, so nothing from before can be undone.
    FHistory.clear();
    FUndoCount = 0;
    const bool same = text == FText;
    FText = text;
    FCursor = FAnchor = FText.size();
    FScroll = 0;
    EnsureCursorVisible();
    SelectionMaybeChanged(oldCursor, oldAnchor);
    // textChanged is emitted only when the text really differs. The caret still moves to the end
    // and the view is re-scrolled either way.
    if (!same)
        Changed();
    update();
}

void TExpressionEdit::insert(const QString& text)
{
    // Replaces the selection, or inserts at the caret, as an untyped step, so it never merges with
    // typing in the history.
    const qsizetype start = hasSelectedText() ? selectionStart() : FCursor;
    Replace(start, start + selectionLength(), text, false);
}

bool TExpressionEdit::Replace(qsizetype start, qsizetype end, const QString& insertion, bool typed)
{
    QString inserted = insertion;
    if (FValidator) {
        // The validator sees only the inserted text, not the whole result. It may rewrite the
        // string, and the rewritten text is what goes in. Invalid leaves everything unchanged and
        // returns false.
        int position = static_cast<int>(std::min<qsizetype>(inserted.size(), std::numeric_limits<int>::max()));
        if (FValidator->validate(inserted, position) == QValidator::Invalid)
            return false;
    }
    // An empty insertion with no range is accepted, but it adds no history step and emits no
    // signal.
    if (start == end && inserted.isEmpty())
        return true;

    TEdit edit{start, FText.mid(start, end - start), inserted, FCursor, FAnchor, typed};
    // A new edit drops any steps that were undone and not redone, so redo is lost after any
    // change.
    FHistory.resize(FUndoCount);
    // Typing goes back in one step, as far as the caret has not moved between.
    if (typed && !FHistory.empty()) {
        TEdit& last = FHistory.back();
        // Typing merges only when both steps removed nothing and the new text starts where the
        // last insertion ended. For example, "A" typed at 3 and then "B" at 4 gives 3 + 1 == 4, so
        // the step becomes "AB" and one undo removes both.
        if (last.Typed && last.Removed.isEmpty() && edit.Removed.isEmpty() &&
            last.Position + last.Inserted.size() == start) {
            last.Inserted += inserted;
            Apply(start, 0, inserted);
            return true;
        }
    }
    FHistory.push_back(std::move(edit));
    FUndoCount = FHistory.size();
    Apply(start, end - start, inserted);
    return true;
}

void TExpressionEdit::Apply(qsizetype position, qsizetype removedLength, const QString& inserted)
{
    const qsizetype oldCursor = FCursor, oldAnchor = FAnchor;
    // Apply records no history; it is shared by Replace, undo and redo.
    FText.replace(position, removedLength, inserted);
    // The caret lands after the inserted text with no selection, and FScroll is pulled back to the
    // change, so the edited place is not left of the view.
    FCursor = FAnchor = position + inserted.size();
    FScroll = std::min(FScroll, position);
    EnsureCursorVisible();
    SelectionMaybeChanged(oldCursor, oldAnchor);
    Changed();
}

void TExpressionEdit::Changed()
{
    // Every text change restarts the blink, so the caret is visible right after typing.
    RestartBlink();
    update();
    emit textChanged(FText);
}

void TExpressionEdit::undo()
{
    if (!isUndoAvailable())
        return;
    const TEdit& edit = FHistory[--FUndoCount];
    // Swapping the inserted text back for the removed text reverses the edit. The caret and anchor
    // saved before the edit then restore the selection that was replaced.
    Apply(edit.Position, edit.Inserted.size(), edit.Removed);
    const qsizetype oldCursor = FCursor, oldAnchor = FAnchor;
    FCursor = edit.CursorBefore;
    FAnchor = edit.AnchorBefore;
    EnsureCursorVisible();
    SelectionMaybeChanged(oldCursor, oldAnchor);
}

void TExpressionEdit::redo()
{
    if (!isRedoAvailable())
        return;
    const TEdit& edit = FHistory[FUndoCount++];
    // After a redo the caret sits after the re-inserted text, with no selection.
    Apply(edit.Position, edit.Removed.size(), edit.Inserted);
}

void TExpressionEdit::DeleteSelection()
{
    if (hasSelectedText())
        Replace(selectionStart(), selectionStart() + selectionLength(), QString(), false);
}

// ---- Caret and selection -------------------------------------------------------

void TExpressionEdit::setCursorPosition(qsizetype position)
{
    MoveCursor(std::clamp<qsizetype>(position, 0, FText.size()), false);
}

// A negative length selects backwards. For example, setSelection(5, -2) sets the anchor to 5 and
// the caret to 3. The caret always ends at start + length, clamped to the text.
void TExpressionEdit::setSelection(qsizetype start, qsizetype length)
{
    start = std::clamp<qsizetype>(start, 0, FText.size());
    const qsizetype end = std::clamp<qsizetype>(start + length, 0, FText.size());
    const qsizetype oldCursor = FCursor, oldAnchor = FAnchor;
    FAnchor = start;
    FCursor = end;
    EnsureCursorVisible();
    SelectionMaybeChanged(oldCursor, oldAnchor);
    RestartBlink();
    update();
}

QString TExpressionEdit::selectedText() const
{
    return hasSelectedText() ? FText.mid(selectionStart(), selectionLength()) : QString();
}

void TExpressionEdit::selectAll()
{
    const qsizetype oldCursor = FCursor, oldAnchor = FAnchor;
    // The caret goes to the end, so the view scrolls to show the end of the text.
    FAnchor = 0;
    FCursor = FText.size();
    EnsureCursorVisible();
    SelectionMaybeChanged(oldCursor, oldAnchor);
    update();
}

void TExpressionEdit::deselect()
{
    const qsizetype oldAnchor = FAnchor;
    // The selection collapses onto the caret, wherever that is.
    FAnchor = FCursor;
    SelectionMaybeChanged(FCursor, oldAnchor);
    update();
}

void TExpressionEdit::MoveCursor(qsizetype position, bool mark)
{
    const qsizetype oldCursor = FCursor, oldAnchor = FAnchor;
    FCursor = position;
    // With mark set the anchor stays, so the move extends the selection.
    if (!mark)
        FAnchor = position;
    if (FHistory.size() > 0 && FUndoCount > 0 && oldCursor != position)
        FHistory[FUndoCount - 1].Typed = false;  // typing after a move is a step of its own
    EnsureCursorVisible();
    SelectionMaybeChanged(oldCursor, oldAnchor);
    RestartBlink();
    update();
}

void TExpressionEdit::SelectionMaybeChanged(qsizetype oldCursor, qsizetype oldAnchor)
{
    const bool had = oldCursor != oldAnchor, has = hasSelectedText();
    // No signal when there is no selection before or after.
    if (!had && !has)
        return;
    // minmax compares the ranges regardless of direction: anchor 2 and caret 5 turning into anchor
    // 5 and caret 2 is the same range, so no signal is emitted.
    if (had == has && std::minmax(oldCursor, oldAnchor) == std::minmax(FCursor, FAnchor))
        return;
    // Where the platform has a selection clipboard, every new selection is copied into it, as Qt's
    // line edit does.
    if (has && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    emit selectionChanged();
}

qsizetype TExpressionEdit::NextCharacter(qsizetype position) const
{
    if (position >= FText.size())
        return FText.size();
    // A surrogate pair is stepped over as one character, and a lone surrogate as one unit.
    // PreviousCharacter mirrors this.
    if (FText.at(position).isHighSurrogate() && position + 1 < FText.size() && FText.at(position + 1).isLowSurrogate())
        return position + 2;
    return position + 1;
}

qsizetype TExpressionEdit::PreviousCharacter(qsizetype position) const
{
    if (position <= 0)
        return 0;
    if (FText.at(position - 1).isLowSurrogate() && position >= 2 && FText.at(position - 2).isHighSurrogate())
        return position - 2;
    return position - 1;
}

// 0 a blank, 1 a letter or digit, 2 anything else; each sign is a word of its
// own, as the operators of an expression are.
int TExpressionEdit::CharacterClass(qsizetype position) const
{
    const QChar c = FText.at(position);
    if (c.isSpace())
        return 0;
    // Surrogates count as word characters, so a pair never straddles two classes and a word move
    // never splits it.
    return c.isLetterOrNumber() || c == u'_' || c.isSurrogate() ? 1 : 2;
}

qsizetype TExpressionEdit::NextWord(qsizetype position) const
{
    const qsizetype size = FText.size();
    // The move skips the rest of a word, or a single sign, and then any blanks after it. In "AB +
    // C", a caret at 0 goes to 3 (the '+'), and a caret at 3 goes to 5.
    if (position < size) {
        if (CharacterClass(position) == 1)
            while (position < size && CharacterClass(position) == 1)
                ++position;
        else if (CharacterClass(position) == 2)
            ++position;
    }
    while (position < size && CharacterClass(position) == 0)
        ++position;
    return position;
}

qsizetype TExpressionEdit::PreviousWord(qsizetype position) const
{
    // Blanks before the caret go first, then a whole word or one sign. In "AB + C", a caret at 5
    // goes back to 3, and a caret at 3 goes back to 0.
    while (position > 0 && CharacterClass(position - 1) == 0)
        --position;
    if (position > 0) {
        if (CharacterClass(position - 1) == 1)
            while (position > 0 && CharacterClass(position - 1) == 1)
                --position;
        else
            --position;
    }
    return position;
}

// ---- Clipboard -------------------------------------------------------------------

void TExpressionEdit::cut()
{
    if (!hasSelectedText())
        return;
    copy();
    DeleteSelection();
}

void TExpressionEdit::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TExpressionEdit::paste()
{
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // An empty clipboard with a selection still calls insert, which deletes the selection. With no
    // selection nothing happens.
    if (!text.isEmpty() || hasSelectedText())
        insert(text);
}

QMenu* TExpressionEdit::createStandardContextMenu()
{
    auto* menu = new QMenu(this);
    // The same object name as QLineEdit's own menu.
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    auto add = [&](const char* text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction* action = menu->addAction(Tr(text), this, slot);
        const QKeySequence sequence(key);
        if (!sequence.isEmpty())
            action->setText(action->text() + QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
    };
    const bool selection = hasSelectedText();
    add("&Undo", QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add("&Redo", QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, selection, [this] { cut(); });
    add("&Copy", QKeySequence::Copy, selection, [this] { copy(); });
    add("&Paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add("Delete", QKeySequence::UnknownKey, selection, [this] { DeleteSelection(); });
    menu->addSeparator();
    // Select All is disabled when the text is empty or already wholly selected.
    add("Select All", QKeySequence::SelectAll, !FText.isEmpty() && selectionLength() != FText.size(),
        [this] { selectAll(); });
    return menu;
}

// ---- Geometry ---------------------------------------------------------------------

QRect TExpressionEdit::TextRect() const
{
    const QStyleOptionFrame option = FrameOption(this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int height = fontMetrics().height();
    // The line is the font's height, centred in the style's contents rectangle with the + 1
    // rounding up, and inset by HorizontalMargin on each side. For example, a contents height of
    // 20 and a font height of 15 give a top offset of 3.
    return QRect(contents.x() + HorizontalMargin, contents.y() + (contents.height() - height + 1) / 2,
                 std::max(0, contents.width() - 2 * HorizontalMargin), height);
}

qsizetype TExpressionEdit::VisibleLength() const
{
    // No character is narrower than a pixel but a few that take no room at all.
    qsizetype length = std::min<qsizetype>(FText.size() - FScroll, TextRect().width() + 16);
    // When the slice would end on a high surrogate, it takes one more unit so that the pair is not
    // split.
    if (length > 0 && FScroll + length < FText.size() && FText.at(FScroll + length - 1).isHighSurrogate())
        ++length;
    return length;
}

void TExpressionEdit::BuildLayout(QTextLayout& layout) const
{
    // Control characters are shown as blanks, as a line edit shows them.
    QString shown = FText.mid(FScroll, VisibleLength());
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
}

int TExpressionEdit::AdvanceOf(qsizetype from, qsizetype to) const
{
    if (to <= from)
        return 0;
    // The same blank substitution as BuildLayout, so that measured widths match what is drawn.
    QString part = FText.mid(from, to - from);
    for (QChar& c : part)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return fontMetrics().horizontalAdvance(part);
}

void TExpressionEdit::EnsureCursorVisible()
{
    // FScroll is clamped and never left on a low surrogate, so the shown slice starts on a whole
    // character.
    FScroll = std::clamp<qsizetype>(FScroll, 0, FText.size());
    if (FScroll > 0 && FScroll < FText.size() && FText.at(FScroll).isLowSurrogate())
        --FScroll;
    const int width = TextRect().width();
    // Before the box has width only the clamping is done, and nothing is scrolled.
    if (width <= 0)
        return;
    // Case one: the caret is left of the view, so the view starts at the caret.
    if (FCursor < FScroll) {
        FScroll = FCursor;
        return;
    }
    // Past the right edge (more characters than pixels is always past it):
    // the caret goes to the right edge, measured back from it.
    if (FCursor - FScroll > width || AdvanceOf(FScroll, FCursor) > width) {
        qsizetype start = FCursor;
        int used = 0;
        while (start > 0) {
            const qsizetype previous = PreviousCharacter(start);
            const int advance = AdvanceOf(previous, start);
            if (used + advance > width)
                break;
            used += advance;
            start = previous;
        }
        FScroll = start;
        return;
    }
    // Room to the right of the end of the text: show more of its beginning.
    if (FScroll > 0 && FText.size() - FScroll <= width) {
        int used = AdvanceOf(FScroll, FText.size());
        while (FScroll > 0) {
            const qsizetype previous = PreviousCharacter(FScroll);
            const int advance = AdvanceOf(previous, FScroll);
            if (used + advance > width)
                break;
            used += advance;
            FScroll = previous;
        }
    }
}

qsizetype TExpressionEdit::PositionAt(int x) const
{
    const QRect rect = TextRect();
    // Past the right edge, with hidden text beyond, the position is one character past the last
    // shown one. MoveCursor then scrolls, so a drag keeps going.
    if (x >= rect.right() + 1 && FScroll + VisibleLength() < FText.size())
        return NextCharacter(FScroll + VisibleLength() - 1);  // dragging past the edge scrolls on
    QTextLayout layout;
    BuildLayout(layout);
    const int index = layout.lineAt(0).xToCursor(x - rect.x(), QTextLine::CursorBetweenCharacters);
    // x is in widget coordinates. The layout's index is shifted back by FScroll and capped at the
    // text's end.
    return std::min(FText.size(), FScroll + index);
}

QSize TExpressionEdit::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.height(), 14) + 2 * VerticalMargin;
    // Seventeen 'x' widths, and at least 14 pixels of text height, as QLineEdit sizes itself.
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame option = FrameOption(this);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize TExpressionEdit::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    QStyleOptionFrame option = FrameOption(this);
    // Room for one of the font's widest characters inside the frame.
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                     QSize(metrics.maxWidth() + 2 * HorizontalMargin,
                                           metrics.height() + 2 * VerticalMargin),
                                     this);
}

void TExpressionEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can leave the caret off the view or leave empty room, so the scroll is
    // rechecked.
    EnsureCursorVisible();
}

// ---- Painting -----------------------------------------------------------------------

void TExpressionEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QStyleOptionFrame option = FrameOption(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    const QRect rect = TextRect();
    // The clip is one pixel wider than the text, so that a caret at the right edge is still drawn.
    painter.setClipRect(rect.adjusted(0, 0, 1, 0));
    QTextLayout layout;
    BuildLayout(layout);

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        // The selection is clamped to the shown slice and made relative to FScroll. A selection
        // wholly outside the view draws nothing.
        const qsizetype shownEnd = FScroll + layout.text().size();
        const qsizetype start = std::clamp(selectionStart(), FScroll, shownEnd);
        const qsizetype end = std::clamp(selectionStart() + selectionLength(), FScroll, shownEnd);
        if (end > start) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(start - FScroll);
            range.length = static_cast<int>(end - start);
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections.push_back(range);
        }
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, rect.topLeft(), selections);
    // The caret is drawn only with focus, in the shown phase of the blink, and when it lies inside
    // the shown slice.
    if (hasFocus() && FCaretShown && FCursor >= FScroll && FCursor <= FScroll + layout.text().size())
        layout.drawCursor(&painter, rect.topLeft(), static_cast<int>(FCursor - FScroll),
                          style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

void TExpressionEdit::RestartBlink()
{
    FCaretShown = true;
    // Each phase lasts half the platform's flash time. For example, 1000 ms toggles every 500 ms.
    // A flash time of 0, or no focus, stops the timer and leaves the caret steady.
    const int period = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && period > 0)
        FBlink.start(period, this);
    else
        FBlink.stop();
    update();
}

void TExpressionEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != FBlink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    FCaretShown = !FCaretShown;
    // Only the text area is repainted for a blink.
    update(TextRect());
}

// ---- Keys --------------------------------------------------------------------------

bool TExpressionEdit::event(QEvent* event)
{
    // Editing keys belong to the box before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // Accepting ShortcutOverride makes Qt deliver these keys to keyPressEvent instead of
        // firing a window shortcut. Text typed with Alt or Alt+Shift is not claimed, so mnemonics
        // still work.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
            key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->matches(QKeySequence::SelectAll) || key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
            key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete ||
            key->key() == Qt::Key_Backspace ||
            (IsTextInput(key) && modifiers != Qt::AltModifier && modifiers != (Qt::AltModifier | Qt::ShiftModifier))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TExpressionEdit::keyPressEvent(QKeyEvent* event)
{
    const qsizetype end = FText.size();
    // Standard sequences are tested before text input, so keys like Ctrl+C are never typed. Within
    // the chain, earlier matches win.
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToStartOfBlock) ||
               event->matches(QKeySequence::MoveToStartOfDocument)) {
        MoveCursor(0, false);
    } else if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfBlock) ||
               event->matches(QKeySequence::MoveToEndOfDocument)) {
        MoveCursor(end, false);
    } else if (event->matches(QKeySequence::SelectStartOfLine) || event->matches(QKeySequence::SelectStartOfBlock) ||
               event->matches(QKeySequence::SelectStartOfDocument)) {
        MoveCursor(0, true);
    } else if (event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::SelectEndOfBlock) ||
               event->matches(QKeySequence::SelectEndOfDocument)) {
        MoveCursor(end, true);
    } else if (event->matches(QKeySequence::MoveToNextChar)) {
        // With a selection, Right and Left collapse it to its end or start, as Qt's line edit
        // does, rather than stepping from the caret.
        MoveCursor(hasSelectedText() ? selectionStart() + selectionLength() : NextCharacter(FCursor), false);
    } else if (event->matches(QKeySequence::MoveToPreviousChar)) {
        MoveCursor(hasSelectedText() ? selectionStart() : PreviousCharacter(FCursor), false);
    } else if (event->matches(QKeySequence::SelectNextChar)) {
        MoveCursor(NextCharacter(FCursor), true);
    } else if (event->matches(QKeySequence::SelectPreviousChar)) {
        MoveCursor(PreviousCharacter(FCursor), true);
    } else if (event->matches(QKeySequence::MoveToNextWord)) {
        MoveCursor(NextWord(FCursor), false);
    } else if (event->matches(QKeySequence::MoveToPreviousWord)) {
        MoveCursor(PreviousWord(FCursor), false);
    } else if (event->matches(QKeySequence::SelectNextWord)) {
        MoveCursor(NextWord(FCursor), true);
    } else if (event->matches(QKeySequence::SelectPreviousWord)) {
        MoveCursor(PreviousWord(FCursor), true);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (hasSelectedText())
            DeleteSelection();
        else
            Replace(PreviousWord(FCursor), FCursor, QString(), false);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        if (hasSelectedText())
            DeleteSelection();
        else
            Replace(FCursor, NextWord(FCursor), QString(), false);
    } else if (event->matches(QKeySequence::Delete)) {
        if (hasSelectedText())
            DeleteSelection();
        else
            Replace(FCursor, NextCharacter(FCursor), QString(), false);
    } else if (event->key() == Qt::Key_Backspace &&
               (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
        if (hasSelectedText())
            DeleteSelection();
        else
            Replace(PreviousCharacter(FCursor), FCursor, QString(), false);
    } else if (IsTextInput(event)) {
        const qsizetype start = hasSelectedText() ? selectionStart() : FCursor;
        // Typing over a selection is marked untyped, so it stays an undo step of its own. Typing
        // with nothing selected may merge.
        Replace(start, start + selectionLength(), event->text(), !hasSelectedText());
    } else {
        // Enter, Escape, Up, Down and the rest go on to the window.
        event->ignore();
        return;
    }
    event->accept();
}

void TExpressionEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Only the commit string and the replacement range are applied to the text.
    qsizetype start = hasSelectedText() ? selectionStart() : FCursor;
    qsizetype stop = start + selectionLength();
    if (event->replacementLength() > 0) {
        // The replacement range is relative to the caret. For example, a caret at 10 with
        // replacementStart -2 and length 2 replaces units 8 to 10.
        start = std::clamp<qsizetype>(FCursor + event->replacementStart(), 0, FText.size());
        stop = std::clamp<qsizetype>(start + event->replacementLength(), 0, FText.size());
    }
    if (!event->commitString().isEmpty() || stop > start)
        Replace(start, stop, event->commitString(), false);
    event->accept();
}

QVariant TExpressionEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The input method sees a window of the text around the caret.
    const qsizetype windowStart = std::max<qsizetype>(0, FCursor - SurroundingText);
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImHints: return static_cast<int>(Qt::ImhNoPredictiveText);
    case Qt::ImFont: return font();
    case Qt::ImCursorRectangle: {
        const QRect rect = TextRect();
        // The caret's x comes from the width of the shown text before it. A caret left of the view
        // is reported at the left edge.
        const int x = FCursor >= FScroll ? AdvanceOf(FScroll, std::min(FCursor, FScroll + VisibleLength())) : 0;
        return QRect(rect.x() + x, rect.y(), 1, rect.height());
    }
    case Qt::ImCursorPosition: return static_cast<int>(FCursor - windowStart);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(FAnchor, windowStart, FCursor + SurroundingText) - windowStart);
    case Qt::ImSurroundingText: return FText.mid(windowStart, FCursor + SurroundingText - windowStart);
    case Qt::ImCurrentSelection:
        // A selection longer than twice SurroundingText is reported as empty.
        return selectionLength() <= 2 * SurroundingText ? selectedText() : QString();
    case Qt::ImMaximumTextLength: return QVariant();
    default: return QWidget::inputMethodQuery(query);
    }
}

// ---- Mouse and focus ------------------------------------------------------------

void TExpressionEdit::mousePressEvent(QMouseEvent* event)
{
    const qsizetype position = PositionAt(event->position().toPoint().x());
    if (event->button() == Qt::LeftButton) {
        FSelecting = true;
        FWordSelecting = false;
        // Shift with a left click extends the selection from the anchor.
        MoveCursor(position, event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        MoveCursor(position, false);
        // A middle click moves the caret to the pointer and pastes the selection clipboard there,
        // where the platform has one.
        insert(QGuiApplication::clipboard()->text(QClipboard::Selection));
    }
    event->accept();
}

void TExpressionEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!FSelecting)
        return;
    const qsizetype position = PositionAt(event->position().toPoint().x());
    if (!FWordSelecting) {
        MoveCursor(position, true);
        return;
    }
    // After a double click the selection grows by whole words.
    const qsizetype oldCursor = FCursor, oldAnchor = FAnchor;
    // Left of the double-clicked word, the anchor holds at the word's end, and the caret goes to
    // the start of the word under the pointer.
    if (position < FWordStart) {
        FAnchor = FWordEnd;
        FCursor = PreviousWord(NextCharacter(position));
    } else {
        FAnchor = FWordStart;
        // To the right, the anchor holds at the word's start, and the caret goes to the next word
        // boundary past the pointer, which takes in trailing blanks, but never before the word's
        // end.
        FCursor = std::max(FWordEnd, position < FText.size() ? NextWord(position) : position);
    }
    EnsureCursorVisible();
    SelectionMaybeChanged(oldCursor, oldAnchor);
    update();
}

void TExpressionEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FSelecting = FWordSelecting = false;
}

void TExpressionEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || FText.isEmpty())
        return;
    // A click past the end is taken as being on the last character. A run of letters, or of
    // blanks, is selected whole, and a sign alone. In "AB + C", a click at 1 selects "AB".
    qsizetype position = std::min(PositionAt(event->position().toPoint().x()), FText.size() - 1);
    const int kind = CharacterClass(position);
    qsizetype start = position, stop = NextCharacter(position);
    if (kind != 2) {
        while (start > 0 && CharacterClass(start - 1) == kind)
            --start;
        while (stop < FText.size() && CharacterClass(stop) == kind)
            ++stop;
    }
    FWordStart = start;
    FWordEnd = stop;
    FSelecting = FWordSelecting = true;
    setSelection(start, stop - start);
}

void TExpressionEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu is not modal and deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TExpressionEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Reaching the box by Tab, Backtab or a shortcut selects all of its text, unless something is
    // already selected.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    RestartBlink();
    QWidget::focusInEvent(event);
}

void TExpressionEdit::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // The selection survives focus going to another window or to a popup, such as the context
    // menu, and is dropped otherwise.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    FBlink.stop();
    FCaretShown = false;
    update();
    QWidget::focusOutEvent(event);
}

void TExpressionEdit::changeEvent(QEvent* event)
{
    // A new font or style changes the text widths, so the scroll is rechecked.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        EnsureCursorVisible();
    QWidget::changeEvent(event);
}
