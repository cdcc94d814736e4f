#pragma once
// How long the station waits for a file that may lie on a share before it gives up on it: an entry whose
// turn has come and its open, the look at an addition's files, a dialog's start folder, a bounded call
// (CUE, file information, the combinations file). One bound, so what a share that does not answer costs
// the air is the same on every road.
namespace platform {

inline constexpr int AnswerWaitMs = 5000;

} // namespace platform
