/*
 * Tells HandingOver about the receiver first, so the detector sees the hand-over ordered before
 * the call runs.
 */
#include "platform/QueuedCall.h"

#include "platform/HandOver.h"

#include <QMetaObject>

namespace platform::detail {

void PostCall(QObject* receiver, std::function<void()>&& call)
{
    HandingOver(receiver);
    QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

} // namespace platform::detail
