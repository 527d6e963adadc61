// The help layer: finding the document for the help file setting, the Help
// Topics window with its contents and links, the message for a missing
// document, and the path from the main window's Help button (F1 opens nothing).
#include "app/HelpSystem.h"
#include "app/HelpTopicsForm.h"
#include "app/KestravinApplication.h"
#include "main/frmKestravinMain.h"
#include "analysis/AnalysisWindow.h"
#include "widgets/ExpressionEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "WhenModal.h"

#include <functional>

namespace {

// Going by the data rows below, this setting is resolved to `Kestravin.html` in the search
// folders.
const QString HelpFile = QStringLiteral("Kestravin.hlp");
// The folder comes from a build-time macro, so the tests read the help document straight from the
// source tree.
const QString SourceHelpDir = QStringLiteral(KESTRAVIN_HELP_SOURCE_DIR);

// If opening fails, `QVERIFY` marks the test failed and returns only from this helper; the caller
// goes on with the file missing.
void WriteFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Every visible top-level window but the ones given.
QWidgetList OtherWindows(const QWidgetList& known)
{
    // Used to compare the visible top-level windows before and after a request and so catch
    // windows the help layer leaves behind.
    QWidgetList others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !known.contains(w)) others << w;
    return others;
}

// Closes the message box that the help layer shows and reports what it said.
struct TSeenBox {
    QString Caption;
    QString Text;
    // Set only when the modal widget was a `QMessageBox`, so a different modal widget is closed
    // but leaves `Seen` false.
    bool Seen = false;
};

// Must be called before the request that shows the box. The callback records a message box's
// caption and text, and closes whatever modal widget it is given.
void CloseNextBox(TSeenBox& seen)
{
    WhenModal([&seen](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.Caption = box->windowTitle();
            seen.Text = box->text();
            seen.Seen = true;
        }
        modal->close();
    });
}

}  // namespace

// Each test builds its own `THelpSystem` with explicit search folders, except those that go
// through the shared application object.
class THelpSystemTest : public QObject {
    Q_OBJECT

private slots:
    void defaultRules();
    void findsTheDocument_data();
    void findsTheDocument();
    void topicsWindowShowsTheDocument();
    void topicsWindowNeedsNoHorizontalScrollingAtFirst();
    void contentsEntriesScrollToTheirSections();
    void internalLinksWork();
    void everyLinkOfTheDocumentHasItsTarget();
    void secondRequestRaisesTheSameWindow();
    void missingDocumentGivesOneMessage();
    void otherCommandsAreNotHandled();
    void helpButtonOpensTheTopics();
    void f1OpensNothing();
    void f1InTheAnalysisWindowSelectsItsTopic();
    void helpWindowDoesNotKeepTheProgramRunning();
    void destroyedLayerTakesNoMoreRequests();
};


void THelpSystemTest::defaultRules()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QStringList dirs = THelpSystem::DefaultSearchDirs();
    QVERIFY(dirs.size() >= 2);
    // The first two search folders are `help` beside the program, then `../share/kestravin/help`
    // above it, both cleaned.
    QCOMPARE(dirs[0], QDir::cleanPath(exeDir + "/help"));
    QCOMPARE(dirs[1], QDir::cleanPath(exeDir + "/../share/kestravin/help"));
}

void THelpSystemTest::findsTheDocument_data()
{
    QTest::addColumn<QStringList>("present");  // which of the folders first/second hold the document
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("expected");      // folder of the answer, or empty
    QTest::newRow("beside the program") << QStringList{"first"} << HelpFile << "first";
    QTest::newRow("installed data folder") << QStringList{"second"} << HelpFile << "second";
    QTest::newRow("the first folder wins") << QStringList{"first", "second"} << HelpFile << "first";
    QTest::newRow("nowhere") << QStringList{} << HelpFile << "";
    QTest::newRow("another help file") << QStringList{"first"} << "Other.hlp" << "";
    QTest::newRow("empty setting") << QStringList{"first"} << "" << "";
}

