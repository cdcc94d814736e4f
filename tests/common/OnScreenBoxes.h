#pragma once
// The program's real message boxes, shown while this is installed: each is handed to the look once it
// is shown, then closed with its first button. Every other dialog goes to the answerer installed
// before, which also records nothing of the boxes shown here.
#include "platform_gui/Dialogs.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <functional>

class OnScreenBoxes : public QObject, public platform::DialogAnswerer {
public:
    explicit OnScreenBoxes(std::function<void(QMessageBox&)> look);
    ~OnScreenBoxes() override;
    OnScreenBoxes(const OnScreenBoxes&) = delete;
    OnScreenBoxes& operator=(const OnScreenBoxes&) = delete;

    platform::DialogAnswer Answer(const platform::DialogRequest& request) override;
    bool ShowsReal(const platform::DialogRequest& request) const override;

    int Shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QMessageBox&)> look_;
    platform::DialogAnswerer* previous_;
    int shown_ = 0;
    QPointer<QMessageBox> last_;
};
