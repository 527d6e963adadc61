#include "main/ImageList.h"

TImageList::TImageList(const QStringList& resourcePaths, QObject* parent) : QObject(parent)
{
    FIcons.reserve(resourcePaths.size());
    for (const QString& path : resourcePaths)
        FIcons.push_back(QIcon(path));  // picks up the @2x variant beside it
}

QIcon TImageList::Icon(int index) const
{
    return index >= 0 && index < Count() ? FIcons[index] : QIcon();
}
