#pragma once
// A file's record read off the GUI thread: the information windows show it once it has been read, so a
// slow or hung share never holds the window that asked.
#include "audioinfo/OFileData.h"
#include "platform/FileWorker.h"

#include <functional>

// Reads the file's record with its tags on the worker; done gets it on the worker's receiver thread.
void ReadFileDataLater(platform::FileWorker& worker, const QString& path,
                       std::function<void(const TOFileData& data)> done);
