/*
 * WhenModal polls every 10 ms with a timer parented to one shared QObject that is never deleted.
 * Once a modal widget is active, it stops the timer, schedules the timer's deletion and runs the
 * action on that widget. CancelWhenModal deletes the timers still parented there.
 */
#include "WhenModal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

// The timers still waiting for their modal window.
QObject& Waiting()
{
    static QObject* waiting = new QObject;
    return *waiting;
}

}  // namespace

void WhenModal(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(&Waiting());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            // The timer is stopped before the action runs, so it cannot fire again on the same
            // modal. It is freed with deleteLater because this slot is still running inside its
            // timeout.
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

void CancelWhenModal()
{
    for (QTimer* timer : Waiting().findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        delete timer;
}
