// The tool bar and menu images, addressed by index like the resources list them.
#pragma once

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QVector>

class TImageList : public QObject {
public:
    TImageList(const QStringList& resourcePaths, QObject* parent);

    int Count() const { return static_cast<int>(FIcons.size()); }
    // An empty icon for an index out of range.
    QIcon Icon(int index) const;

private:
    QVector<QIcon> FIcons;
};
