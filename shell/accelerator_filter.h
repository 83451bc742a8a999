#pragma once

// Translates the keys of the application's accelerator window: with no modal window up, a key of
// its table is eaten and becomes the window's command.

#include <QObject>

namespace kestrando {

class TAcceleratorFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs one filter on the application.
void InstallAcceleratorFilter();

}  // namespace kestrando