void THelpSystemTest::findsTheDocument()
{
    QFETCH(QStringList, present);
    QFETCH(QString, helpFile);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Only the folders named in `present` get the document.
    for (const QString& dir : present) WriteFile(root.filePath(dir + "/Kestravin.html"), "<h2>x</h2>");
    // A folder called like the document is no document.
    QDir(root.path()).mkpath("second/Other.html");
    // Folders are searched in this order, so in the row where both hold the document, the answer
    // is the one in "first".
    const THelpSystem help({root.filePath("first"), root.filePath("second")});
    const QString found = help.FindDocument(helpFile);
    // An empty `expected` means the lookup must give an empty path, which covers a missing
    // document, another help file name and an empty setting.
    if (expected.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found));
    else
        QCOMPARE(found, QFileInfo(root.filePath(expected + "/Kestravin.html")).absoluteFilePath());
}

void THelpSystemTest::topicsWindowShowsTheDocument()
{
    THelpSystem help({SourceHelpDir});
    // A finder request with the document present is handled, returns true and leaves a topics
    // form.
    QVERIFY(help.HelpCommand(HelpFile, TKestravinApplication::HELP_FINDER, 0));
    THelpTopicsForm* form = help.TopicsForm();
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The browser shows the document by its absolute local file URL.
    QCOMPARE(form->brDocument->source(), QUrl::fromLocalFile(QDir(SourceHelpDir).absoluteFilePath("Kestravin.html")));
    QVERIFY(form->brDocument->toPlainText().contains(QStringLiteral("таблицу истинности")));

    // The contents list holds the document's chapters and their sections.
    QStringList chapters;
    for (int i = 0; i < form->tvContents->topLevelItemCount(); ++i) chapters << form->tvContents->topLevelItem(i)->text(0);
    for (const char* chapter : {"Выражения", "Вычислить", "Проверить", "Копирование и разделители",
                                "Сообщения об ошибках", "Ограничения", "kestravin-cli"})
        QVERIFY2(chapters.contains(QString::fromUtf8(chapter)), chapter);
    // The loop before has already checked that this chapter exists, so `indexOf` does not give -1
    // here.
    QTreeWidgetItem* language = form->tvContents->topLevelItem(chapters.indexOf(QStringLiteral("Выражения")));
    QVERIFY(language->childCount() >= 3);
}

// Also in a desktop's larger font, where the monospaced lines grow widest.
void THelpSystemTest::topicsWindowNeedsNoHorizontalScrollingAtFirst()
{
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(12);
    QApplication::setFont(large);
    // The guard restores the font even when a failed check returns early, so later tests get the
    // normal font back.
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    THelpSystem help({SourceHelpDir});
    QVERIFY(help.HelpCommand(HelpFile, TKestravinApplication::HELP_FINDER, 0));
    THelpTopicsForm* form = help.TopicsForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The document is laid out bit by bit from the event loop.
    QTest::qWait(200);
    QScrollBar* horizontal = form->brDocument->horizontalScrollBar();
    // The scroll bar must be hidden and have range 0; the failure message gives the overflow in
    // pixels.
    QVERIFY2(!horizontal->isVisible() && horizontal->maximum() == 0,
             qPrintable(QStringLiteral("%1 pixels too wide").arg(horizontal->maximum())));
}

void THelpSystemTest::contentsEntriesScrollToTheirSections()
{
    THelpSystem help({SourceHelpDir});
    help.HelpCommand(HelpFile, TKestravinApplication::HELP_FINDER, 0);
    THelpTopicsForm* form = help.TopicsForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QScrollBar* scroll = form->brDocument->verticalScrollBar();
    // A newly opened document starts at the top.
    QCOMPARE(scroll->value(), 0);
    QTreeWidget* tree = form->tvContents;
    QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    // The click lands at the centre of the item's rectangle, as a user's click would.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(last).center());
    QVERIFY(scroll->value() > 0);
    const int atLast = scroll->value();
    QTreeWidgetItem* first = tree->topLevelItem(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(first).center());
    // Clicking the first chapter scrolls back above the last chapter's position.
    QVERIFY(scroll->value() < atLast);
}

