#include "app/HelpTopicsForm.h"

#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int AnchorRole = Qt::UserRole;

// The anchor a heading carries for the links to it, or empty.
QString HeadingAnchor(const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QStringList names = it.fragment().charFormat().anchorNames();
        if (!names.isEmpty()) return names.first();
    }
    return QString();
}

}  // namespace

THelpTopicsForm::THelpTopicsForm(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpTopicsForm"));
    setWindowTitle(QStringLiteral("Разделы справки: Kestravin"));
    // Like a separate help viewer, it never keeps the program running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 540);

    tvContents = new QTreeWidget;
    tvContents->setObjectName(QStringLiteral("tvContents"));
    tvContents->setHeaderHidden(true);
    tvContents->setRootIsDecorated(true);
    brDocument = new QTextBrowser;
    brDocument->setObjectName(QStringLiteral("brDocument"));
    brDocument->setOpenLinks(true);
    brDocument->setOpenExternalLinks(true);
    // Command lines and tables wrap at the window's edge instead of scrolling sideways.
    brDocument->document()->setDefaultStyleSheet(QStringLiteral("pre { white-space: pre-wrap; }"));

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tvContents);
    splitter->addWidget(brDocument);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 540});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(tvContents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { tvContentsItemActivated(item); });
    connect(tvContents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { tvContentsItemActivated(item); });
}

void THelpTopicsForm::Open(const QString& documentPath)
{
    const QUrl url = QUrl::fromLocalFile(documentPath);
    if (brDocument->source() == url)
        brDocument->reload();
    else
        brDocument->setSource(url);
    brDocument->verticalScrollBar()->setValue(0);
    FillContents();
    show();
    raise();
    activateWindow();
}

void THelpTopicsForm::FillContents()
{
    tvContents->clear();
    QTreeWidgetItem* chapter = nullptr;
    for (QTextBlock block = brDocument->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString anchor = HeadingAnchor(block);
        if ((level != 2 && level != 3) || anchor.isEmpty()) continue;
        QTreeWidgetItem* item = level == 2 || !chapter ? new QTreeWidgetItem(tvContents) : new QTreeWidgetItem(chapter);
        if (level == 2) chapter = item;
        item->setText(0, block.text().trimmed());
        item->setData(0, AnchorRole, anchor);
    }
    tvContents->expandAll();
}

void THelpTopicsForm::ShowTopic(const QString& anchor)
{
    brDocument->scrollToAnchor(anchor);
    for (QTreeWidgetItemIterator it(tvContents); *it; ++it)
        if ((*it)->data(0, AnchorRole).toString() == anchor) {
            tvContents->setCurrentItem(*it);
            tvContents->scrollToItem(*it);
            return;
        }
}

void THelpTopicsForm::tvContentsItemActivated(QTreeWidgetItem* item)
{
    if (item) brDocument->scrollToAnchor(item->data(0, AnchorRole).toString());
}
