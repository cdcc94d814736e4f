#pragma once
// One of the built programs run in its program folder on a private X server, for the tests that look at
// what it shows: started with a skin saved in the station's settings, waited for until its record says
// it is up, its screen taken once what the test waits for shows (or once its windows stood still a
// moment when it waits for nothing), or handed to a session of real input and looks, then ended.
#include <QImage>
#include <QString>

#include <functional>

class XTestInput;

struct ProgramScreen {
    QString program;
    QString programFolder;
    QString display;
    // The record line that says the program is up.
    QString upLine;
    // Settings lines written after the saved skin's ("[section]" lines included), CR LF ended.
    QString settings = {};

    // The screen the program showed with the skin saved in the station's settings ("" for none); null
    // when it did not come up. ready, when given, is polled on the screen until it holds (bounded); the
    // last screen is returned either way.
    QImage With(const QString& savedSkin, const std::function<bool(const QImage&)>& ready = {}) const;
    // Runs the program with the saved skin and, once it is up, the session with input on its display;
    // false when it did not come up.
    bool Session(const QString& savedSkin, const std::function<void(XTestInput&)>& session) const;
};

// Polls the screen until ready holds (bounded); the last screen either way.
QImage ScreenWhen(XTestInput& x, const std::function<bool(const QImage&)>& ready);