void THelpSystemTest::internalLinksWork()
{
    THelpSystem help({SourceHelpDir});
    help.HelpCommand(HelpFile, TKestravinApplication::HELP_FINDER, 0);
    THelpTopicsForm* form = help.TopicsForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTextBrowser* browser = form->brDocument;
    // Click the link "kestravin-cli" of the list at the top of the document.
    QTextCursor link = browser->document()->find(QStringLiteral("kestravin-cli"));
    QVERIFY(!link.isNull());
    QCOMPARE(link.charFormat().anchorHref(), QStringLiteral("#cli"));
    QTextCursor inside(link);
    // The point is taken two characters into the link, so the click hits the link text and not its
    // edge.
    inside.setPosition(link.selectionStart() + 2);
    const QPoint at = browser->cursorRect(inside).center();
    QSignalSpy clicked(browser, &QTextBrowser::anchorClicked);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.front().front().toUrl().fragment(), QStringLiteral("cli"));
    // `QTRY_VERIFY` retries, because the scroll may happen after the click returns.
    QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);
    // The section's heading is now at the top of the view.
    const QTextCursor heading = browser->document()->find(QStringLiteral("Программа kestravin-cli"));
    QVERIFY(!heading.isNull());
    // The heading must end up in the upper half of the view, not just anywhere on screen.
    QVERIFY(browser->cursorRect(heading).top() < browser->viewport()->height() / 2);
}

void THelpSystemTest::everyLinkOfTheDocumentHasItsTarget()
{
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(QDir(SourceHelpDir).absoluteFilePath("Kestravin.html")));
    QSet<QString> anchors;
    QStringList links;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames()) anchors << name;
            if (format.isAnchor() && !format.anchorHref().isEmpty()) links << format.anchorHref();
        }
    // At least five links are required, so a document that fails to parse cannot pass with no
    // links.
    QVERIFY(links.size() >= 5);
    for (const QString& href : links) {
        // Every link must be internal (`#name`) and its name must be an anchor of the same
        // document.
        QVERIFY2(href.startsWith('#'), qPrintable(href));
        QVERIFY2(anchors.contains(href.mid(1)), qPrintable(href));
    }
}

void THelpSystemTest::secondRequestRaisesTheSameWindow()
{
    THelpSystem help({SourceHelpDir});
    help.HelpCommand(HelpFile, TKestravinApplication::HELP_FINDER, 0);
    // `QPointer` turns null if the form is deleted, so the later comparison also shows that
    // closing the form does not delete it.
    QPointer<THelpTopicsForm> first = help.TopicsForm();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    first->close();
    help.HelpCommand(HelpFile, TKestravinApplication::HELP_FINDER, 0);
    QCOMPARE(help.TopicsForm(), first.data());
    QVERIFY(first->isVisible());
    // The reused window is shown again from the top of the document.
    QCOMPARE(first->brDocument->verticalScrollBar()->value(), 0);
}

void THelpSystemTest::missingDocumentGivesOneMessage()
{
    QTemporaryDir empty;
    THelpSystem help({empty.path()});
    const QWidgetList before = OtherWindows({});
    TSeenBox seen;
    CloseNextBox(seen);
    // The request still counts as handled even though the document is missing.
    QVERIFY(help.HelpCommand(HelpFile, TKestravinApplication::HELP_FINDER, 0));
    QVERIFY(seen.Seen);
    QCOMPARE(seen.Caption, QStringLiteral("Kestravin"));
    QVERIFY2(seen.Text.contains(HelpFile), qPrintable(seen.Text));
    QVERIFY(help.TopicsForm() == nullptr);
    QTest::qWait(20);
    // After a short wait no window is left: no form, and no second box.
    QCOMPARE(OtherWindows(before), QWidgetList());
}

void THelpSystemTest::otherCommandsAreNotHandled()
{
    THelpSystem help({SourceHelpDir});
    for (int command : {1, 2, 3, 0x101, -1}) {  // context, quit, index, key, nonsense
        // No form is created for any of these commands.
        QVERIFY(!help.HelpCommand(HelpFile, command, 0));
        QVERIFY(help.TopicsForm() == nullptr);
    }
}

