// The Help Topics window: the contents of the help document beside the
// document itself, whose internal links work as in a browser.
#pragma once

#include <QDialog>

class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

class THelpTopicsForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpTopicsForm(QWidget* parent = nullptr);

    // Shows the document (an HTML file) from its start and brings the window
    // to the front; the contents list is rebuilt from the document's headings.
    void Open(const QString& documentPath);
    // Scrolls to the section of anchor and makes its entry the contents' current one.
    void ShowTopic(const QString& anchor);

    QTreeWidget* tvContents;
    QTextBrowser* brDocument;

private:
    void FillContents();
    void tvContentsItemActivated(QTreeWidgetItem* item);
};
