// The single-line edit box of the expression: to the user a line edit like
// any other (typing, selection by keys and mouse, the clipboard, undo, the
// context menu), with no limit on the length of its text.
//
// It lays out and draws only the characters that can be visible, a window of
// about one character per pixel of its width starting at the first one shown,
// so a text of many megabytes costs no more to show, to blink the caret in
// or to edit than a short one. Positions are UTF-16 units of the text, as in
// QLineEdit.
#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <vector>

class QMenu;
class QTextLayout;
class QValidator;

class TExpressionEdit : public QWidget {
    Q_OBJECT

public:
    explicit TExpressionEdit(QWidget* parent);
    ~TExpressionEdit() override;

    const QString& text() const { return FText; }
    // Replaces the whole text, caret at its end; clears the undo history.
    void setText(const QString& text);
    void clear() { setText(QString()); }
    // As if typed: replaces the selection, may be undone.
    void insert(const QString& text);

    // Every inserted piece of text passes through validator->validate() (a
    // validator that acts character by character, as the capitals one does,
    // sees only what is inserted, never the whole text). Not owned.
    void setValidator(const QValidator* validator) { FValidator = validator; }

    qsizetype cursorPosition() const { return FCursor; }
    void setCursorPosition(qsizetype position);
    // The caret ends at start + length; nothing selected when length is 0.
    void setSelection(qsizetype start, qsizetype length);
    bool hasSelectedText() const { return FCursor != FAnchor; }
    qsizetype selectionStart() const { return hasSelectedText() ? std::min(FCursor, FAnchor) : -1; }
    qsizetype selectionLength() const { return hasSelectedText() ? std::abs(FCursor - FAnchor) : 0; }
    QString selectedText() const;
    void selectAll();
    void deselect();

    bool isUndoAvailable() const { return FUndoCount > 0; }
    bool isRedoAvailable() const { return FUndoCount < FHistory.size(); }
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

    // The standard menu of a line edit, with the texts of Qt's translations.
    QMenu* createStandardContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged(const QString& text);
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One step of the history: at Position, Removed gave way to Inserted.
    struct TEdit {
        qsizetype Position;
        QString Removed;
        QString Inserted;
        qsizetype CursorBefore;
        qsizetype AnchorBefore;
        bool Typed;  // one typed character, merged with the typing next to it
    };

    // Replaces [start, end) with insertion (validated); false if the
    // validator refused it. Records the step and emits textChanged.
    bool Replace(qsizetype start, qsizetype end, const QString& insertion, bool typed);
    void Apply(qsizetype position, qsizetype removedLength, const QString& inserted);
    void DeleteSelection();
    // Moves the caret; mark keeps the anchor where it is (extends the selection).
    void MoveCursor(qsizetype position, bool mark);
    void Changed();
    void SelectionMaybeChanged(qsizetype oldCursor, qsizetype oldAnchor);

    qsizetype NextCharacter(qsizetype position) const;
    qsizetype PreviousCharacter(qsizetype position) const;
    qsizetype NextWord(qsizetype position) const;
    qsizetype PreviousWord(qsizetype position) const;
    int CharacterClass(qsizetype position) const;

    // Geometry of the visible text.
    QRect TextRect() const;
    // The characters from FScroll that can be visible: at least as many as
    // the box is pixels wide, never splitting a surrogate pair.
    qsizetype VisibleLength() const;
    void BuildLayout(QTextLayout& layout) const;
    int AdvanceOf(qsizetype from, qsizetype to) const;  // only for a short range
    void EnsureCursorVisible();
    qsizetype PositionAt(int x) const;

    void RestartBlink();

    QString FText;
    qsizetype FCursor = 0;
    qsizetype FAnchor = 0;
    qsizetype FScroll = 0;  // the first character shown
    const QValidator* FValidator = nullptr;

    std::vector<TEdit> FHistory;
    std::size_t FUndoCount = 0;  // steps of FHistory that are done

    QBasicTimer FBlink;
    bool FCaretShown = false;
    bool FSelecting = false;   // the left button is down in the box
    bool FWordSelecting = false;  // ... after a double click
    qsizetype FWordStart = 0, FWordEnd = 0;
};