void THelpSystemTest::helpButtonOpensTheTopics()
{
    TKestravinApplication* application = TKestravinApplication::Instance();
    THelpSystem help({SourceHelpDir});
    // `Attach` sends the application's help requests to this layer, which is how the main window's
    // Help button reaches it.
    help.Attach(*application);
    TfrmMain frmMain;
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowActive(&frmMain));
    QVERIFY(frmMain.btnHelp->isEnabled());
    QTest::mouseClick(frmMain.btnHelp, Qt::LeftButton);
    QVERIFY(help.TopicsForm());
    QVERIFY(QTest::qWaitForWindowExposed(help.TopicsForm()));

    // With the setting pointing at a document that does not exist, the box says so.
    application->SetHelpFile(QStringLiteral("Missing.hlp"));
    help.TopicsForm()->close();
    TSeenBox seen;
    CloseNextBox(seen);
    QTest::mouseClick(frmMain.btnHelp, Qt::LeftButton);
    QVERIFY(seen.Seen);
    QVERIFY(seen.Text.contains(QStringLiteral("Missing.hlp")));
    // The form from the earlier request still exists but is not shown again.
    QVERIFY(!help.TopicsForm()->isVisible());
    // The application object is shared by all tests, so its setting is put back.
    application->SetHelpFile(HelpFile);
}

void THelpSystemTest::f1OpensNothing()
{
    THelpSystem help({SourceHelpDir});
    help.Attach(*TKestravinApplication::Instance());
    TfrmMain frmMain;
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowActive(&frmMain));
    const QWidgetList before = OtherWindows({});
    // F1 is sent both to the main window and to whichever widget has focus.
    for (QWidget* target : {static_cast<QWidget*>(&frmMain), QApplication::focusWidget()}) QTest::keyClick(target, Qt::Key_F1);
    QTest::qWait(50);
    QVERIFY(help.TopicsForm() == nullptr);
    QCOMPARE(OtherWindows(before), QWidgetList());
}

void THelpSystemTest::f1InTheAnalysisWindowSelectsItsTopic()
{
    THelpSystem help({SourceHelpDir});
    help.Attach(*TKestravinApplication::Instance());
    TfrmMain frmMain;
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    frmMain.edExpression->setText(QStringLiteral("A&B"));
    // The function is calculated first so the Analysis button has something to open.
    QTest::mouseClick(frmMain.btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
    QTest::mouseClick(frmMain.btnAnalysis, Qt::LeftButton);
    TAnalysisWindow* window = frmMain.AnalysisWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(window, Qt::Key_F1);
    // F1 in the analysis window opens the topics window.
    QVERIFY(help.TopicsForm());
    // The contents show where the document is, not its first chapter.
    auto* contents = help.TopicsForm()->findChild<QTreeWidget*>();
    QVERIFY(contents && contents->currentItem());
    QCOMPARE(contents->currentItem()->text(0), QStringLiteral("Анализ функции"));
    help.TopicsForm()->close();
}

void THelpSystemTest::helpWindowDoesNotKeepTheProgramRunning()
{
    THelpSystem help({SourceHelpDir});
    help.Attach(*TKestravinApplication::Instance());
    TfrmMain frmMain;
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frmMain));
    QTest::mouseClick(frmMain.btnHelp, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(help.TopicsForm()));
    // Closing the main window ends the message loop although help is still open.
    QTimer::singleShot(0, &frmMain, [&] { frmMain.close(); });
    // If closing the main window does not end the loop, this timer exits with 1 after 5 s, so the
    // test fails instead of hanging.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    // An exit code of 0 means the loop ended from the main window closing while the help window
    // was still open.
    QCOMPARE(QApplication::exec(), 0);
}

void THelpSystemTest::destroyedLayerTakesNoMoreRequests()
{
    TKestravinApplication* application = TKestravinApplication::Instance();
    {
        THelpSystem help({SourceHelpDir});
        help.Attach(*application);
        // While the layer exists, the application's finder request is handled.
        QVERIFY(application->HelpCommand(TKestravinApplication::HELP_FINDER, 0));
    }
    // After the scope ends and the layer is destroyed, the same request is refused and no help
    // window remains.
    QVERIFY(!application->HelpCommand(TKestravinApplication::HELP_FINDER, 0));
    QCOMPARE(OtherWindows({}), QWidgetList());
}

int main(int argc, char** argv)
{
    // One application object serves every test; its title is the caption that the missing-document
    // box must show, and its help file setting is restored by the tests that change it.
    TKestravinApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestravin"));
    application.SetHelpFile(HelpFile);
    THelpSystemTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HelpSystemTest.moc"
