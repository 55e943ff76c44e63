#pragma once

#include <QApplication>

// The application object. An exception thrown by any event handler, timer or queued call that
// nobody caught closer to its source is reported and dropped here, so one faulty screen does
// not end the whole client.
class TavlionApplication : public QApplication
{
    Q_OBJECT
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override;
};
