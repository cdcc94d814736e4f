/*
 * Counts a pending read, then has the record created within the bound on another thread and
 * answered on the receiver's thread, where it goes to done or, with no answer, to a log line.
 */
#include "audioinfo/FileDataLater.h"

#include "foundation/Log.h"
#include "foundation/Strings.h"

void TFileDataLater::Read(const QString& path, std::function<void(const TOFileData& data)> done)
{
    ++*reading_;
    platform::RunBoundedCall(
        receiver_, path, boundMs_,
        [path] { return std::shared_ptr<TOFileData>(TOFileData::Create(path, true)); },
        [reading = reading_, path, bound = boundMs_,
         done = std::move(done)](platform::CallOutcome outcome, const std::shared_ptr<TOFileData>& data) {
            // Decremented whatever the outcome, so Busy clears after an unanswered read too.
            --*reading;
            if (outcome == platform::CallOutcome::Answered) {
                done(*data);
                return;
            }
            WriteLog(1, 1, -1, -1, -1,
                     "Theme information. " + platform::NoAnswerReason(outcome, bound) + " BAD theme? " +
                         Quoted(path));
        });
}
