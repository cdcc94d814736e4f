#pragma once
// Waiting, in a benchmark's set-up, until the skin component has applied what its worker read.
#include "skin/SkinData.h"

#include <QCoreApplication>
#include <QEventLoop>

inline void WaitForSkinRead(const TSkinData& data)
{
    while (data.Loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
