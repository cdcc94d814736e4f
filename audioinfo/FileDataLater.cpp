#include "audioinfo/FileDataLater.h"

#include <memory>

void ReadFileDataLater(platform::FileWorker& worker, const QString& path,
                       std::function<void(const TOFileData& data)> done)
{
    worker.Run([path] { return std::shared_ptr<TOFileData>(TOFileData::Create(path, true)); },
               [done = std::move(done)](const std::shared_ptr<TOFileData>& data) { done(*data); });
}
