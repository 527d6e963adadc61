// The main window: expression box, tool bar, truth-table grid and the two
// choice menus. It wires the widgets to the core and holds no table logic.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TAnalysisWindow;
class TExpressionEdit;
class TImageList;
class TStringGrid;
class TTruthTable;
class TTruthTableModel;
enum class TSeparator : char;
enum class TTableFormat : std::uint8_t;
struct TCalculateProgress;
template <class TResult>
class TJob;
struct TCalculateResult;
enum class TGlyphMode : std::uint8_t;
enum class TInputSyntax : std::uint8_t;

class TfrmMain : public QWidget {
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Above this many bytes of UTF-8 text Copy refuses: the text, its UTF-16
    // form for the clipboard and the clipboard's own UTF-8 copy for a reader
    // would take well over 2 GiB. 22 variables fit; 23 in letter mode do not.
    static constexpr std::uint64_t MaxClipboardTextBytes = std::uint64_t{512} << 20;
    // Below this many bytes Copy builds the text at once, so the clipboard
    // holds it when the click returns; above it the text is built in the
    // background while the window goes on.
    static constexpr std::uint64_t MaxSynchronousCopyBytes = std::uint64_t{16} << 20;

    // The result column's header is cut with "…" where it would pass this
    // many pixels; its tool tip holds the whole expression.
    static constexpr int MaxHeaderWidth = 4000;

    // A Calculate forecast to take longer than this runs on a thread of its
    // own behind a progress dialog with Cancel, the window answering meanwhile.
    static constexpr double BackgroundSeconds = 0.5;
    // The forecast is the program's language's; the textbook notation's reader
    // takes some fifteen times as long on a long formula (6 MB: 375–477 ms
    // against 28 ms), so such a Calculate runs in the background too.
    static constexpr double TextbookSlowdown = 16;

    // The layout's area inside the inner border, at first.
    static constexpr int LayoutWidth = 297;
    static constexpr int LayoutHeight = 245;
    static constexpr int InnerBorder = 2;

    QToolBar* tlbMain;
    QToolButton* btnCalculate;
    TExpressionEdit* edExpression;
    TStringGrid* strgTable;
    QLabel* lblExpr;
    TImageList* imgMain;
    QToolButton* btnCheck;
    QAction* ToolButton1;
    QToolButton* btnCopy;
    QAction* ToolButton2;
    QToolButton* btnAnalysis;
    QAction* ToolButton5;
    QToolButton* btnHelp;
    QAction* ToolButton4;
    QToolButton* btnAbout;
    QToolButton* btnExit;
    QObject* ActionList1;
    QAction* HelpContents1;
    QMenu* CalculateMenu;
    QAction* TrueFalseCalculate;
    QAction* OneZeroCalculate;
    // The language of the expression: the program's own (checked at start,
    // not remembered), the textbook notation, or the same with the exam's convention.
    QAction* KestravinSyntax;
    QAction* TextbookSyntax;
    QAction* ExamSyntax;
    QMenu* CopyMenu;
    QAction* CommaSep;
    QAction* TabSep;
    QAction* SaveToFile;  // in CopyMenu after the separators, and Ctrl+S; enabled with btnCopy

    TTruthTableModel* TableModel() const { return FTableModel; }
    // Null until the analysis button is first clicked.
    TAnalysisWindow* AnalysisWindow() const { return FAnalysisWindow; }

    void btnCalculateClick(QObject* Sender);
    void btnCheckClick(QObject* Sender);
    void edExpressionChange(QObject* Sender);
    void btnCopyClick(QObject* Sender);
    void btnExitClick(QObject* Sender);
    void btnAboutClick(QObject* Sender);
    void strgTableDrawCell(QObject* Sender, int ACol, int ARow, const QRect& Rect);
    void TrueFalseCalculateClick(QObject* Sender);
    void SyntaxChangeCalculate(QObject* Sender);
    TInputSyntax Syntax() const;
    void SepChangeCopy(QObject* Sender);
    void SaveToFileClick(QObject* Sender);
    void btnAnalysisClick(QObject* Sender);

    // Writes the table to path as kestravin-cli does in UTF-8, through a
    // temporary file that replaces path only when complete; a progress dialog
    // with Cancel past half a second, an error box when it fails. In the
    // background: the window answers meanwhile.
    void SaveTable(const QString& path, TTableFormat format);
    bool Saving() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    void CreateToolBar();
    void CreateConnections();
    QToolButton* CreateToolButton(const char* name, int image, const QString& hint);
    QAction* CreateSeparator(const char* name);
    QAction* CreateMenuItem(QMenu* menu, QActionGroup* group, const char* name, const QString& caption, int image);
    void PlaceControls();
    void UpdateMinimumSize();
    // Character positions of the text (code points) to the box's UTF-16 units.
    void SelectCharacters(int start, int length);
    void CopyInBackground(const std::shared_ptr<const TTruthTable>& table, TSeparator separator, std::uint64_t size);
    void ShowCalculateResult(const TCalculateResult& result, const QString& text);
    void CalculateInBackground(const QByteArray& utf8, TGlyphMode glyphs, const QString& text, TInputSyntax syntax);

    TTruthTableModel* FTableModel;
    // A long Calculate, on the background pool.
    TJob<TCalculateResult>* FCalculate;
    TJob<QString>* FCopy;
    TJob<bool>* FSave;
    TAnalysisWindow* FAnalysisWindow = nullptr;
    class TUpperCaseValidator* FCapitals = nullptr;
};
