#pragma once
// The entries armed in the audio library to follow the one on air, and the streams opened for them.
// The library starts each armed stream itself at the end or the crossfade point of the one before,
// so the air never waits for the GUI thread; the channel then only keeps the books of starts that
// happened. Streams taken from the opener for an entry ahead are kept here, with the syncs the
// channel set on them, until their entry starts or is no longer ahead. GUI thread only.
#include "audiolib/AudioLib.h"

#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

#include <vector>

class TArmedEntries {
public:
    // One entry armed to follow the one before it.
    struct TArmed {
        QPersistentModelIndex row; // its queue entry, wherever edits move it
        audiolib::Handle stream = 0;
        bool crossfaded = false; // it rises from silence and hands over at its crossfade point
        bool afterPoint = false; // the entry before it handed over at its crossfade point
        int lengthSeconds = 0;   // its stream's length, as the channel shows it
    };
    // A stream opened for an entry ahead, with the syncs set on it for that entry.
    struct TReady {
        QString path;
        audiolib::Handle stream = 0;
        std::vector<audiolib::Handle> syncs;
        int syncsFor = -1; // what the syncs were set for (the channel's key); -1: none yet
    };

    TArmedEntries() = default;
    ~TArmedEntries();
    TArmedEntries(const TArmedEntries&) = delete;
    TArmedEntries& operator=(const TArmedEntries&) = delete;

    // Whether a plan is armed in the library.
    bool Armed() const { return plan_ != 0; }
    int ArmedCount() const { return static_cast<int>(armed_.size()); }
    // Arms `entries` (in order) with the library's steps for them, when no plan is armed; false when
    // nothing was armed.
    bool Arm(const std::vector<audiolib::HandoverStep>& steps, std::vector<TArmed> entries);
    // No armed entry starts any more. Gives the entries the library started meanwhile, in their order:
    // they are on air (the last one) or played already, and wait for their books.
    std::vector<TArmed> Disarm();

    // A kept stream for `path` not armed in the plan being built (`used` so far), or null.
    TReady* Unused(const QString& path, const std::vector<audiolib::Handle>& used);
    TReady& Keep(const QString& path, audiolib::Handle stream);
    // The stream started: it is the channel's from now on, and leaves the kept ones.
    void Started(audiolib::Handle stream);
    // Frees the kept streams whose paths are not among `ahead` (each path counted as often as it
    // stands there).
    void KeepOnly(QStringList ahead);
    // The paths of the kept streams.
    QStringList KeptPaths() const;
    void FreeAll();

private:
    audiolib::Handle plan_ = 0;
    std::vector<TArmed> armed_;
    std::vector<TReady> ready_;
};
